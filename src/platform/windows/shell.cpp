#include "platform/shell.h"

#include "platform/windows/win32.h"

#include <shellapi.h>

namespace kestil::platform {

Result<void> open_with_default_handler(std::string_view target) {
    // Given nothing, the shell would open the current folder.
    if (target.empty()) return system_error(ERROR_FILE_NOT_FOUND);

    const ComScope com;
    const std::wstring file = to_c_text(target);
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    request.lpFile = file.c_str();
    request.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&request)) return last_error();
    return {};
}

void warning_beep() {
    MessageBeep(MB_ICONWARNING);
}

}  // namespace kestil::platform
