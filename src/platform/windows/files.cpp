/*
 * Implements files and folders on Win32: open files, whole-path operations and folder listings.
 * Paths pass through `native_path` before a system call, and failures come back as the system's
 * last error, so that must be read before another call can change it. `own_file_info` describes a
 * link itself and `file_info` what it leads to; both, like the listing, build their answer in
 * `to_file_info`.
 */
#include "platform/files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/windows/win32.h"

namespace kestil::platform {
namespace {

// ReadFile and WriteFile count in a DWORD, so a size is capped before it is narrowed. `write`
// loops over the pieces, while `read` may return less than was asked for.
constexpr std::size_t LARGEST_TRANSFER = 16 * 1024 * 1024;

Result<void> checked(BOOL succeeded) {
    if (!succeeded) return last_error();
    return {};
}

// Lets others read, write, rename and delete a file while we have it open.
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

OwnedHandle open_handle(const std::wstring& path, DWORD access, DWORD disposition, DWORD flags,
                        DWORD sharing = SHARE_ALL) {
    return OwnedHandle(
        CreateFileW(path.c_str(), access, sharing, nullptr, disposition, flags, nullptr));
}

// Windows has three records that name these fields alike.
template <typename Record>
FileInfo to_file_info(const Record& record, DWORD reparse_tag = 0) {
    const DWORD attributes = record.dwFileAttributes;
    // A link to a folder has the folder attribute too, so the link test has to come after this one
    // and override it.
    FileKind kind = attributes & FILE_ATTRIBUTE_DIRECTORY ? FileKind::Folder : FileKind::File;
    // Other reparse points, such as a cloud drive's files and folders, are what they seem.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(reparse_tag)) {
        kind = FileKind::Link;
    }
    // The high half is widened before the shift, or it would be lost: high 1 and low 5 give
    // 4294967301.
    return {kind, std::uint64_t{record.nFileSizeHigh} << 32 | record.nFileSizeLow,
            to_unix_millis(record.ftLastWriteTime), (attributes & FILE_ATTRIBUTE_HIDDEN) != 0};
}

// Passes no reparse tag, so the answer is a file or a folder, never a link.
Result<FileInfo> handle_info(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION record;
    if (!GetFileInformationByHandle(handle, &record)) return last_error();
    return to_file_info(record);
}

// Unlike MoveFileEx this replaces a file that is open, as kestil.json is while it is backed up.
// Older systems and some file systems lack it.
bool rename_over_open_file(const std::wstring& from, const std::wstring& to) {
    constexpr auto FILE_RENAME_INFO_EX = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    constexpr DWORD REPLACE_WITH_POSIX_SEMANTICS = 0x1 | 0x2;

    // Renaming needs the DELETE right. The flag opens a link itself, so that it is the link that
    // gets the new name and not its target.
    const OwnedHandle file = open_handle(from, DELETE, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT);
    if (!file) return false;

    // In bytes and without a terminator: a target of 10 characters gives 20.
    const auto name_size = static_cast<DWORD>(to.size() * sizeof(wchar_t));
    // Zero-filled, which leaves the root folder null, so the name has to be a full path. The
    // struct's own one-character name field leaves room for a terminator.
    std::vector<char> request(sizeof(FILE_RENAME_INFO) + name_size);
    const auto put = [&](std::size_t offset, const void* field, std::size_t size) {
        std::memcpy(request.data() + offset, field, size);
    };
    put(0, &REPLACE_WITH_POSIX_SEMANTICS, sizeof(DWORD));
    put(offsetof(FILE_RENAME_INFO, FileNameLength), &name_size, sizeof name_size);
    put(offsetof(FILE_RENAME_INFO, FileName), to.data(), name_size);
    return SetFileInformationByHandle(file.get(), FILE_RENAME_INFO_EX, request.data(),
                                      static_cast<DWORD>(request.size()));
}

}  // namespace

