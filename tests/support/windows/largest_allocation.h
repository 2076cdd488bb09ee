// The largest block that the program asks of its allocator.
#pragma once

#include <cstddef>
#include <optional>

namespace kestil {

// The sanitizers that could tell of allocations do not run on Windows, so this knows nothing.
class LargestAllocation {
public:
    std::optional<std::size_t> bytes() const { return std::nullopt; }
};

}  // namespace kestil
