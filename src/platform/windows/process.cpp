#include "platform/process.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/folders.h"
#include "platform/windows/win32.h"

#include <tlhelp32.h>

namespace kestil::platform {
namespace {

constexpr DWORD PIPE_BUFFER_SIZE = 64 * 1024;
constexpr DWORD LONGEST_PATH = 32'768;

// Where Windows would look, less the current folder, in which anyone may have left a program.
std::wstring program_search_path() {
    return to_utf16(executable_folder().value_or(Path()).text()) + L';' +
           fetch_text(GetSystemDirectoryW) + L';' + fetch_text(GetWindowsDirectoryW) + L';' +
           fetch_text([](wchar_t* buffer, DWORD capacity) {
               return GetEnvironmentVariableW(L"PATH", buffer, capacity);
           });
}

// Empty when there is no such program.
std::wstring find_program(const std::string& program) {
    if (std::ranges::any_of(program, is_path_separator)) {
        const Path with_extension(program + ".exe");
        const bool omitted = Path(program).extension().empty() && is_file(with_extension);
        return full_path(omitted ? with_extension : Path(program));
    }
    const std::wstring folders = program_search_path();
    const auto search = [&](const std::wstring& name) {
        return fetch_text([&](wchar_t* buffer, DWORD capacity) {
            return SearchPathW(folders.c_str(), name.c_str(), L".exe", capacity, buffer, nullptr);
        });
    };
    const std::wstring found = search(to_c_text(program));
    // In "python3.12", what follows the dot is no extension.
    return found.empty() ? search(to_c_text(program + ".exe")) : found;
}

std::wstring command_line(const std::wstring& program, const Command& command) {
    std::string line = quote_argument(to_utf8(program));
    for (const std::string& argument : command.arguments) line += ' ' + quote_argument(argument);
    if (!command.verbatim_tail.empty()) line += ' ' + command.verbatim_tail;
    return to_c_text(line);
}

// A job whose processes all end when its last handle closes, which our own end also does.
Result<OwnedHandle> create_kill_on_close_job() {
    OwnedHandle job(CreateJobObjectW(nullptr, nullptr));
    if (!job) return last_error();
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (!SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof limits)) {
        return last_error();
    }
    return job;
}

// Handles are inherited only if `startup` lists which. With a `job`, the program is in it before
// it runs, so that nothing it starts can slip out.
Result<OwnedHandle> create_process(const Command& command, STARTUPINFOEXW startup,
                                   HANDLE job = nullptr) {
    const std::wstring program = find_program(command.program);
    if (program.empty()) return system_error(ERROR_FILE_NOT_FOUND);
    std::wstring line = command_line(program, command);
    const std::wstring folder = full_path(command.working_folder);
    if (folder.empty() != command.working_folder.empty()) return system_error(ERROR_DIRECTORY);

    startup.StartupInfo.cb = sizeof startup;
    const DWORD flags = EXTENDED_STARTUPINFO_PRESENT |
                        (command.no_console_window ? CREATE_NO_WINDOW : 0) |
                        (job != nullptr ? CREATE_SUSPENDED : 0);
    PROCESS_INFORMATION started;
    if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr,
                        startup.lpAttributeList != nullptr, flags, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup.StartupInfo,
                        &started)) {
        return last_error();
    }
    OwnedHandle process(started.hProcess);
    const OwnedHandle thread(started.hThread);
    if (job != nullptr && !AssignProcessToJobObject(job, process.get())) {
        Error error = last_error();
        TerminateProcess(process.get(), 1);
        return error;
    }
    if (job != nullptr) ResumeThread(thread.get());
    return process;
}

// Without the list, a child would also inherit the pipes of one being started beside it, and keep
// them from ever ending.
Result<OwnedHandle> create_process_with_streams(const Command& command,
                                                std::array<HANDLE, 3> streams, HANDLE job) {
    for (const HANDLE stream : streams) {
        if (!SetHandleInformation(stream, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT))
            return last_error();
    }
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<char> storage(size);
    auto* const list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (!InitializeProcThreadAttributeList(list, 1, 0, &size)) return last_error();
    const std::unique_ptr<_PROC_THREAD_ATTRIBUTE_LIST, decltype(&DeleteProcThreadAttributeList)>
        deleter(list, DeleteProcThreadAttributeList);
    if (!UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, streams.data(),
                                   sizeof streams, nullptr, nullptr)) {
        return last_error();
    }

    STARTUPINFOEXW startup{};
    startup.lpAttributeList = list;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = streams[0];
    startup.StartupInfo.hStdOutput = streams[1];
    startup.StartupInfo.hStdError = streams[2];
    return create_process(command, startup, job);
}

}  // namespace

const bool RUNS_ON_WINDOWS = true;

Result<void> start_detached(const Command& command) {
    if (const auto process = create_process(command, {}); !process) return Error{process.error()};
    return {};
}

Result<void> ChildProcess::open_pipe(File& reading, File& writing) {
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    if (!CreatePipe(&read_end, &write_end, nullptr, PIPE_BUFFER_SIZE)) return last_error();
    reading = File(to_native(OwnedHandle(read_end)));
    writing = File(to_native(OwnedHandle(write_end)));
    return {};
}

Result<void> ChildProcess::spawn_with_streams(const Command& command,
                                              const std::array<File, 3>& streams) {
    Result<OwnedHandle> job = create_kill_on_close_job();
    if (!job) return Error{job.error()};
    Result<OwnedHandle> process =
        create_process_with_streams(command,
                                    {to_handle(streams[0].native()), to_handle(streams[1].native()),
                                     to_handle(streams[2].native())},
                                    job->get());
    if (!process) return Error{process.error()};
    process_ = to_native(std::move(*process));
    group_ = to_native(std::move(*job));
    return {};
}

void ChildProcess::kill_group() {
    TerminateJobObject(to_handle(group_), 1);
}

std::optional<int> ChildProcess::collect_exit_code(bool block) {
    DWORD code = 0;
    if (WaitForSingleObject(to_handle(process_), block ? INFINITE : 0) != WAIT_OBJECT_0 ||
        !GetExitCodeProcess(to_handle(process_), &code)) {
        return std::nullopt;
    }
    return static_cast<int>(code);
}

// Closing the job ends whatever is still in it.
void ChildProcess::release() {
    CloseHandle(to_handle(process_));
    CloseHandle(to_handle(group_));
}

std::vector<Path> running_programs() {
    std::vector<Path> programs;
    const OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return programs;

    std::wstring path(LONGEST_PATH, L'\0');
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (bool more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry)) {
        const OwnedHandle process(
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID));
        DWORD length = LONGEST_PATH - 1;
        if (process && QueryFullProcessImageNameW(process.get(), 0, path.data(), &length)) {
            programs.emplace_back(to_utf8({path.data(), length}));
        }
    }
    return programs;
}

}  // namespace kestil::platform
