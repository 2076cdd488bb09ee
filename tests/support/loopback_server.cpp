/*
 * Serves canned answers over loopback on one background thread. The constructor binds and listens
 * before it starts that thread, so the port is known and clients can connect as soon as it
 * returns. The thread then waits, accepts, reads a head, answers and hangs up, one client after
 * another. The destructor raises a flag that the waits poll, and joins.
 */
#include "support/loopback_server.h"

#include <stdexcept>

#include <fmt/core.h>

#include "sockets.h"

namespace kestil {
namespace {

// A listening socket counts as readable when a connection waits to be accepted, so this serves
// both kinds. It looks at the flag between waits of 10 ms.
bool wait_for_bytes(Socket handle, const std::atomic<bool>& ending) {
    while (!ending) {
        // select overwrites the set and may change the timeout, so both are made anew each turn.
        fd_set handles;
        FD_ZERO(&handles);
        FD_SET(handle, &handles);
        timeval patience{0, 10'000};
        if (select(static_cast<int>(handle) + 1, &handles, nullptr, nullptr, &patience) > 0)
            return true;
    }
    return false;
}

void serve(Socket client, const LoopbackServer::Answer& answer, const std::atomic<bool>& ending) {
    std::string request;
    while (!request.ends_with("\r\n\r\n")) {
        char buffer[1024];
        // An ending server reads as 0 bytes, just like a client that hung up: neither gets an
        // answer.
        const auto size =
            wait_for_bytes(client, ending) ? recv(client, buffer, sizeof buffer, 0) : 0;
        if (size <= 0) return;
        request.append(buffer, static_cast<std::size_t>(size));
    }
    answer(request, [&](std::string_view bytes) {
        const int size = static_cast<int>(bytes.size());
        return !ending && send(client, bytes.data(), size, SEND_FLAGS) == size;
    });
}

}  // namespace

LoopbackServer::LoopbackServer(Answer answer) {
    const Socket listener = open_tcp_socket();
    // The port stays 0, so the system picks a free one, and getsockname writes it back here.
    sockaddr_in place{};
    place.sin_family = AF_INET;
    place.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    auto* general = reinterpret_cast<sockaddr*>(&place);
    socklen_t size = sizeof place;
    if (bind(listener, general, size) != 0 || listen(listener, SOMAXCONN) != 0 ||
        getsockname(listener, general, &size) != 0) {
        throw std::runtime_error("could not listen on loopback");
    }
    port_ = ntohs(place.sin_port);

    thread_ = std::thread([this, listener, answer = std::move(answer)] {
        while (wait_for_bytes(listener, ending_)) {
            const Socket client = accept(listener, nullptr, nullptr);
            serve(client, answer, ending_);
            close_socket(client);
        }
        close_socket(listener);
    });
}

LoopbackServer::~LoopbackServer() {
    ending_ = true;
    thread_.join();
}

std::string LoopbackServer::address(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}{}", port_, path);
}

}  // namespace kestil
