/*
 * Packs the files and folders of a job into a zip archive and passes progress, log lines and the
 * outcome to another thread through a `BackupJobState`. `BackupRun` first collects the entries and
 * drops repeated names, and only then writes, so the total is known before the first file. A
 * source that cannot be opened is logged and left out, while an error from the zip writer ends the
 * run. The state's mutex guards what is shared, and the result is set last: its presence is what
 * tells `drain_backup_event_job` that the job is over.
 */
#include "core/backup/backup.h"

#include <algorithm>
#include <unordered_set>

#include <fmt/core.h>

#include "base/sorting.h"
#include "base/text.h"
#include "core/backup/folder_walk.h"
#include "core/backup/zip_writer.h"
#include "platform/clock.h"
#include "platform/thread.h"

namespace kestil {
namespace {

using platform::FileKind;

struct BackupEntry {
    Path source;
    std::string name;  // a folder's ends with a slash
};

// The name a folder gets inside the archive. A root has no file name, so the letters and digits of
// its path stand in: "D:\" gives "D", and "/" gives "root".
std::string folder_prefix(const Path& folder) {
    std::string prefix = utf8_lossy(folder.file_name());
    if (!prefix.empty()) return prefix;
    for (std::size_t at = 0; at < folder.text().size();) {
        const char32_t character = next_char(folder.text(), at);
        if (is_alphanumeric(character)) append_char(prefix, character);
    }
    return prefix.empty() ? "root" : prefix;
}

// The path below its root, with slashes.
std::string name_with_folders(const Path& file) {
    std::string name;
    for (const std::string& component : file.components()) {
        // A root and ".." have no file name.
        if (component == "." || Path(component).file_name() != component) continue;
        // "/data/notes/a.txt" becomes "data/notes/a.txt". Since ".." is skipped, no name in the
        // archive leads upwards.
        name += (name.empty() ? "" : "/") + component;
    }
    return name;
}

// Serves a single run, since the entries and counters are not reset. It keeps references to the
// job and the state, so both must outlive it.
class BackupRun {
public:
    BackupRun(const BackupJob& job, BackupJobState& state)
        : job_(job), state_(state), own_part_(to_lower(part_path(job.zip_path).text())) {}

    Result<Path> run() {
        for (const ProfileItem& item : job_.items) collect_item(item);
        // Kept outside the predicate, which the algorithm is free to copy.
        std::unordered_set<std::string> seen;
        std::erase_if(entries_,
                      [&](const BackupEntry& entry) { return skip_duplicate_entry(seen, entry); });
        // Published after the duplicates are gone. Folders count as files here, as they do in
        // `files_done`.
        publish([&](BackupProgress& progress) { progress.files_total = entries_.size(); });

        const Result<void> folder = platform::create_folders(job_.zip_path.parent());
        if (folder) remove_stale_parts(job_.zip_path.parent(), platform::unix_millis());
        const Result<std::uint64_t> written =
            folder ? write_archive(job_.zip_path, job_.comment,
                                   [&](ZipWriter& zip) { return write_entries(zip); })
                   : Error{folder.error()};
        // Keeping the older archive also arrives as an error from `write_entries`, but the caller
        // still gets the path, and `kept_older` tells the two outcomes apart.
        if (!written && !kept_older_) return Error{"Backup Error: " + written.error()};
        return job_.zip_path;
    }

    bool kept_older() const { return kept_older_; }

private:
    template <typename Change>
    void publish(Change change) {
        // `change` runs under the lock, so it should be short and must not call `report`, which
        // takes the same one.
        const std::lock_guard lock(state_.mutex);
        change(state_.progress);
    }

    void report(std::string line, bool is_error = true) {
        const std::lock_guard lock(state_.mutex);
        state_.log_lines.push_back(std::move(line));
        // Once set, the flag stays: a later note that is no error does not clear it.
        state_.had_errors = state_.had_errors || is_error;
    }

