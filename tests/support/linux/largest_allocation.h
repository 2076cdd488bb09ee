// The largest block that the program asks of its allocator.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>

// Defined by the sanitizers' runtimes, which call the hooks on each allocation and release.
extern "C" int __sanitizer_install_malloc_and_free_hooks(  // NOLINT(bugprone-reserved-identifier)
    void (*on_malloc)(const volatile void*, std::size_t), void (*on_free)(const volatile void*))
    __attribute__((weak));

namespace kestil {

// Watches the allocations from its making on. Only a sanitizer's runtime can tell of them, so
// without one it knows nothing.
class LargestAllocation {
public:
    LargestAllocation() : watching_(install()) { largest.store(0); }

    std::optional<std::size_t> bytes() const {
        if (!watching_) return std::nullopt;
        return largest.load();
    }

private:
    // The hooks cannot be taken out again, so they are put in once and watch every test after.
    static bool install() {
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks != nullptr &&
            __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free) != 0;
        return installed;
    }

    static void on_malloc(const volatile void* /*block*/, std::size_t size) {
        std::size_t seen = largest.load(std::memory_order_relaxed);
        while (size > seen && !largest.compare_exchange_weak(seen, size)) {
        }
    }

    static void on_free(const volatile void* /*block*/) {}

    static inline std::atomic<std::size_t> largest{0};
    bool watching_;
};

}  // namespace kestil
