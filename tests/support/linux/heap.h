#pragma once

#include <malloc.h>

#include <cstddef>

// Defined by the sanitizers' runtimes, which keep their own heap.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace kestil {

// The bytes that the program's allocations hold now, without the allocator's own reserves.
inline std::size_t live_heap_bytes() {
    if (__sanitizer_get_current_allocated_bytes != nullptr)
        return __sanitizer_get_current_allocated_bytes();
    return mallinfo2().uordblks;
}

}  // namespace kestil
