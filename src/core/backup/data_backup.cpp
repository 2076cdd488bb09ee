/*
 * Packs the data folder's files into a dated archive when one is due, then removes the oldest
 * archives beyond the number to keep. The files are collected first, because both the decision and
 * the packing work from that list. DataFiles also gathers the read errors along the way, and they
 * end up below the result line. The date in an archive's name decides which files count as backups
 * and in what order, while the age of the newest comes from its modification time.
 */
#include "core/backup/data_backup.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"
#include "core/backup/backup.h"
#include "core/backup/folder_walk.h"
#include "core/backup/zip_writer.h"
#include "platform/clock.h"

namespace kestil {
namespace {

// Writing and recognising names share these parts, and data_backup_date spells out the stamp's
// shape once more, so a change to the pattern must be made there too.
constexpr std::string_view NAME_START = "Kestil-data-";
constexpr std::string_view NAME_END = ".zip";
constexpr std::string_view STAMP_PATTERN = "%Y%m%d-%H%M%S";
constexpr std::uint64_t LARGEST_DATA_FILE = 50 << 20;
// Serves both as the least age of the newest backup before another is due and as the limit for a
// date that lies ahead.
constexpr std::int64_t SHORTEST_INTERVAL_MILLIS = SECONDS_PER_DAY * 1000;

struct DataFiles {
    struct File {
        Path path;
        std::string name;
        std::int64_t modified_millis;
    };

    std::vector<File> files;
    // One line for each thing that could not be read, each after a line feed.
    std::string errors;

