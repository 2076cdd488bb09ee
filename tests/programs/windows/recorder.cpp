// Appends how it was started to C:\recorded.txt and ends. The end-to-end tests use it as a program
// to launch and as the default handler of links, documents and folders.
//
// A record is one UTF-8 line of NUL-separated fields: working folder, command line, arguments.

#include <windows.h>

#include <shellapi.h>

#include <filesystem>
#include <string>

int main() {
    std::wstring record = std::filesystem::current_path().wstring() + L'\0' + GetCommandLineW();
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i) record += L'\0' + std::wstring(arguments[i]);
    record += L'\n';

    std::string bytes(record.size() * 3, '\0');
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, record.data(), static_cast<int>(record.size()),
                            bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
    HANDLE file =
        CreateFileW(L"C:\\recorded.txt", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    return WriteFile(file, bytes.data(), static_cast<DWORD>(size), &written, nullptr) ? 0 : 1;
}
