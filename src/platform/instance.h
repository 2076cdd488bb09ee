// One running copy of the program for each data folder, so that two copies never save over each
// other. A named object of the system marks the first; a later start tells it and ends.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/path.h"

namespace kestil::platform {

// The same for every spelling of the folder that the system takes for the same, and for a relative
// path the name of the folder that it names from the current one.
std::string instance_name(const Path& data_folder);

class FirstInstance {
public:
    // A HANDLE or a file descriptor.
    using Native = std::intptr_t;

    // None when another process holds `name`, which has then been told of this start. When the
    // system cannot make the object, nobody holds the name and this process runs on its own.
    static std::optional<FirstInstance> claim(std::string_view name);

    FirstInstance(FirstInstance&& other) noexcept : native_(std::exchange(other.native_, NONE)) {}
    FirstInstance& operator=(FirstInstance other) noexcept {
        std::swap(native_, other.native_);
        return *this;
    }
    ~FirstInstance();

    // Hands the name to a worker that holds it until the process ends and calls `on_later_start`
    // for each later start, also for those that came before this call.
    void listen(std::function<void()> on_later_start) &&;

private:
    static constexpr Native NONE = -1;
    explicit FirstInstance(Native owned) : native_(owned) {}
    Native native_ = NONE;
};

}  // namespace kestil::platform
