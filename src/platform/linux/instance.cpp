#include "platform/instance.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/linux/posix.h"
#include "platform/thread.h"

namespace kestil::platform {
namespace {

// An abstract socket: the name goes with its last holder, even one that crashed.
sockaddr_un address_of(std::string_view name, socklen_t& length) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t size = std::min(name.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, name.data(), size);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    return address;
}

}  // namespace

std::optional<FirstInstance> FirstInstance::claim(std::string_view name) {
    const int socket = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket == -1) return FirstInstance(NONE);
    socklen_t length = 0;
    const sockaddr_un address = address_of(name, length);
    if (bind(socket, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        return FirstInstance(socket);
    }
    const bool taken = errno == EADDRINUSE;
    if (taken) {
        const char call = 1;
        retrying([&] {
            return sendto(socket, &call, 1, 0, reinterpret_cast<const sockaddr*>(&address), length);
        });
    }
    close(socket);
    return taken ? std::nullopt : std::optional(FirstInstance(NONE));
}

FirstInstance::~FirstInstance() {
    if (native_ != NONE) close(static_cast<int>(native_));
}

void FirstInstance::listen(std::function<void()> on_later_start) && {
    if (native_ == NONE) return;
    start_worker([socket = static_cast<int>(std::exchange(native_, NONE)),
                  on_later_start = std::move(on_later_start)] {
        char call = 0;
        while (retrying([&] { return recv(socket, &call, 1, 0); }) >= 0) on_later_start();
    });
}

}  // namespace kestil::platform
