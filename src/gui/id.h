#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace kestil::gui {

// What makes a window or a widget the same one from frame to frame. Names are hashed whole, so no
// character in them has a special meaning.
class Id {
public:
    constexpr Id() = default;
    Id(std::string_view name) : Id(Id().with(name)) {}
    Id(const char* name) : Id(std::string_view(name)) {}

    constexpr Id with(std::uint64_t number) const {
        std::uint64_t mixed = (value_ * 0x9E3779B97F4A7C15 + number + 1) * 0xD6E8FEB86659FD93;
        mixed ^= mixed >> 32;
        Id id;
        id.value_ = mixed * 0xD6E8FEB86659FD93 ^ mixed >> 29;
        return id;
    }
    Id with(std::string_view name) const { return with(std::hash<std::string_view>{}(name)); }

    constexpr std::uint64_t value() const { return value_; }
    constexpr explicit operator bool() const { return value_ != 0; }
    friend constexpr bool operator==(Id, Id) = default;

private:
    std::uint64_t value_ = 0;
};

struct IdHash {
    std::size_t operator()(Id id) const noexcept { return id.value(); }
};

}  // namespace kestil::gui
