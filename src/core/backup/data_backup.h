// Dated archives of the program's own data folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/path.h"

namespace kestil {

// "Kestil Data" inside the folder of all archives.
Path data_backup_folder();

struct DataBackupRequest {
    Path data_folder;
    Path backup_folder;
    std::int64_t unix_millis = 0;
    std::uint32_t keep = 1;  // 0 counts as 1
    bool force = false;
};

struct DataBackupAnswer {
    std::optional<std::string> text;  // for the log; none when no backup was due
    // Set when the newest backup was passed over for being dated more than a day ahead: its file
    // name, and the line that says why a backup was due. The line is worth telling once per name.
    std::string ahead_name;
    std::string ahead_line;
};

// Decides, writes and prunes.
DataBackupAnswer data_backup_job(const DataBackupRequest& request);

// Oldest first.
std::vector<Path> list_data_backups(const Path& folder);

// In Unix milliseconds.
std::optional<std::int64_t> newest_data_backup_time(const Path& folder);

}  // namespace kestil
