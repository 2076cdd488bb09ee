// <windows.h>, and what every use of it needs. Only for this folder and its tests.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

#include "base/result.h"
#include "platform/path.h"

namespace kestil::platform {

// Both turn what is ill-formed into U+FFFD.
std::wstring to_utf16(std::string_view utf8);
std::string to_utf8(std::wstring_view utf16);

// For calls that take a terminated text. A NUL inside would cut the text short and so name
// something else; it is replaced by a character that no file name can hold.
std::wstring to_c_text(std::string_view utf8);

// Absolute and with backslashes; empty when the path is not valid.
std::wstring full_path(const Path& path);

// For the file calls: as full_path, with the \\?\ prefix where the length needs it.
std::wstring native_path(const Path& path);

// The system's message, followed by " (os error N)".
Error system_error(DWORD code);
Error last_error();

std::int64_t to_unix_millis(FILETIME time);

// Calls `fill(buffer, capacity)` with ever larger buffers until the length it gives fits, which
// suits the calls that report a short buffer by giving its size or the size needed. Empty on
// failure.
template <typename Fill>
std::wstring fetch_text(Fill fill) {
    for (std::wstring text(MAX_PATH, L'\0');; text.resize(text.size() * 2)) {
        const DWORD length = fill(text.data(), static_cast<DWORD>(text.size()));
        if (length < text.size()) return text.substr(0, length);
    }
}

// Takes both of the ways in which Windows says "no handle".
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(HANDLE handle)
        : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.release()) {}
    OwnedHandle& operator=(OwnedHandle other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~OwnedHandle() {
        if (handle_) CloseHandle(handle_);
    }

    explicit operator bool() const { return handle_ != nullptr; }
    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, nullptr); }

private:
    HANDLE handle_ = nullptr;
};

// The portable headers keep handles as integers.
inline HANDLE to_handle(std::intptr_t native) {
    return reinterpret_cast<HANDLE>(native);
}

inline std::intptr_t to_native(OwnedHandle handle) {
    return reinterpret_cast<std::intptr_t>(handle.release());
}

// Keeps COM, which the shell's calls may use, ready on this thread.
class ComScope {
public:
    ComScope();
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
    ~ComScope();

private:
    bool initialised_;
};

}  // namespace kestil::platform