    void report(const Path& path, std::string_view error) {
        errors += '\n' + file_error_line(path, error);
    }
};

// What plugins' build tools leave behind.
bool is_build_folder(std::string_view name) {
    return name == "target" || name == "node_modules" || name == "__pycache__" || name == ".git";
}

// The name is compared in lower case. A file left out here gets no error line; one of exactly 50
// << 20 bytes is still kept.
bool is_worth_keeping(const WalkEntry& file) {
    const std::string name = to_lower(file.path.file_name());
    return name != "kestil-desk.log" && !name.ends_with(".tmp") &&
           file.info.size <= LARGEST_DATA_FILE;
}

std::vector<WalkEntry> data_folder_entries(const WalkEntry& folder, DataFiles& data) {
    const auto listing = platform::list_folder(
        folder.path, [&](const Path& entry, std::string_view error) { data.report(entry, error); });
    // A folder that can't be listed costs only its own contents: the error is noted and the walk
    // goes on with its siblings.
    if (!listing) {
        data.report(folder.path, listing.error());
        return {};
    }
    // The top folder's name is empty, so its files are stored as "a.ini" and not "/a.ini"; those
    // in "plugins" become "plugins/a.ini".
    const std::string prefix = folder.name.empty() ? "" : folder.name + "/";
    std::vector<WalkEntry> inside;
    inside.reserve(listing->size());
    for (const auto& [name, info] : *listing)
        inside.push_back({folder.path / name, prefix + utf8_lossy(name), info});
    return inside;
}

void collect_data_files(const DataBackupRequest& request, DataFiles& data) {
    bool is_top = true;
    const auto visit = [&](const WalkEntry& entry) {
        // The walk visits the data folder first, and only that visit sees true. It is therefore
        // entered whatever its name, even when it is the parent of the backup folder, which the
        // tests below would refuse.
        const bool top = std::exchange(is_top, false);
        if (entry.info.kind == platform::FileKind::Folder) {
            // When the data folder is the working folder, the archives lie inside it.
            return top || (!is_build_folder(entry.path.file_name()) &&
                           !is_same_folder(entry.path, request.backup_folder.parent()) &&
                           !is_same_folder(entry.path, request.backup_folder));
        }
        // A link is neither a folder nor a file here, so it is neither packed nor followed.
        if (entry.info.kind == platform::FileKind::File && is_worth_keeping(entry))
            data.files.push_back({entry.path, entry.name, entry.info.modified_millis});
        return false;
    };
    walk_depth_first({request.data_folder, "", {.kind = platform::FileKind::Folder}}, visit,
                     [&](const WalkEntry& folder) { return data_folder_entries(folder, data); });
}

// Only this exact form counts, so that a file such as Kestil-data-keep.zip is neither the newest
// nor pruned.
std::optional<DateTime> data_backup_date(std::string_view name) {
    constexpr std::string_view STAMP_SHAPE = "dddddddd-dddddd";
    // The length is 12 + 15 + 4 = 31. Checking it first keeps the start and end from overlapping
    // and makes the cut below exactly as long as the shape.
    if (name.size() != NAME_START.size() + STAMP_SHAPE.size() + NAME_END.size() ||
        !name.starts_with(NAME_START) || !name.ends_with(NAME_END)) {
        return std::nullopt;
    }
    const std::string_view stamp = name.substr(NAME_START.size(), STAMP_SHAPE.size());
    for (std::size_t i = 0; i < stamp.size(); ++i) {
        const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
        if (STAMP_SHAPE[i] == 'd' ? !digit : stamp[i] != STAMP_SHAPE[i]) return std::nullopt;
    }
    return parse_time(stamp, STAMP_PATTERN);
}

// A backup dated more than a day ahead was made while the clock ran ahead. Were it the newest, no
// backup would be due until the clock caught up with it, so it is passed over, and `answer` says
// so.
bool is_due(const DataBackupRequest& request, const DataFiles& data, DataBackupAnswer& answer) {
    if (data.files.empty()) return false;
    std::vector<Path> backups = list_data_backups(request.backup_folder);
    // Goes from the newest name backwards and stops at the first that is not too far ahead. What
    // remains at the back is the backup to measure against.
    for (; !backups.empty(); backups.pop_back()) {
        const std::string name = backups.back().file_name();
        const std::optional<DateTime> date = data_backup_date(name);
        const std::optional<std::int64_t> at = date ? platform::from_local(*date) : std::nullopt;
        // The local date gives seconds, hence the factor. A backup dated 25 hours ahead gives
        // 90,000,000 against 86,400,000 and is passed over; one 23 hours ahead ends the loop, as
        // does a date without a matching time.
        if (!at || *at * 1000 - request.unix_millis <= SHORTEST_INTERVAL_MILLIS) break;
        // Only the first one passed over, which has the latest date, is named.
        if (answer.ahead_name.empty()) {
            answer.ahead_name = name;
            answer.ahead_line =
                fmt::format("Data backup: the newest backup is dated {}, later than now",
                            format_time(*date, "%Y-%m-%d %H:%M:%S"));
        }
    }
    if (backups.empty()) return true;
    const Result<platform::FileInfo> info = platform::file_info(backups.back());
    if (!info) return true;
    const std::int64_t newest = info->modified_millis;
    const auto changed = [&](const DataFiles::File& file) { return file.modified_millis > newest; };
    // Both must hold: a full day has gone by, and some collected file was modified after the
    // archive. Deleting a file does not make a backup due by itself.
    return request.unix_millis - newest >= SHORTEST_INTERVAL_MILLIS &&
           std::any_of(data.files.begin(), data.files.end(), changed);
}

// Windows opens a file of which another program has locked a part, and refuses only the reading.
// Once its entry had begun, that would spoil the whole archive.
Result<platform::File> open_readable(const Path& path) {
    Result<platform::File> file = platform::File::open(path, platform::OpenMode::Read);
    if (!file) return file;
    if (const auto bytes = file->read_to_end(); !bytes) return Error{bytes.error()};
    // The trial read leaves the position at the end, so without this the entry would be packed
    // from there.
    if (const auto rewound = file->seek(0); !rewound) return Error{rewound.error()};
    return file;
}

// Counts in `stored` the files that could be read.
Result<void> pack(ZipWriter& zip, DataFiles& data, std::size_t& stored) {
    for (const DataFiles::File& entry : data.files) {
        Result<platform::File> file = open_readable(entry.path);
        // A failed open is carried over as the error of `info`, so one check covers both steps.
        const Result<platform::FileInfo> info = file ? file->info() : Error{file.error()};
        if (!info) {
            data.report(entry.path, info.error());
            continue;
        }
        Result<void> added =
            zip.add_file(entry.name, {*file, entry.path, *info}, [](std::uint64_t) {});
        // Unlike an unreadable file, which is skipped with a line in the report, a failure while
        // adding ends the whole archive.
        if (!added) return added;
        ++stored;
    }
    // An empty archive must not push a good one out.
    if (stored == 0) return Error{"no file could be read"};
    return {};
}

// Gives how many went. The new archive stays whatever place its name gives it.
std::size_t prune(const DataBackupRequest& request, const Path& newest) {
    std::vector<Path> others = list_data_backups(request.backup_folder);
    std::erase(others, newest);
    // The list is oldest first, so shortening it keeps the ones to delete. With keep 3 and five
    // others, 5 - min(5, 2) leaves the three oldest; two others and the new archive remain. The
    // min keeps the subtraction from going below zero when there are few.
    others.resize(others.size() -
                  std::min<std::size_t>(others.size(), std::max(request.keep, 1U) - 1));
    // The predicate does the deleting, and a file that could not be removed is not counted.
    return static_cast<std::size_t>(std::count_if(
        others.begin(), others.end(),
        [](const Path& old) { return static_cast<bool>(platform::remove_file(old)); }));
}

Result<std::string> write_data_backup(const DataBackupRequest& request, DataFiles& data) {
    // A forced run does not go through is_due, so the empty case has to be caught here as well.
    if (data.files.empty()) return Error{"nothing to back up yet"};
    if (const auto created = platform::create_folders(request.backup_folder); !created) {
        return Error{fmt::format("{}: {}", request.backup_folder, created.error())};
    }
    remove_stale_parts(request.backup_folder, request.unix_millis);
    const DateTime now = platform::to_local(request.unix_millis / 1000).value_or(DateTime{});
    const Path archive =
        request.backup_folder /
        fmt::format("{}{}{}", NAME_START, format_time(now, STAMP_PATTERN), NAME_END);
    std::size_t stored = 0;
    const Result<std::uint64_t> size =
        write_archive(archive, "", [&](ZipWriter& zip) { return pack(zip, data, stored); });
    if (!size) return Error{size.error()};

    // The size is rounded up to whole KB: 2048 bytes show as 2, 2049 as 3.
    std::string text =
        fmt::format("Data backup: {} ({} files, {} KB)", archive, stored, (*size + 1023) / 1024);
    // Pruning comes only after the archive has been written, so a failed run removes no older
    // backup.
    if (const std::size_t removed = prune(request, archive))
        text += fmt::format(", removed {} old", removed);
    return text + data.errors;
}

}  // namespace

Path data_backup_folder() {
    return backups_dir() / "Kestil Data";
}

DataBackupAnswer data_backup_job(const DataBackupRequest& request) {
    DataFiles data;
    collect_data_files(request, data);
    DataBackupAnswer answer;
    // Returns a blank answer and not `answer`, so a backup dated ahead is mentioned only when a
    // new one is attempted. Read errors from collecting are dropped here too.
    if (!request.force && !is_due(request, data, answer)) return {};
    const Result<std::string> written = write_data_backup(request, data);
    answer.text = written ? *written
                          : "Data backup failed: " + written.error() +
                                (data.files.empty() ? "" : data.errors);
    return answer;
}

std::vector<Path> list_data_backups(const Path& folder) {
    std::vector<Path> backups;
    if (const auto listing = platform::list_folder(folder)) {
        for (const auto& [name, info] : *listing) {
            if (data_backup_date(name)) backups.push_back(folder / name);
        }
    }
    // The paths differ only in their stamps, whose fixed-width digits run from year to second, so
    // sorting by name sorts by date. is_due and prune rely on this order.
    std::sort(backups.begin(), backups.end());
    return backups;
}

// Gives the file's modification time, not the date in its name, and nothing when that can't be
// read.
std::optional<std::int64_t> newest_data_backup_time(const Path& folder) {
    const std::vector<Path> backups = list_data_backups(folder);
    if (backups.empty()) return std::nullopt;
    const Result<platform::FileInfo> info = platform::file_info(backups.back());
    return info ? std::optional(info->modified_millis) : std::nullopt;
}

}  // namespace kestil
