#include "platform/crash.h"

#include <atomic>
#include <exception>
#include <string>

#include "platform/crash_report.h"
#include "platform/thread.h"

namespace kestil::platform {
namespace {

std::atomic<CrashHandler> crash_handler;
std::atomic_flag reporting;

[[noreturn]] void on_terminate() {
    const std::exception_ptr exception = std::current_exception();
    if (!exception) report_crash("terminate was called");
    try {
        std::rethrow_exception(exception);
    } catch (const std::exception& caught) {
        report_crash(std::string("uncaught exception: ") + caught.what());
    } catch (...) {
        report_crash("uncaught exception of an unknown type");
    }
}

}  // namespace

void report_crash(std::string_view description) {
    if (reporting.test_and_set()) {
        sleep_millis(CRASH_REPORT_SECONDS * 1000);  // Lets the first report finish.
    } else if (const CrashHandler handler = crash_handler) {
        handler(description);
    }
    end_crashed_process();
}

void install_crash_handler(CrashHandler handler) {
    crash_handler = handler;
    std::set_terminate(on_terminate);
    reserve_stack_for_crash_report();
    catch_system_faults();
}

}  // namespace kestil::platform
