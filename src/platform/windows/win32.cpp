/*
 * Holds the conversions that the Windows code shares: text between UTF-8 and UTF-16, paths, error
 * codes, file times and the COM lifetime. Paths go from to_c_text through full_path to
 * native_path, each adding one guarantee. Errors go from a code through system_error to a message
 * in UTF-8.
 */
#include "platform/windows/win32.h"

#include <objbase.h>

#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"

namespace kestil::platform {

std::wstring to_utf16(std::string_view utf8) {
    // UTF-16 never needs more units than UTF-8 has bytes: a four-byte character becomes two units.
    // One call with this buffer is therefore enough, and an empty text stays empty.
    std::wstring utf16(utf8.size(), L'\0');
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, utf16.data(), size);
    utf16.resize(static_cast<std::size_t>(length));
    return utf16;
}

std::string to_utf8(std::wstring_view utf16) {
    // One unit takes at most three bytes, and a surrogate pair takes four for its two units.
    std::string utf8(utf16.size() * 3, '\0');
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, utf16.data(), static_cast<int>(utf16.size()), utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(length));
    return utf8;
}

std::wstring to_c_text(std::string_view utf8) {
    std::wstring text = to_utf16(utf8);
    std::ranges::replace(text, L'\0', L'\x01');
    return text;
}

std::wstring full_path(const Path& path) {
    const std::wstring text = to_c_text(path.text());
    return fetch_text([&](wchar_t* buffer, DWORD capacity) {
        return GetFullPathNameW(text.c_str(), capacity, buffer, nullptr);
    });
}

std::wstring native_path(const Path& path) {
    // A folder's path must leave room for a short file name.
    constexpr std::size_t LONGEST_PLAIN_PATH = MAX_PATH - 13;

    std::wstring full = full_path(path);
    if (full.size() <= LONGEST_PLAIN_PATH || full.starts_with(LR"(\\?\)") ||
        full.starts_with(LR"(\\.\)")) {
        return full;
    }
    // A network path trades its first backslash for the prefix: \\server\share becomes
    // \\?\UNC\server\share. A drive path is only prefixed: C:\a becomes \\?\C:\a.
    return full.starts_with(LR"(\\)") ? LR"(\\?\UNC)" + full.substr(1) : LR"(\\?\)" + full;
}

Error system_error(DWORD code) {
    wchar_t buffer[1024];
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, buffer, ARRAYSIZE(buffer), nullptr);
    const std::string message = length > 0 ? to_utf8({buffer, length}) : "Unknown error";
    // System messages end in a line break, which trim takes off before the code is added.
    return {fmt::format("{} (os error {})", trim(message), code)};
}

Error last_error() {
    return system_error(GetLastError());
}

std::int64_t to_unix_millis(FILETIME time) {
    constexpr std::uint64_t TICKS_PER_MILLI = 10'000;
    constexpr std::int64_t MILLIS_FROM_1601_TO_1970 = 11'644'473'600'000;
    // A FILETIME counts steps of 100 nanoseconds from 1601. The start of 1970 is
    // 116,444,736,000,000,000 steps, which is 11,644,473,600,000 milliseconds and so gives 0;
    // earlier times come out negative.
    const std::uint64_t ticks = std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
    return static_cast<std::int64_t>(ticks / TICKS_PER_MILLI) - MILLIS_FROM_1601_TO_1970;
}

ComScope::ComScope()
    : initialised_(
          SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}

ComScope::~ComScope() {
    // A thread that already had COM in the same mode counts as success and still needs its
    // matching call. After a failure, this call would undo someone else's initialisation.
    if (initialised_) CoUninitialize();
}

}  // namespace kestil::platform
