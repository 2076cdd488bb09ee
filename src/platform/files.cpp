#include "platform/files.h"

#include <algorithm>

namespace kestil::platform {
namespace {

Result<void> open_and_write(const Path& path, OpenMode mode, std::string_view bytes) {
    auto file = File::open(path, mode);
    if (!file) return Error{file.error()};
    return file->write(bytes);
}

Result<void> write_to_disk(const Path& path, std::string_view bytes) {
    auto file = File::open(path, OpenMode::Replace);
    if (!file) return Error{file.error()};
    if (auto written = file->write(bytes); !written) return written;
    return file->flush();
}

bool has_kind(const Path& path, FileKind kind) {
    const auto info = file_info(path);
    return info && info->kind == kind;
}

}  // namespace

Result<std::string> File::read_to_end() {
    constexpr std::size_t FIRST_BUFFER_SIZE = 16 * 1024;
    std::string bytes;
    for (std::size_t filled = 0;;) {
        if (filled == bytes.size()) bytes.resize(std::max(FIRST_BUFFER_SIZE, filled * 2));
        const auto count = read(bytes.data() + filled, bytes.size() - filled);
        if (!count) return Error{count.error()};
        if (*count == 0) {
            bytes.resize(filled);
            return bytes;
        }
        filled += *count;
    }
}

Result<std::string> read_file(const Path& path) {
    auto file = File::open(path, OpenMode::Read);
    if (!file) return Error{file.error()};
    return file->read_to_end();
}

Result<void> write_file(const Path& path, std::string_view bytes) {
    return open_and_write(path, OpenMode::Replace, bytes);
}

Result<void> append_file(const Path& path, std::string_view bytes) {
    return open_and_write(path, OpenMode::Append, bytes);
}

Result<File> create_new_file(const Path& path) {
    return File::open(path, OpenMode::CreateNew);
}

Result<void> write_file_whole(const Path& path, std::string_view bytes) {
    return write_file_whole(path, bytes, Path(path.text() + ".tmp"));
}

Result<void> write_file_whole(const Path& path, std::string_view bytes, const Path& temporary) {
    if (auto written = write_to_disk(temporary, bytes); !written) return written;
    return rename_over(temporary, path);
}

Result<void> create_folders(const Path& folder) {
    if (folder.empty() || is_folder(folder)) return {};
    if (auto above = create_folders(folder.parent()); !above) return above;
    auto created = create_new_folder(folder);
    // Another thread may have been quicker.
    if (!created && is_folder(folder)) return {};
    return created;
}

bool exists(const Path& path) {
    return static_cast<bool>(file_info(path));
}

bool is_file(const Path& path) {
    return has_kind(path, FileKind::File);
}

bool is_folder(const Path& path) {
    return has_kind(path, FileKind::Folder);
}

}  // namespace kestil::platform
