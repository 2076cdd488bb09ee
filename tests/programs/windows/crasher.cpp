#include "../crasher.h"

#include "platform/windows/win32.h"

#include <shellapi.h>

namespace {

// The key ends with the log-on. Null on failure.
HKEY create_volatile_key(HKEY parent, const std::wstring& name) {
    HKEY key = nullptr;
    RegCreateKeyExW(parent, name.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr,
                    &key, nullptr);
    return key;
}

// Gives this process a stand-in for the user's registry, which holds nothing but the folder.
void redirect_documents(const std::wstring& folder) {
    const std::wstring explorer = LR"(Software\Microsoft\Windows\CurrentVersion\Explorer\)";
    const HKEY stand_in = create_volatile_key(HKEY_CURRENT_USER, LR"(Software\KestilCrasher)");
    for (const wchar_t* list : {L"Shell Folders", L"User Shell Folders"}) {
        RegSetValueExW(create_volatile_key(stand_in, explorer + list), L"Personal", 0, REG_SZ,
                       reinterpret_cast<const BYTE*>(folder.c_str()),
                       static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    }
    RegOverridePredefKey(HKEY_CURRENT_USER, stand_in);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return EXIT_FAILURE;
    const std::wstring documents = CommandLineToArgvW(GetCommandLineW(), &argc)[1];
    redirect_documents(documents);
    return kestil::run_crasher(kestil::Path(kestil::platform::to_utf8(documents)), argv[2],
                               argv[3]);
}