Result<File> File::open(const Path& path, OpenMode mode) {
    // With the right to append but not to write data, the system puts each write at the end of the
    // file, wherever the position is.
    const DWORD access = mode == OpenMode::Read     ? GENERIC_READ
                         : mode == OpenMode::Append ? FILE_GENERIC_WRITE & ~FILE_WRITE_DATA
                                                    : GENERIC_WRITE;
    // CREATE_ALWAYS would refuse to replace a hidden file.
    const DWORD disposition = mode == OpenMode::Read        ? OPEN_EXISTING
                              : mode == OpenMode::CreateNew ? CREATE_NEW
                                                            : OPEN_ALWAYS;
    const std::wstring native = native_path(path);
    // Exclusive shuts out other writers only; others may still read, rename or delete the file.
    const DWORD sharing = mode == OpenMode::Exclusive ? SHARE_ALL & ~FILE_SHARE_WRITE : SHARE_ALL;
    // With OPEN_ALWAYS, a successful call also sets the last error, to tell whether the file was
    // there before. No other system call may come between this and the test below.
    OwnedHandle handle = open_handle(native, access, disposition, FILE_ATTRIBUTE_NORMAL, sharing);
    if (!handle) return last_error();
    // A file just made is empty, and on a full disk Wine refuses even to cut it to nothing, which
    // would leave it there.
    const bool made = GetLastError() != ERROR_ALREADY_EXISTS;
    const bool emptied = mode == OpenMode::Replace || mode == OpenMode::Exclusive;
    // Cuts at the current position, which is 0 on a handle just opened.
    if (emptied && !made && !SetEndOfFile(handle.get())) return last_error();
    return File(to_native(std::move(handle)));
}

Result<std::size_t> File::read(void* buffer, std::size_t size) {
    const auto wanted = static_cast<DWORD>(std::min(size, LARGEST_TRANSFER));
    DWORD count = 0;
    // A pipe's writer can send an empty piece, which is not yet the end.
    do {
        // In a do-while loop, `continue` goes to the condition, so a successful read that brought
        // bytes ends the loop there.
        if (ReadFile(to_handle(native_), buffer, wanted, &count, nullptr)) continue;
        // The writer has closed its end. That counts as the end of the data, with a count of 0,
        // and not as an error.
        if (GetLastError() == ERROR_BROKEN_PIPE) break;
        return last_error();
    } while (count == 0 && wanted > 0 && GetFileType(to_handle(native_)) == FILE_TYPE_PIPE);
    return std::size_t{count};
}

Result<void> File::write(std::string_view bytes) {
    // Empty input writes nothing and succeeds. After a failure, the pieces already written stay in
    // the file.
    while (!bytes.empty()) {
        const auto size = static_cast<DWORD>(std::min(bytes.size(), LARGEST_TRANSFER));
        DWORD count = 0;
        if (!WriteFile(to_handle(native_), bytes.data(), size, &count, nullptr))
            return last_error();
        bytes.remove_prefix(count);
    }
    return {};
}

Result<std::uint64_t> File::seek(std::int64_t offset, SeekFrom from) {
    const DWORD origin = from == SeekFrom::Start ? FILE_BEGIN
                         : from == SeekFrom::End ? FILE_END
                                                 : FILE_CURRENT;
    LARGE_INTEGER position;
    position.QuadPart = offset;
    // `position` goes in as the distance and comes back as the new place from the start, so an
    // offset of 0 from the current position just tells where we are.
    if (!SetFilePointerEx(to_handle(native_), position, &position, origin)) return last_error();
    return static_cast<std::uint64_t>(position.QuadPart);
}

// Cuts or extends the file to the current position, so seek first.
Result<void> File::truncate() {
    return checked(SetEndOfFile(to_handle(native_)));
}

Result<void> File::flush() {
    return checked(FlushFileBuffers(to_handle(native_)));
}

Result<FileInfo> File::info() const {
    return handle_info(to_handle(native_));
}

void File::close() {
    // Marked closed as the handle is taken out, so a second call does nothing.
    if (is_open()) CloseHandle(to_handle(std::exchange(native_, CLOSED)));
}

Result<void> create_new_folder(const Path& folder) {
    return checked(CreateDirectoryW(native_path(folder).c_str(), nullptr));
}

Result<void> copy_file(const Path& from, const Path& to) {
    // FALSE lets the copy replace an existing target.
    return checked(CopyFileW(native_path(from).c_str(), native_path(to).c_str(), FALSE));
}

Result<void> rename_over(const Path& from, const Path& to) {
    const std::wstring source = native_path(from);
    const std::wstring target = native_path(to);
    // Without the flag that allows copying, a move to another volume fails.
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return {};
    // Kept because the second attempt changes the last error; the caller is told why the first one
    // failed.
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED && rename_over_open_file(source, target)) return {};
    return system_error(error);
}

Result<void> remove_file(const Path& path) {
    // To Windows, a link to a folder is a folder.
    const auto own = own_file_info(path);
    // Removes the link and leaves the folder behind it alone. A link to a file fails here and goes
    // on to DeleteFileW.
    if (own && own->kind == FileKind::Link && remove_empty_folder(path)) return {};
    return checked(DeleteFileW(native_path(path).c_str()));
}

