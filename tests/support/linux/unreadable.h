// What a test cannot read, even when it runs as root.
#pragma once

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <string_view>

#include "platform/files.h"

namespace kestil {

// While it lives, this thread can read only what permissions let it: root can read anything.
class WithoutOverride {
public:
    WithoutOverride() {
        syscall(SYS_capget, &header_, saved_.data());
        std::array<__user_cap_data_struct, 2> reduced = saved_;
        reduced[0].effective &= ~(1U << CAP_DAC_OVERRIDE | 1U << CAP_DAC_READ_SEARCH);
        syscall(SYS_capset, &header_, reduced.data());
    }
    WithoutOverride(const WithoutOverride&) = delete;
    WithoutOverride& operator=(const WithoutOverride&) = delete;
    ~WithoutOverride() { syscall(SYS_capset, &header_, saved_.data()); }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    std::array<__user_cap_data_struct, 2> saved_{};
};

// An entry of `folder` that this thread sees while it lists the folder, but cannot read.
class UnreadableEntry {
public:
    explicit UnreadableEntry(const Path& folder) : folder_(folder), path_(folder / "unreadable") {
        std::ignore = platform::write_file(path_, "");
        chmod(folder.text().c_str(), S_IRUSR | S_IWUSR);
    }
    UnreadableEntry(const UnreadableEntry&) = delete;
    UnreadableEntry& operator=(const UnreadableEntry&) = delete;
    ~UnreadableEntry() { chmod(folder_.text().c_str(), S_IRWXU); }

    const Path& path() const { return path_; }

private:
    Path folder_;
    Path path_;
    WithoutOverride without_override_;
};

// A file that this thread cannot open.
class UnreadableFile {
public:
    explicit UnreadableFile(const Path& file) : file_(file) { chmod(file.text().c_str(), 0); }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;
    ~UnreadableFile() { chmod(file_.text().c_str(), S_IRUSR | S_IWUSR); }

private:
    Path file_;
    WithoutOverride without_override_;
};

}  // namespace kestil
