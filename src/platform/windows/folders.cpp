/*
 * Finds the system's well-known places: the user's folders, the temporary folder, our own
 * executable and the roots of the drives. Each function asks Windows anew and turns the UTF-16
 * answer into a Path; nothing is cached.
 */
#include "platform/folders.h"

#include "platform/windows/win32.h"

#include <shlobj.h>

namespace kestil::platform {
namespace {

const KNOWNFOLDERID& id_of(KnownFolder folder) {
    switch (folder) {
        case KnownFolder::Documents: return FOLDERID_Documents;
        case KnownFolder::Desktop: return FOLDERID_Desktop;
        case KnownFolder::RoamingAppData: return FOLDERID_RoamingAppData;
        // Leaves the switch for the return below, so that every value gets an answer.
        case KnownFolder::LocalAppData: break;
    }
    return FOLDERID_LocalAppData;
}

}  // namespace

std::optional<Path> known_folder(KnownFolder folder) {
    wchar_t* text = nullptr;
    std::optional<Path> path;
    if (SUCCEEDED(SHGetKnownFolderPath(id_of(folder), 0, nullptr, &text)))
        path = Path(to_utf8(text));
    CoTaskMemFree(text);  // Also after a failure.
    return path;
}

Path temp_folder() {
    // Newer systems have a second version, which keeps the system account's files private.
    using GetTempPathFunction = DWORD(WINAPI*)(DWORD, LPWSTR);
    // Looked up at run time, since a direct import would keep the program from starting where the
    // function is lacking.
    const FARPROC newer = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTempPath2W");
    const auto get = newer ? reinterpret_cast<GetTempPathFunction>(reinterpret_cast<void*>(newer))
                           : GetTempPathW;
    return Path(to_utf8(
        fetch_text([get](wchar_t* buffer, DWORD capacity) { return get(capacity, buffer); })));
}

std::optional<Path> executable_path() {
    // A null module stands for the program's own executable.
    const std::wstring text = fetch_text([](wchar_t* buffer, DWORD capacity) {
        return GetModuleFileNameW(nullptr, buffer, capacity);
    });
    if (text.empty()) return std::nullopt;
    return Path(to_utf8(text));
}

std::vector<Path> drive_roots() {
    std::vector<Path> roots;
    const DWORD present = GetLogicalDrives();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if ((present >> (letter - 'A') & 1) != 0)
            roots.emplace_back(std::string{letter, ':', '\\'});
    }
    return roots;
}

}  // namespace kestil::platform
