// Berkeley sockets, and names for what the systems spell differently.
#pragma once

#include <ws2tcpip.h>

namespace kestil {

using Socket = SOCKET;
inline constexpr int SEND_FLAGS = 0;

inline Socket open_tcp_socket() {
    WSADATA library;
    WSAStartup(MAKEWORD(2, 2), &library);
    return socket(AF_INET, SOCK_STREAM, 0);
}

inline void close_socket(Socket handle) {
    closesocket(handle);
}

}  // namespace kestil
