#pragma once

#include <memory>
#include <utility>

namespace kestil::platform {

namespace detail {

struct Work {
    virtual ~Work() = default;
    virtual void run() = 0;
};

void start_thread(std::unique_ptr<Work> work);

}  // namespace detail

// Runs `body` on a thread that is never joined, so `body` must own all it touches. It may be
// move-only. An exception that escapes it is a crash.
template <typename Body>
void start_worker(Body body) {
    struct BodyWork final : detail::Work {
        explicit BodyWork(Body&& moved) : owned(std::move(moved)) {}
        void run() override { owned(); }
        Body owned;
    };
    detail::start_thread(std::make_unique<BodyWork>(std::move(body)));
}

void sleep_millis(int millis);

// How the program ends. Returning from main would destroy static objects, ours and the libraries',
// under the feet of workers that still run.
[[noreturn]] void exit_process(int exit_code);

}  // namespace kestil::platform