    void collect_item(const ProfileItem& item) {
        const Path path(item.path);
        // The kind must match what is on the disk now. A folder item whose path has become a file
        // is reported as not found, and the other items still go in.
        if (item.kind == ProfileItemKind::Folder && platform::is_folder(path)) {
            collect_backup_folder(path, folder_prefix(path));
        } else if (item.kind == ProfileItemKind::File && platform::is_file(path)) {
            // Without the folders, two files called a.txt from different places get the same name,
            // and `skip_duplicate_entry` drops the second.
            collect_file(path,
                         job_.use_folder_structure ? name_with_folders(path) : path.file_name());
        } else {
            report("Not found: " + item.path);
        }
    }

    // What a dead run left under our ".part" name is about to become this very archive.
    void collect_file(const Path& path, std::string_view name) {
        // The cheap test of the name comes first, which spares other files the lower-casing of
        // their whole path.
        if (name.ends_with(".part") && Path(to_lower(path.text())) == own_part_) return;
        entries_.push_back({path, utf8_lossy(name)});
    }

    void collect_backup_folder(const Path& folder, const std::string& prefix) {
        bool is_top = true;
        const auto visit = [&](const WalkEntry& entry) {
            // True for the first visit alone, which is the item's own folder.
            const bool top = std::exchange(is_top, false);
            switch (entry.info.kind) {
                case FileKind::Link: report("Skipped link: " + entry.path.text(), false); break;
                case FileKind::Folder:
                    // An item that names it is packed as asked.
                    if (!top && is_same_folder(entry.path, job_.zip_path.parent())) break;
                    // The slash is all that tells `write_entry` that this is a folder.
                    entries_.push_back({entry.path, utf8_lossy(entry.name) + "/"});
                    return true;
                case FileKind::File: collect_file(entry.path, entry.name); break;
                // Reading a pipe or a device might never end.
                case FileKind::Other:
                    report(file_error_line(entry.path, "not a plain file"));
                    break;
            }
            // Only a folder that was packed returns true; links, files and the archive's own
            // folder do not.
            return false;
        };
        walk_depth_first({folder, prefix, {.kind = FileKind::Folder}}, visit,
                         [&](const WalkEntry& entry) { return folder_entries(entry); });
    }

    // A folder that cannot be listed is logged and treated as empty, so the rest of the backup
    // goes on.
    std::vector<WalkEntry> folder_entries(const WalkEntry& folder) {
        auto listing =
            platform::list_folder(folder.path, [&](const Path& entry, std::string_view error) {
                report(file_error_line(entry, error));
            });
        if (!listing) {
            report(file_error_line(folder.path, listing.error()));
            return {};
        }
        // Makes the order in the archive independent of the order in which the file system lists
        // names.
        sort_ignoring_case(*listing, &platform::FolderEntry::name);
        std::vector<WalkEntry> inside;
        inside.reserve(listing->size());
        for (const auto& [name, info] : *listing)
            inside.push_back({folder.path / name, fmt::format("{}/{}", folder.name, name), info});
        return inside;
    }

    bool skip_duplicate_entry(std::unordered_set<std::string>& seen, const BackupEntry& entry) {
        // Names that differ only in case would overwrite each other when unpacked on a system that
        // ignores it, so "Notes.txt" and "notes.TXT" count as one. `name` points at the key in the
        // set, which is why the message shows it in lower case.
        const auto [name, is_new] = seen.insert(to_lower(entry.name));
        if (!is_new) {
            report(fmt::format(
                "Backup Error: an item named \"{}\" is already in the backup, so it was skipped.",
                *name));
        }
        return !is_new;
    }

    Result<void> write_entries(ZipWriter& zip) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            // `write_entry` reports success for a source it could not open, so an error here means
            // that adding to the archive failed, and the writing stops.
            if (Result<void> written = write_entry(zip, entries_[i]); !written) return written;
            // Skipped files count as done too, so the number reaches the total.
            publish([&](BackupProgress& progress) { progress.files_done = i + 1; });
        }
        // A source that is away today (a drive unplugged, a share offline) must not cost the
        // archive of the last time it was there.
        if (stored_files_ == 0 && platform::exists(job_.zip_path)) {
            // Only files are counted, so an archive of nothing but folders also gives way to an
            // older one. When there is none, the new archive is written all the same.
            kept_older_ = true;
            report_error_flag();
            // This text is not shown: `run` sees `kept_older_` and returns the path instead.
            return Error{"no file was stored"};
        }
        return {};
    }

