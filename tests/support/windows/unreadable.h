// What a test cannot read.
#pragma once

#include <string>

#include "platform/files.h"
#include "platform/windows/win32.h"

namespace kestil {

// An entry of `folder` that a listing shows but whose name leads elsewhere: Windows drops a
// trailing dot, except in a "\\?\" path.
class UnreadableEntry {
public:
    explicit UnreadableEntry(const Path& folder)
        : path_(folder / "unreadable."),
          native_(LR"(\\?\)" + platform::full_path(folder) + L"\\unreadable.") {
        platform::OwnedHandle(CreateFileW(native_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    UnreadableEntry(const UnreadableEntry&) = delete;
    UnreadableEntry& operator=(const UnreadableEntry&) = delete;
    ~UnreadableEntry() { DeleteFileW(native_.c_str()); }

    const Path& path() const { return path_; }

private:
    Path path_;
    std::wstring native_;
};

// A file that no one else can open while it lives.
class UnreadableFile {
public:
    explicit UnreadableFile(const Path& file)
        : handle_(CreateFileW(platform::native_path(file).c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

private:
    platform::OwnedHandle handle_;
};

}  // namespace kestil
