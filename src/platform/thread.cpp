#include "platform/thread.h"

#include <chrono>
#include <exception>
#include <thread>

#include "platform/crash_report.h"

namespace kestil::platform {

void detail::start_thread(std::unique_ptr<Work> work) {
    std::thread([work = std::move(work)] {
        reserve_stack_for_crash_report();
        try {
            work->run();
        } catch (...) {
            // From inside the handler, so that the report can see the exception on every system.
            std::terminate();
        }
    }).detach();
}

void sleep_millis(int millis) {
    std::this_thread::sleep_for(std::chrono::milliseconds(millis));
}

}  // namespace kestil::platform
