#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/linux/posix.h"

namespace kestil::platform {
namespace {

// A NUL inside would cut the path short and so name something else. The empty path names nothing.
const char* c_path(const Path& path) {
    return path.text().find('\0') == std::string::npos ? path.text().c_str() : "";
}

int descriptor(const File& file) {
    return static_cast<int>(file.native());
}

Result<void> checked(int status) {
    if (status != 0) return last_error();
    return {};
}

int open_flags(OpenMode mode) {
    switch (mode) {
        case OpenMode::Read: break;
        case OpenMode::Replace: return O_WRONLY | O_CREAT | O_TRUNC;
        case OpenMode::Append: return O_WRONLY | O_CREAT | O_APPEND;
        case OpenMode::CreateNew: return O_WRONLY | O_CREAT | O_EXCL;
        case OpenMode::Exclusive: return O_WRONLY | O_CREAT;
    }
    return O_RDONLY;
}

FileKind kind_of(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::File;
    if (S_ISDIR(mode)) return FileKind::Folder;
    return S_ISLNK(mode) ? FileKind::Link : FileKind::Other;
}

Result<FileInfo> info_at(int folder, const Path& path, int flags) {
    struct stat status;
    if (fstatat(folder, c_path(path), &status, flags) != 0) return last_error();
    return FileInfo{kind_of(status.st_mode), static_cast<std::uint64_t>(status.st_size),
                    status.st_mtim.tv_sec * 1000 + status.st_mtim.tv_nsec / 1'000'000,
                    path.file_name().starts_with('.')};
}

}  // namespace

Result<File> File::open(const Path& path, OpenMode mode) {
    const int opened =
        retrying([&] { return ::open(c_path(path), open_flags(mode) | O_CLOEXEC, 0666); });
    if (opened < 0) return last_error();
    File file(opened);
    if (mode != OpenMode::Exclusive) return file;

    // Its last holder may have renamed it between our opening and our locking it.
    struct stat ours;
    struct stat named;
    if (flock(opened, LOCK_EX | LOCK_NB) != 0 || fstat(opened, &ours) != 0 ||
        stat(c_path(path), &named) != 0) {
        return last_error();
    }
    if (ours.st_ino != named.st_ino) return system_error(EBUSY);
    if (ftruncate(opened, 0) != 0) return last_error();
    return file;
}

Result<std::size_t> File::read(void* buffer, std::size_t size) {
    const ssize_t count = retrying([&] { return ::read(descriptor(*this), buffer, size); });
    if (count < 0) return last_error();
    return static_cast<std::size_t>(count);
}

Result<void> File::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count =
            retrying([&] { return ::write(descriptor(*this), bytes.data(), bytes.size()); });
        if (count < 0) return last_error();
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return {};
}

Result<std::uint64_t> File::seek(std::int64_t offset, SeekFrom from) {
    const int origin = from == SeekFrom::Start ? SEEK_SET
                       : from == SeekFrom::End ? SEEK_END
                                               : SEEK_CUR;
    const off_t position = lseek(descriptor(*this), offset, origin);
    if (position < 0) return last_error();
    return static_cast<std::uint64_t>(position);
}

Result<void> File::truncate() {
    return checked(ftruncate(descriptor(*this), lseek(descriptor(*this), 0, SEEK_CUR)));
}

Result<void> File::flush() {
    return checked(fsync(descriptor(*this)));
}

Result<FileInfo> File::info() const {
    return info_at(descriptor(*this), {}, AT_EMPTY_PATH);
}

void File::close() {
    if (is_open()) ::close(descriptor(*this));
    native_ = CLOSED;
}

Result<void> create_new_folder(const Path& folder) {
    return checked(mkdir(c_path(folder), 0777));
}

Result<void> copy_file(const Path& from, const Path& to) {
    std::error_code error;
    std::filesystem::copy_file(c_path(from), c_path(to),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) return system_error(error.value());
    return {};
}

Result<void> rename_over(const Path& from, const Path& to) {
    return checked(std::rename(c_path(from), c_path(to)));
}

Result<void> remove_file(const Path& path) {
    return checked(unlink(c_path(path)));
}

Result<void> remove_empty_folder(const Path& folder) {
    return checked(rmdir(c_path(folder)));
}

Result<FileInfo> file_info(const Path& path) {
    return info_at(AT_FDCWD, path, 0);
}

Result<FileInfo> own_file_info(const Path& path) {
    return info_at(AT_FDCWD, path, AT_SYMLINK_NOFOLLOW);
}

bool is_missing(const Path& path) {
    struct stat status;
    return lstat(c_path(path), &status) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

Path absolute_path(const Path& path) {
    if (path.is_absolute()) return path;
    std::error_code failed;
    const std::filesystem::path folder = std::filesystem::current_path(failed);
    return failed ? path : Path(folder.string()) / path;
}

Result<std::vector<FolderEntry>> list_folder(const Path& folder,
                                             const UnreadableEntry& on_unreadable) {
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(c_path(folder)), closedir);
    if (!listing) return last_error();
    std::vector<FolderEntry> entries;
    for (const dirent* entry; errno = 0, (entry = readdir(listing.get())) != nullptr;) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (const auto info = info_at(dirfd(listing.get()), Path(name), AT_SYMLINK_NOFOLLOW)) {
            entries.push_back({std::string(name), *info});
        } else if (on_unreadable) {
            on_unreadable(folder / name, info.error());
        }
    }
    if (errno != 0) return last_error();
    return entries;
}

}  // namespace kestil::platform
