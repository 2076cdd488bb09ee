// What the end-to-end tests need done the way other Windows programs do it.
//   shell_helper shortcut <file.lnk> <target> <folder> <arguments>
//   shell_helper lock <file>    holds the file for itself, says so in <file>.locked, and waits

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <string>

namespace {

bool write_shortcut(wchar_t** words) {
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    return SUCCEEDED(CoInitialize(nullptr)) &&
           SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS(&link))) &&
           SUCCEEDED(link->SetPath(words[1])) && SUCCEEDED(link->SetWorkingDirectory(words[2])) &&
           SUCCEEDED(link->SetArguments(words[3])) &&
           SUCCEEDED(link->QueryInterface(IID_PPV_ARGS(&file))) &&
           SUCCEEDED(file->Save(words[0], TRUE));
}

bool hold_lock(const std::wstring& file) {
    if (CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr) ==
        INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(CreateFileW((file + L".locked").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            0, nullptr));
    Sleep(INFINITE);
    return true;
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::wstring job = count > 1 ? words[1] : L"";
    const bool done = (job == L"shortcut" && count == 6 && write_shortcut(words + 2)) ||
                      (job == L"lock" && count == 3 && hold_lock(words[2]));
    return done ? 0 : 1;
}