    Result<void> write_entry(ZipWriter& zip, const BackupEntry& entry) {
        if (entry.name.ends_with('/')) {
            publish([&](BackupProgress& progress) { progress.current_file = entry.name; });
            return zip.add_folder(entry.name);
        }
        Result<platform::File> file = platform::File::open(entry.source, platform::OpenMode::Read);
        // Asked of the open file and not of its path, so that the size belongs to the very file
        // that is read.
        const Result<platform::FileInfo> info = file ? file->info() : Error{file.error()};
        if (!info) {
            report(file_error_line(entry.source, info.error()));
            return {};
        }
        // Both byte counts change under one lock, so a reader does not see one file's bytes
        // against another's total.
        publish([&](BackupProgress& progress) {
            progress.current_file = entry.name;
            progress.bytes_done = 0;
            progress.bytes_total = info->size;
        });
        Result<void> added =
            zip.add_file(entry.name, {*file, entry.source, *info}, [&](std::uint64_t done) {
                publish([&](BackupProgress& progress) { progress.bytes_done = done; });
            });
        if (added) ++stored_files_;
        return added;
    }

    void report_error_flag() {
        const std::lock_guard lock(state_.mutex);
        state_.had_errors = true;
    }

    const BackupJob& job_;
    BackupJobState& state_;
    Path own_part_;
    std::vector<BackupEntry> entries_;
    std::size_t stored_files_ = 0;
    bool kept_older_ = false;
};

// Multiplies first, since 1 / 3 would already be 0: 1 of 3 gives 33. Nothing out of nothing is 0
// percent.
std::uint64_t percent(std::uint64_t part, std::uint64_t whole) {
    return whole == 0 ? 0 : part * 100 / whole;
}

}  // namespace

void write_backup_zip(const BackupJob& job, BackupJobState& state) {
    BackupRun run(job, state);
    Result<Path> result = run.run();
    // Taken only after `run` is over, since its steps lock the same mutex. Whoever sees the result
    // also sees the matching `kept_older`.
    const std::lock_guard lock(state.mutex);
    state.kept_older = run.kept_older();
    state.result = std::move(result);
}

std::shared_ptr<BackupJobState> start_backup(BackupJob job) {
    auto state = std::make_shared<BackupJobState>();
    // The worker owns its copy of the job and shares the state, so the state lives on even if the
    // caller lets go of it.
    platform::start_worker([job = std::move(job), state] { write_backup_zip(job, *state); });
    return state;
}

std::string backup_result_line(const BackupJobState& state) {
    // `result` must be set by now. No lock is taken here, so the caller has to hold it while the
    // worker may still write.
    const Result<Path>& result = *state.result;
    if (result && state.kept_older)
        return "No file could be stored, so the older archive was kept: " + result->text();
    return result ? "Backup Created: " + result->text() : result.error();
}

std::string backup_progress_text(const BackupProgress& progress) {
    std::string text =
        fmt::format("Files:  {} Of {} - {}%", progress.files_done, progress.files_total,
                    percent(progress.files_done, progress.files_total));
    // A total of 0, as for an empty file, leaves only the first half, such as "Files:  3 Of 12 -
    // 25%".
    if (progress.bytes_total == 0) return text;
    return text + fmt::format("   {} --- Bytes: {} Of: {} - {}%", progress.current_file,
                              progress.bytes_done, progress.bytes_total,
                              percent(progress.bytes_done, progress.bytes_total));
}

std::string file_error_line(const Path& path, std::string_view error) {
    return fmt::format("An error occurred while processing the files: {}: {}", path, error);
}

// Returns true while the job runs and leaves `pending` alone until there is a result. Then it
// moves the log lines over, adds the result line and returns false. After that it should not be
// called again, or the result line would be added twice.
bool drain_backup_event_job(std::vector<std::string>& pending, BackupJobState& state) {
    const std::lock_guard lock(state.mutex);
    if (!state.result) return true;
    for (std::string& line : std::exchange(state.log_lines, {})) pending.push_back(std::move(line));
    pending.push_back(backup_result_line(state));
    return false;
}

}  // namespace kestil
