#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestil {

// The unsigned little-endian number of `size` (at most 4) bytes at `offset`. Bytes beyond the end
// read as zero, so that a file cut short fails its reader's checks and nothing else.
inline std::uint32_t little_endian(std::string_view bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size && offset < bytes.size() && i < bytes.size() - offset; ++i) {
        value |= std::uint32_t{static_cast<unsigned char>(bytes[offset + i])} << (8 * i);
    }
    return value;
}

}  // namespace kestil
