#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/channel.h"
#include "core/backup/browser.h"
#include "core/backup/data_backup.h"

namespace kestil {

struct BackupJobState;

struct BackupNameDialog {
    enum Kind : std::uint8_t {
        NewProfile,
        // Gives the list on the screen its first name, and so keeps it.
        FirstProfile,
        BackupName,
    };

    Kind kind;
    std::string text;
};

struct BackupTabState {
    bool initialised = false;
    std::vector<std::string> profile_names;
    std::string current_name;  // empty without a profile
    BackupProfile profile;     // as edited; its file changes only at Save and Run
    std::optional<BackupNameDialog> name_dialog;
    FileBrowser browser;
    ListSelection item_selection;
    std::string status;
    // The status that the tab showed last, and whether a run was going on then.
    std::string status_in_view;
    bool status_in_view_running = false;
    std::shared_ptr<BackupJobState> running_job;
};

struct DataBackupState {
    // The running backup's one answer.
    std::optional<Receiver<DataBackupAnswer>> data_backup_rx;
    double next_data_backup_check = 15;
    // The backup dated ahead of the clock that the log has told of, so that the log tells of it
    // once and not with every backup until the clock catches up.
    std::string told_ahead_name;

    // The Settings tab's line, so that it does not list a folder in every frame.
    std::string newest_text;
    std::optional<double> newest_read_at;
};

}  // namespace kestil
