#include <csignal>
#include <cstdlib>

#include <fmt/core.h>

#include "platform/crash_report.h"
#include "platform/windows/win32.h"

namespace kestil::platform {
namespace {

constexpr UINT CRASH_EXIT_CODE = 3;
constexpr ULONG STACK_RESERVE = 64 * 1024;
constexpr DWORD GCC_THROW = 0x20474343;

std::string fault_name(const EXCEPTION_RECORD& fault) {
    switch (fault.ExceptionCode) {
        case EXCEPTION_ACCESS_VIOLATION:
            return fmt::format(
                "access violation {} {:#x}",
                fault.ExceptionInformation[0] == EXCEPTION_WRITE_FAULT ? "writing" : "reading",
                fault.ExceptionInformation[1]);
        case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
        case EXCEPTION_ILLEGAL_INSTRUCTION: return "illegal instruction";
        case EXCEPTION_INT_DIVIDE_BY_ZERO: return "division by zero";
        default: return fmt::format("exception {:#010x}", fault.ExceptionCode);
    }
}

// As module and offset, which mean the same in every run.
std::string code_location(const void* address) {
    HMODULE module = nullptr;
    constexpr DWORD FLAGS =
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    if (!GetModuleHandleExW(FLAGS, static_cast<LPCWSTR>(address), &module))
        return fmt::format("{}", address);
    const Path file(to_utf8(fetch_text([module](wchar_t* buffer, DWORD capacity) {
        return GetModuleFileNameW(module, buffer, capacity);
    })));
    return fmt::format(
        "{}+{:#x}", file.file_name(),
        reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module));
}

DWORD WINAPI report_fault(void* exception_record) {
    const auto& fault = *static_cast<const EXCEPTION_RECORD*>(exception_record);
    report_crash(fmt::format("{} at {}", fault_name(fault), code_location(fault.ExceptionAddress)));
}

LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* pointers) {
    EXCEPTION_RECORD* fault = pointers->ExceptionRecord;
    // A C++ exception on a thread that the runtime did not start. Resuming lets it call terminate.
    if (fault->ExceptionCode == GCC_THROW && !(fault->ExceptionFlags & EXCEPTION_NONCONTINUABLE)) {
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    // Other faults are reported on the failed thread, which may hold the heap's or the loader's
    // lock.
    if (fault->ExceptionCode != EXCEPTION_STACK_OVERFLOW) report_fault(fault);

    const OwnedHandle reporter(CreateThread(nullptr, 0, report_fault, fault, 0, nullptr));
    if (reporter) WaitForSingleObject(reporter.get(), CRASH_REPORT_SECONDS * 1000);
    end_crashed_process();
}

}  // namespace

void catch_system_faults() {
    SetUnhandledExceptionFilter(on_unhandled_exception);
    _set_error_mode(_OUT_TO_STDERR);  // Or abort shows a message box first.
    std::signal(SIGABRT, [](int) { report_crash("abort was called"); });
}

void reserve_stack_for_crash_report() {
    ULONG size = STACK_RESERVE;
    SetThreadStackGuarantee(&size);

    // Wine commits a whole stack at once, with the guard page at its very end, so there the reserve
    // needs a guard of its own. On Windows this page is not yet committed and nothing changes.
    ULONG_PTR end = 0;
    ULONG_PTR start = 0;
    GetCurrentThreadStackLimits(&end, &start);
    DWORD previous = 0;
    VirtualProtect(reinterpret_cast<void*>(end + STACK_RESERVE), 1, PAGE_READWRITE | PAGE_GUARD,
                   &previous);
}

void end_crashed_process() {
    TerminateProcess(GetCurrentProcess(), CRASH_EXIT_CODE);
    std::_Exit(CRASH_EXIT_CODE);
}

}  // namespace kestil::platform
