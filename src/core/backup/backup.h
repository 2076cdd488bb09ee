// A profile's run: a worker packs its items into an archive and reports through a shared record.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/backup/profiles.h"

namespace kestil {

struct BackupProgress {
    std::string current_file;
    std::uint64_t files_total = 0;  // folders included
    std::uint64_t files_done = 0;
    std::uint64_t bytes_done = 0;  // of the current file
    std::uint64_t bytes_total = 0;
};

// Every field is guarded by the mutex.
struct BackupJobState {
    std::mutex mutex;
    BackupProgress progress;
    std::vector<std::string> log_lines;  // the reader may take them out
    bool had_errors = false;             // something was left out
    bool kept_older = false;             // nothing was stored, so an older archive stays
    std::optional<Result<Path>> result;  // set last, and once
};

struct BackupJob {
    Path zip_path;
    std::string comment;
    std::vector<ProfileItem> items;
    bool use_folder_structure = false;
};

// The whole run, on the calling thread.
void write_backup_zip(const BackupJob& job, BackupJobState& state);

// The same on a worker of its own.
std::shared_ptr<BackupJobState> start_backup(BackupJob job);

// Of a run that has ended: "Backup Created: ...", that the older archive was kept, or the error.
std::string backup_result_line(const BackupJobState& state);
std::string backup_progress_text(const BackupProgress& progress);
std::string file_error_line(const Path& path, std::string_view error);

// True while the run goes on. Once it has ended, adds its lines and its result to `pending`.
bool drain_backup_event_job(std::vector<std::string>& pending, BackupJobState& state);

}  // namespace kestil
