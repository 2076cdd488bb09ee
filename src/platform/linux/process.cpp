#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/linux/posix.h"
#include "platform/thread.h"

namespace kestil::platform {
namespace {

std::vector<std::string> split_tail(std::string_view tail) {
    std::vector<std::string> words;
    bool in_word = false;
    bool quoted = false;
    for (const char c : tail) {
        if (!quoted && (c == ' ' || c == '\t')) {
            in_word = false;
            continue;
        }
        if (!std::exchange(in_word, true)) words.emplace_back();
        if (c == '"') {
            quoted = !quoted;
        } else {
            words.back() += c;
        }
    }
    return words;
}

std::vector<std::string> argument_list(const Command& command) {
    std::vector<std::string> words{command.program};
    // As on Windows, a relative path starts at our working folder and not at the child's.
    if (command.program.find('/') != std::string::npos) {
        std::error_code ignored;
        words.front() = std::filesystem::absolute(command.program, ignored);
    }
    words.insert(words.end(), command.arguments.begin(), command.arguments.end());
    for (std::string& word : split_tail(command.verbatim_tail)) words.push_back(std::move(word));
    return words;
}

// `streams` become the child's standard input, output and error; with none it gets /dev/null. A
// child that leads a group of its own can be ended with all it starts.
Result<pid_t> spawn(const Command& command, std::initializer_list<const File*> streams,
                    bool own_group = false) {
    std::vector<std::string> words = argument_list(command);
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int next = 0;
    for (const File* stream : streams) {
        posix_spawn_file_actions_adddup2(&actions, static_cast<int>(stream->native()), next++);
    }
    while (next <= STDERR_FILENO)
        posix_spawn_file_actions_addopen(&actions, next++, "/dev/null", O_RDWR, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, next);
    if (!command.working_folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, command.working_folder.text().c_str());
    }

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (own_group) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t child = 0;
    const int error =
        posix_spawnp(&child, argv.front(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return system_error(error);
    return child;
}

}  // namespace

const bool RUNS_ON_WINDOWS = false;

Result<void> start_detached(const Command& command) {
    const auto child = spawn(command, {});
    if (!child) return Error{child.error()};
    // A child that nobody waits for stays in the process table.
    start_worker([id = *child] { retrying([id] { return waitpid(id, nullptr, 0); }); });
    return {};
}

Result<void> ChildProcess::open_pipe(File& reading, File& writing) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return last_error();
    reading = File(ends[0]);
    writing = File(ends[1]);
    return {};
}

Result<void> ChildProcess::spawn_with_streams(const Command& command,
                                              const std::array<File, 3>& streams) {
    // Writing to a child that has gone must be an error, not our end. Unlike ignoring the signal,
    // a handler is not passed on to children.
    std::signal(SIGPIPE, [](int) {});
    const Result<pid_t> child = spawn(command, {&streams[0], &streams[1], &streams[2]}, true);
    if (!child) return Error{child.error()};
    process_ = *child;
    return {};
}

// Until the child is reaped its id stays taken, so the group cannot be another's.
void ChildProcess::kill_group() {
    ::kill(-static_cast<pid_t>(process_), SIGKILL);
}

std::optional<int> ChildProcess::collect_exit_code(bool block) {
    siginfo_t info{};
    const int options = WEXITED | (block ? 0 : WNOHANG | WNOWAIT);
    if (retrying([&] { return waitid(P_PID, static_cast<id_t>(process_), &info, options); }) != 0)
        return -1;
    if (info.si_pid == 0) return std::nullopt;
    return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}

// Waiting has already given the process id back.
void ChildProcess::release() {}

std::vector<Path> running_programs() {
    std::vector<Path> programs;
    const auto processes = list_folder(Path("/proc"));
    if (!processes) return programs;
    for (const FolderEntry& process : *processes) {
        if (process.info.kind != FileKind::Folder) continue;
        std::error_code error;
        const auto executable =
            std::filesystem::read_symlink("/proc/" + process.name + "/exe", error);
        if (!error) programs.emplace_back(executable.native());
    }
    return programs;
}

}  // namespace kestil::platform
