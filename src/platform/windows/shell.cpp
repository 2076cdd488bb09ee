/*
 * Hands files, links and a beep to the Windows shell and reads back what the system knows of a
 * path. Text goes in through to_c_text or native_path, and failures come back as a Result or as
 * empty text. Nothing is kept between calls.
 */
#include "platform/shell.h"

#include "platform/windows/win32.h"

#include <shellapi.h>
#include <winioctl.h>

namespace kestil::platform {

Result<void> open_with_default_handler(std::string_view target) {
    // Given nothing, the shell would open the current folder.
    if (target.empty()) return system_error(ERROR_FILE_NOT_FOUND);

    const ComScope com;
    const std::wstring file = to_c_text(target);
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    // Without SEE_MASK_NOASYNC the launch could still be under way when `com` closes COM on this
    // thread. The other flag keeps the shell's own error box away, so a failure is told only by
    // the returned error.
    request.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    request.lpFile = file.c_str();
    request.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&request)) return last_error();
    return {};
}

void warning_beep() {
    MessageBeep(MB_ICONWARNING);
}

Path command_interpreter() {
    return Path(to_utf8(fetch_text(GetSystemDirectoryW))) / "cmd.exe";
}

std::string read_reparse_data(const Path& path) {
    const std::wstring name = native_path(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return {};
    }
    // FILE_FLAG_OPEN_REPARSE_POINT opens the link itself and not what it leads to, and
    // FILE_FLAG_BACKUP_SEMANTICS is what lets a folder be opened at all. Asking for no access
    // rights is enough to query the reparse data.
    const OwnedHandle file(CreateFileW(
        name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    std::string data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE, '\0');
    DWORD size = 0;
    if (!file || !DeviceIoControl(file.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                                  static_cast<DWORD>(data.size()), &size, nullptr)) {
        return {};
    }
    return data.substr(0, size);
}

}  // namespace kestil::platform
