#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <vector>

#include <fmt/core.h>

#include "platform/crash_report.h"

namespace kestil::platform {
namespace {

constexpr int CRASH_EXIT_CODE = 3;
constexpr std::size_t SIGNAL_STACK_SIZE = 128 * 1024;

// Where a thread's signal handlers run, so that they can when its own stack is full.
class SignalStack {
public:
    SignalStack() {
        const stack_t stack{memory_.data(), 0, memory_.size()};
        sigaltstack(&stack, &previous_);
    }
    SignalStack(const SignalStack&) = delete;
    SignalStack& operator=(const SignalStack&) = delete;
    ~SignalStack() { sigaltstack(&previous_, nullptr); }

private:
    std::vector<char> memory_ = std::vector<char>(SIGNAL_STACK_SIZE);
    stack_t previous_{};
};

// Allocating here can hang, hence the alarm; a lost report is no worse than none.
void on_signal(int number, siginfo_t* info, void*) {
    alarm(CRASH_REPORT_SECONDS);
    switch (number) {
        case SIGABRT: report_crash("abort was called");
        case SIGILL: report_crash(fmt::format("illegal instruction at {}", info->si_addr));
        case SIGFPE: report_crash(fmt::format("arithmetic fault at {}", info->si_addr));
        default:
            report_crash(
                fmt::format("access violation or stack overflow touching {}", info->si_addr));
    }
}

}  // namespace

void catch_system_faults() {
    struct sigaction action {};
    action.sa_sigaction = on_signal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    for (const int number : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        sigaction(number, &action, nullptr);
}

void reserve_stack_for_crash_report() {
    thread_local const SignalStack stack;
}

void end_crashed_process() {
    std::_Exit(CRASH_EXIT_CODE);
}

}  // namespace kestil::platform
