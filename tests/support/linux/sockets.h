// Berkeley sockets, and names for what the systems spell differently.
#pragma once

#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kestil {

using Socket = int;
inline constexpr int SEND_FLAGS = MSG_NOSIGNAL;

inline Socket open_tcp_socket() {
    return socket(AF_INET, SOCK_STREAM, 0);
}

inline void close_socket(Socket handle) {
    close(handle);
}

}  // namespace kestil
