#pragma once

#include <cstdint>
#include <string_view>

#include "base/bytes.h"

namespace kestil {

// Little-endian fields of bytes from outside. A read beyond the end gives 0 or nothing and is
// remembered, so that a caller checks once. Offsets are 64 bits wide: sums of fields cannot wrap.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool overran() const { return overran_; }

    std::string_view slice(std::uint64_t at, std::uint64_t size) {
        if (at <= bytes_.size() && size <= bytes_.size() - at) return bytes_.substr(at, size);
        overran_ = true;
        return {};
    }
    std::string_view from(std::uint64_t at) { return slice(at, bytes_.size() - at); }

    std::uint64_t u16(std::uint64_t at) { return number(slice(at, 2)); }
    std::uint64_t u32(std::uint64_t at) { return number(slice(at, 4)); }

private:
    static std::uint64_t number(std::string_view field) {
        return little_endian(field, 0, field.size());
    }

    std::string_view bytes_;
    bool overran_ = false;
};

}  // namespace kestil
