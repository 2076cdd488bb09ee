#pragma once

#include <functional>
#include <string_view>

#include "core/store/store.h"
#include "platform/process.h"

namespace kestil {

// It begins with http://, https:// or steam:, and so names no file.
bool is_web_target(std::string_view cmdline);
// Such an address, or a .url file.
bool is_web_link(std::string_view cmdline);

// The two ways in which the system starts something.
struct Starter {
    std::function<Result<void>(const platform::Command&)> start_program;
    std::function<Result<void>(std::string_view)> open;
};

// The error is a whole log message.
Result<void> start_item(const Item& item, const Starter& starter);

// cmd's "start", which alone can give arguments to a document or an address. The target and the
// folder reach it as literal text; `args` is the user's own and stays as written.
platform::Command start_command(std::string_view target, const Path& folder, std::string_view args);

// The command, and after a blank its arguments if it has any.
std::string command_with_args(const Item& item);

// Copies of one icon on several pads are counted together.
bool is_same_icon(const Item& a, const Item& b);
void count_launch(std::vector<Pad>& pads, const Item& launched, std::int64_t unix_seconds);

// Gives where the copy is. Another file of that name stays, and the copy takes the next free name,
// "Name (2).ext"; a file that already is on the Desktop is left as it is.
Result<Path> copy_to_desktop(const Path& file, const std::optional<Path>& desktop);

}  // namespace kestil