Result<void> remove_empty_folder(const Path& folder) {
    return checked(RemoveDirectoryW(native_path(folder).c_str()));
}

Result<FileInfo> own_file_info(const Path& path) {
    const std::wstring native = native_path(path);
    // One query by name is enough for ordinary entries. Only a reparse point has to be opened,
    // since this record does not hold its tag.
    WIN32_FILE_ATTRIBUTE_DATA record;
    if (!GetFileAttributesExW(native.c_str(), GetFileExInfoStandard, &record)) return last_error();
    if (!(record.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) return to_file_info(record);

    const OwnedHandle handle =
        open_handle(native, FILE_READ_ATTRIBUTES, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT);
    FILE_ATTRIBUTE_TAG_INFO tag;
    if (!handle ||
        !GetFileInformationByHandleEx(handle.get(), FileAttributeTagInfo, &tag, sizeof tag)) {
        return last_error();
    }
    return to_file_info(record, tag.ReparseTag);
}

Result<FileInfo> file_info(const Path& path) {
    auto own = own_file_info(path);
    // Only a link needs the second look. If its target is gone, the open below fails and the
    // caller gets that error, though the link itself exists.
    if (!own || own->kind != FileKind::Link) return own;
    const std::wstring native = native_path(path);
    const OwnedHandle target =
        open_handle(native, FILE_READ_ATTRIBUTES, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS);
    if (!target) return last_error();
    return handle_info(target.get());
}

bool is_missing(const Path& path) {
    const std::wstring native = native_path(path);
    if (GetFileAttributesW(native.c_str()) != INVALID_FILE_ATTRIBUTES) return false;
    // Any other failure, such as denied access, gives false: the path may well exist.
    return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND;
}

Path absolute_path(const Path& path) {
    const std::wstring full = full_path(path);
    return full.empty() ? path : Path(to_utf8(full));
}

namespace {

// The listing carries each entry's attributes. What can fail is its name, when it could not bring
// us back to the entry: another system, or a program through a "\\?\" path, may have made one that
// is not valid UTF-16, ends in a dot or a blank (which Windows drops, and so opens another file or
// none), or holds a character that Windows takes for a wildcard, a stream or a separator.
std::optional<DWORD> unusable_name(std::wstring_view name) {
    // Without an output buffer this only measures. The flag makes half a surrogate pair fail,
    // where it would otherwise be replaced silently.
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name.data(),
                            static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr) == 0) {
        return ERROR_NO_UNICODE_TRANSLATION;
    }
    const bool reserved = std::ranges::any_of(name, [](wchar_t character) {
        return character < L' ' ||
               std::wstring_view(L"<>:\"/\\|?*").find(character) != std::wstring_view::npos;
    });
    if (reserved || name.back() == L'.' || name.back() == L' ') return ERROR_INVALID_NAME;
    return std::nullopt;
}

}  // namespace

Result<std::vector<FolderEntry>> list_folder(const Path& folder,
                                             const UnreadableEntry& on_unreadable) {
    if (folder.empty()) return system_error(ERROR_PATH_NOT_FOUND);
    const std::wstring pattern = native_path(folder / "*");
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                         FIND_FIRST_EX_LARGE_FETCH);
    std::vector<FolderEntry> entries;
    if (search == INVALID_HANDLE_VALUE) {
        // An empty drive has not even "." to find.
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND && is_folder(folder)) return entries;
        return system_error(error);
    }
    // Closes the search on every way out. The last error below is read before this runs.
    const std::unique_ptr<void, decltype(&FindClose)> closer(search, FindClose);
    do {
        const std::wstring_view name = found.cFileName;
        // `continue` still fetches the next entry, as the loop's condition does that.
        if (name == L"." || name == L"..") continue;
        if (const std::optional<DWORD> error = unusable_name(name)) {
            // One bad name does not fail the listing: the entry is left out, and reported if the
            // caller gave a callback.
            if (on_unreadable) on_unreadable(folder / to_utf8(name), system_error(*error).text);
            continue;
        }
        // This field holds the reparse tag only when the attribute says so, which `to_file_info`
        // checks first.
        entries.push_back({to_utf8(name), to_file_info(found, found.dwReserved0)});
    } while (FindNextFileW(search, &found));
    // The loop also ends when a fetch fails. The entries gathered so far are then dropped, so that
    // a partial listing is not taken for a whole one.
    if (GetLastError() != ERROR_NO_MORE_FILES) return last_error();
    return entries;
}

}  // namespace kestil::platform
