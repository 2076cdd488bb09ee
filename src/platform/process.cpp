/*
 * Runs a child program with pipes for its standard streams and follows it until it is reaped.
 * `start` makes the pipes before it spawns, and a failure at either step destroys the half-built
 * object. The other methods steer by `process_`, `reaped_` and `exit_code_`: a code can be known
 * while the program is still unreaped.
 */
#include "platform/process.h"

namespace kestil::platform {

Result<ChildProcess> ChildProcess::start(const Command& command) {
    ChildProcess child;
    std::array<File, 3> ends;  // the child's
    Result<void> piped = open_pipe(ends[0], child.stdin_);
    if (piped) piped = open_pipe(child.stdout_, ends[1]);
    if (piped) piped = open_pipe(child.stderr_, ends[2]);
    if (!piped) return Error{piped.error()};
    if (const Result<void> spawned = child.spawn_with_streams(command, ends); !spawned) {
        return Error{spawned.error()};
    }
    return child;
}

// The source is left with NO_PROCESS, so its destructor neither kills nor waits.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : process_(std::exchange(other.process_, NO_PROCESS)),
      group_(std::exchange(other.group_, NO_PROCESS)),
      reaped_(other.reaped_),
      exit_code_(other.exit_code_),
      stdin_(other.take_stdin()),
      stdout_(other.take_stdout()),
      stderr_(other.take_stderr()) {}

ChildProcess& ChildProcess::operator=(ChildProcess other) noexcept {
    std::swap(process_, other.process_);
    std::swap(group_, other.group_);
    std::swap(reaped_, other.reaped_);
    std::swap(exit_code_, other.exit_code_);
    std::swap(stdin_, other.stdin_);
    std::swap(stdout_, other.stdout_);
    std::swap(stderr_, other.stderr_);
    return *this;
}

ChildProcess::~ChildProcess() {
    if (process_ == NO_PROCESS) return;
    // Killing comes first, or `wait` could block for as long as the program cares to run.
    kill();
    wait();
    release();
}

void ChildProcess::kill() {
    if (process_ != NO_PROCESS && !reaped_) kill_group();
}

std::optional<int> ChildProcess::poll_exit() {
    if (is_running()) exit_code_ = collect_exit_code(false);
    return exit_code_;
}

int ChildProcess::wait() {
    // A child that reads its input to the end would otherwise never finish.
    stdin_.close();
    if (process_ != NO_PROCESS && !reaped_) {
        const std::optional<int> code = collect_exit_code(true);
        if (!exit_code_) exit_code_ = code;
        reaped_ = true;
    }
    return exit_code_.value_or(-1);
}

std::string quote_argument(std::string_view argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string_view::npos) {
        return std::string(argument);
    }
    // Backslashes are special only before a double quote, the closing one included.
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        // The run before the quote is doubled and one more escapes the quote: a\"b has one
        // backslash out already and gets two more, giving a\\\"b.
        if (c == '"') quoted.append(backslashes + 1, '\\');
        backslashes = c == '\\' ? backslashes + 1 : 0;
        quoted += c;
    }
    return quoted.append(backslashes, '\\') + '"';
}

}  // namespace kestil::platform
