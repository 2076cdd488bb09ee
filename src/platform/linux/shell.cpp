#include "platform/shell.h"

#include <cstdio>

#include "platform/process.h"

namespace kestil::platform {

Result<void> open_with_default_handler(std::string_view target) {
    // xdg-open would take a leading minus for an option.
    const std::string argument = (target.starts_with('-') ? "./" : "") + std::string(target);
    return start_detached({.program = "xdg-open", .arguments = {argument}});
}

void warning_beep() {
    std::fputc('\a', stderr);
}

Path command_interpreter() {
    return Path("/usr/bin/cmd.exe");
}

Result<RgbaPicture> shell_icon_rgba(const Path& /*path*/, int /*pixels*/) {
    return Error{"this system has no shell icons"};
}

std::string read_reparse_data(const Path& /*path*/) {
    return {};
}

}  // namespace kestil::platform
