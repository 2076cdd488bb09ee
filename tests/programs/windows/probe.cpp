// The end-to-end tests' eyes and hands inside the Windows desktop. It reads one request a line and
// answers each with one line. Both are UTF-8 fields separated by NUL; an answer starts with "ok" or
// "failed".

#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Fields = std::vector<std::wstring>;
using Answer = std::optional<Fields>;

std::wstring widen(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    const int size = static_cast<int>(text.size());
    wide.resize(
        static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), size)));
    return wide;
}

std::string narrow(const std::wstring& wide) {
    std::string text(wide.size() * 3, '\0');
    const int size = static_cast<int>(wide.size());
    text.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(),
                                                        size * 3, nullptr, nullptr)));
    return text;
}

Answer done_if(bool success) {
    return success ? Answer(Fields()) : std::nullopt;
}

HWND window_from(const std::wstring& number) {
    return static_cast<HWND>(LongToHandle(std::stol(number)));
}

BOOL CALLBACK describe_window(HWND window, LPARAM output) {
    RECT outer{};
    RECT client{};
    if (!IsWindowVisible(window) || !GetWindowRect(window, &outer)) return TRUE;
    GetClientRect(window, &client);
    POINT origin{};
    ClientToScreen(window, &origin);
    // Unlike GetWindowTextW, this never waits for the window's thread.
    wchar_t title[512] = {};
    InternalGetWindowText(window, title, static_cast<int>(std::size(title)));

    std::wostringstream text;
    text << HandleToLong(window) << ' ' << (window == GetForegroundWindow()) << ' '
         << ((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) << ' ' << outer.left << ' '
         << outer.top << ' ' << outer.right - outer.left << ' ' << outer.bottom - outer.top << ' '
         << origin.x << ' ' << origin.y << ' ' << client.right << ' ' << client.bottom << ' '
         << title;
    reinterpret_cast<Fields*>(output)->push_back(text.str());
    return TRUE;
}

Answer list_windows(const Fields&) {
    Fields windows;
    EnumWindows(describe_window, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Answers "id name" for each process.
Answer list_processes(const Fields&) {
    Fields processes;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL ok = Process32FirstW(snapshot, &entry); ok; ok = Process32NextW(snapshot, &entry)) {
        processes.push_back(std::to_wstring(entry.th32ProcessID) + L' ' + entry.szExeFile);
    }
    CloseHandle(snapshot);
    return processes;
}

// Takes a process id. A process that is already gone is no failure.
Answer end_process(const Fields& fields) {
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, std::stoul(fields.at(0)))) {
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
    return Fields();
}

Answer close_window(const Fields& fields) {
    return done_if(PostMessageW(window_from(fields.at(0)), WM_CLOSE, 0, 0));
}

// Tells the window's program what the system tells it at log-off.
Answer log_off(const Fields& fields) {
    const WNDENUMPROC tell = [](HWND window, LPARAM) -> BOOL {
        SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        return TRUE;
    };
    EnumThreadWindows(GetWindowThreadProcessId(window_from(fields.at(0)), nullptr), tell, 0);
    return Fields();
}

Answer activate_window(const Fields& fields) {
    return done_if(SetForegroundWindow(window_from(fields.at(0))));
}

// Wine's display driver names the X window behind each of its top-level windows in this property.
Answer x_window(const Fields& fields) {
    const HANDLE number = GetPropW(window_from(fields.at(0)), L"__wine_x11_whole_window");
    if (number == nullptr) return std::nullopt;
    return Fields{std::to_wstring(reinterpret_cast<uintptr_t>(number))};
}

// Takes a window, a client position and paths.
Answer drop_files(const Fields& fields) {
    HWND window = window_from(fields.at(0));
    const DROPFILES header{
        sizeof(DROPFILES), {std::stol(fields.at(1)), std::stol(fields.at(2))}, FALSE, TRUE};
    std::wstring paths;
    for (size_t i = 3; i < fields.size(); ++i) paths += fields[i] + L'\0';
    const size_t paths_size = (paths.size() + 1) * sizeof(wchar_t);

    // Wine does not carry a drop's memory to another process, so it is written there directly,
    // after room for the heap header that DragFinish looks at.
    constexpr size_t lead = 256;
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, id);
    void* block = VirtualAllocEx(process, nullptr, lead + sizeof header + paths_size,
                                 MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    char* drop = block ? static_cast<char*>(block) + lead : nullptr;
    const bool written =
        drop && WriteProcessMemory(process, drop, &header, sizeof header, nullptr) &&
        WriteProcessMemory(process, drop + sizeof header, paths.c_str(), paths_size, nullptr);
    CloseHandle(process);
    return done_if(written &&
                   PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0));
}

// Takes a text, and enters it whatever the keyboard layout.
Answer type_text(const Fields& fields) {
    for (const wchar_t unit : fields.at(0)) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wScan = unit;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
        if (SendInput(1, &input, sizeof input) != 1) return std::nullopt;
        input.ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(1, &input, sizeof input);
    }
    return Fields();
}

// Takes a virtual-key code.
Answer key_state(const Fields& fields) {
    return Fields{GetAsyncKeyState(std::stoi(fields.at(0))) < 0 ? L"down" : L"up"};
}

// Takes a key below HKEY_CURRENT_USER, a value's name and its text.
Answer set_user_value(const Fields& fields) {
    const std::wstring& text = fields.at(2);
    const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
    return done_if(RegSetKeyValueW(HKEY_CURRENT_USER, fields.at(0).c_str(), fields.at(1).c_str(),
                                   REG_SZ, text.c_str(), size) == ERROR_SUCCESS);
}

Answer serve(const std::string& line) {
    static const std::map<std::string, Answer (*)(const Fields&)> requests = {
        {"windows", list_windows}, {"processes", list_processes}, {"end", end_process},
        {"close", close_window},   {"activate", activate_window}, {"drop", drop_files},
        {"set", set_user_value},   {"type", type_text},           {"key", key_state},
        {"log off", log_off},      {"x window", x_window},
    };
    std::istringstream input(line);
    std::string name;
    std::getline(input, name, '\0');
    Fields fields;
    for (std::string field; std::getline(input, field, '\0');) fields.push_back(widen(field));
    const auto request = requests.find(name);
    return request == requests.end() ? std::nullopt : request->second(fields);
}

}  // namespace

int main() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    SetProcessDPIAware();
    for (std::string line; std::getline(std::cin, line);) {
        const Answer answer = serve(line);
        std::cout << (answer ? "ok" : "failed");
        for (const std::wstring& field : answer.value_or(Fields())) {
            std::cout << '\0' << narrow(field);
        }
        std::cout << std::endl;
    }
}
