// Files and folders, callable from any thread. An error's text is the system's message followed by
// " (os error N)". Paths may be longer than 260 characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "platform/path.h"

namespace kestil::platform {

enum class FileKind {
    File,
    Folder,
    Link,   // A symbolic link or a junction.
    Other,  // A device, pipe or socket.
};

struct FileInfo {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;
    std::int64_t modified_millis = 0;  // Unix time.
    bool hidden = false;
};

struct FolderEntry {
    std::string name;
    FileInfo info;  // The entry's own: links are not followed.
};

enum class OpenMode {
    Read,       // Leaves others free to write, rename and delete.
    Replace,    // Created, or emptied.
    Append,     // Created when missing.
    CreateNew,  // Fails when the name is taken.
    Exclusive,  // As Replace, but fails while it is open this way anywhere else. It can be renamed.
};

enum class SeekFrom { Start, Current, End };

// An open file or one end of a pipe, unbuffered. Child processes do not inherit it.
class File {
public:
    // A HANDLE or a file descriptor.
    using Native = std::intptr_t;

    File() = default;
    explicit File(Native owned) : native_(owned) {}
    File(File&& other) noexcept : native_(std::exchange(other.native_, CLOSED)) {}
    File& operator=(File other) noexcept {
        std::swap(native_, other.native_);
        return *this;
    }
    ~File() { close(); }

    static Result<File> open(const Path& path, OpenMode mode);

    bool is_open() const { return native_ != CLOSED; }
    Native native() const { return native_; }

    // Gives how many bytes came, which may be fewer than asked for; 0 only at the end.
    Result<std::size_t> read(void* buffer, std::size_t size);
    Result<std::string> read_to_end();

    // Writes all of the bytes.
    Result<void> write(std::string_view bytes);

    // Gives the new position, counted from the start.
    Result<std::uint64_t> seek(std::int64_t offset, SeekFrom from = SeekFrom::Start);

    // Cuts the file off at the current position.
    Result<void> truncate();

    // Returns once the disk has what was written.
    Result<void> flush();

    Result<FileInfo> info() const;
    void close();

private:
    static constexpr Native CLOSED = -1;
    Native native_ = CLOSED;
};

Result<std::string> read_file(const Path& path);

// None of the writing functions creates missing folders.
Result<void> write_file(const Path& path, std::string_view bytes);
Result<void> append_file(const Path& path, std::string_view bytes);
Result<File> create_new_file(const Path& path);

// Replaces `path` in one step, so that a crash leaves the old file or the new one. The bytes go
// through `temporary`, by default the path with ".tmp" added, which a failure may leave behind.
Result<void> write_file_whole(const Path& path, std::string_view bytes);
Result<void> write_file_whole(const Path& path, std::string_view bytes, const Path& temporary);

// One level only. Fails when the name is taken.
Result<void> create_new_folder(const Path& folder);

// With all missing levels. A folder that exists is a success.
Result<void> create_folders(const Path& folder);

// Both replace a file at `to`. Copying a file onto itself fails and leaves it whole.
Result<void> copy_file(const Path& from, const Path& to);
Result<void> rename_over(const Path& from, const Path& to);

// Of a link, the link itself is removed.
Result<void> remove_file(const Path& path);
Result<void> remove_empty_folder(const Path& folder);

// file_info follows links and so never gives FileKind::Link.
Result<FileInfo> file_info(const Path& path);
Result<FileInfo> own_file_info(const Path& path);

// These follow links, and are false when the attributes cannot be read.
bool exists(const Path& path);
bool is_file(const Path& path);
bool is_folder(const Path& path);

// The system says that there is no such file, as opposed to refusing to say.
bool is_missing(const Path& path);

// A relative path joined to the current folder, as the file calls would take it.
Path absolute_path(const Path& path);

using UnreadableEntry = std::function<void(const Path& entry, std::string_view error)>;

// In no particular order, without "." and "..". An entry that cannot be read is left out, and
// `on_unreadable` is told of it.
Result<std::vector<FolderEntry>> list_folder(const Path& folder,
                                             const UnreadableEntry& on_unreadable = {});

}  // namespace kestil::platform
