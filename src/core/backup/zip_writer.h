// ZIP archives with UTF-8 names and, where needed, Zip64. Memory does not grow with a file's size.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/files.h"

namespace kestil {

class ZipWriter {
public:
    // Writes from the file's present position. After any failure the archive is of no use.
    explicit ZipWriter(platform::File& output);
    ~ZipWriter();

    // `name` ends with a slash.
    Result<void> add_folder(const std::string& name);

    struct Source {
        platform::File& file;
        const Path& path;  // for the text of an error
        platform::FileInfo info;
    };
    // `on_progress` is told how many bytes have been packed so far.
    Result<void> add_file(const std::string& name, const Source& source,
                          const std::function<void(std::uint64_t)>& on_progress);

    Result<void> finish(const std::string& comment);

private:
    class Archive;
    std::unique_ptr<Archive> archive_;
};

// Has `fill` write "<path>.part", which then replaces `path` in one step, so that whatever happens
// an older archive stays whole until the new one is. Gives the archive's size.
Result<std::uint64_t> write_archive(const Path& path, const std::string& comment,
                                    const std::function<Result<void>(ZipWriter&)>& fill);

Path part_path(const Path& archive);

// Removes the ".part" files in `folder` last written before `before_millis` that no run holds.
void remove_parts_from_before(const Path& folder, std::int64_t before_millis);
// Those older than a day.
void remove_stale_parts(const Path& folder, std::int64_t unix_millis);

}  // namespace kestil
