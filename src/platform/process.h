#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "platform/files.h"
#include "platform/path.h"

namespace kestil::platform {

// For manifests that name a different program there.
extern const bool RUNS_ON_WINDOWS;

struct Command {
    // A path, or a bare name to find on the program search path (never in the current folder).
    std::string program{};
    // Each reaches the program as one argument, whatever it holds.
    std::vector<std::string> arguments{};
    // Follows the arguments on the command line exactly as written. Linux, which has no command
    // line, splits it at blanks outside double quotes.
    std::string verbatim_tail{};
    // Empty for our own.
    Path working_folder{};
    // Otherwise a console program gets a console window of its own.
    bool no_console_window = false;
};

// Starts the program and leaves it alone. It inherits none of our handles.
Result<void> start_detached(const Command& command);

// A program whose standard streams are pipes to us. Killing or destroying it ends the program and
// every program it has started; on Windows that holds even when our own process is killed.
class ChildProcess {
public:
    // The child inherits its three pipe ends and nothing else.
    static Result<ChildProcess> start(const Command& command);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess other) noexcept;
    ~ChildProcess();

    // Each stream can be taken once, to be handed to the thread that serves it.
    File take_stdin() { return std::move(stdin_); }
    File take_stdout() { return std::move(stdout_); }
    File take_stderr() { return std::move(stderr_); }

    // Also ends what the program has started, once it has ended itself.
    void kill();

    // The exit code, or none while the program runs.
    std::optional<int> poll_exit();

    // Closes the standard input unless it was taken, and waits for the exit code.
    int wait();

private:
    static constexpr std::intptr_t NO_PROCESS = 0;

    ChildProcess() = default;
    // The system's halves of `start`: a pipe that no child inherits, and a child that gets the
    // three ends, in the order input, output, error.
    static Result<void> open_pipe(File& reading, File& writing);
    // Sets `process_` and `group_`.
    Result<void> spawn_with_streams(const Command& command, const std::array<File, 3>& streams);
    bool is_running() const { return process_ != NO_PROCESS && !exit_code_; }
    // Without `block` the program is not reaped, so that what it has started can still be found.
    std::optional<int> collect_exit_code(bool block);
    void kill_group();
    void release();

    std::intptr_t process_ = NO_PROCESS;  // A HANDLE or a process id.
    // On Windows a job that holds the program and all it starts, closed with our process; on
    // Linux unused, since the program leads a process group of its own.
    std::intptr_t group_ = NO_PROCESS;
    bool reaped_ = false;
    std::optional<int> exit_code_;
    File stdin_;
    File stdout_;
    File stderr_;
};

// The executable of each process that we may look at.
std::vector<Path> running_programs();

// Quotes `argument`, where needed, so that a Windows program reads it back as one argument. This
// does not make it safe for the command interpreter, which has further special characters.
std::string quote_argument(std::string_view argument);

}  // namespace kestil::platform
