#include "app/backup/data_backup_steps.h"

#include "core/backup/data_backup.h"
#include "core/store/store_file.h"
#include "platform/thread.h"

namespace kestil {
namespace {

constexpr double CHECK_INTERVAL = 1800;
constexpr double NEWEST_TEXT_LIFETIME = 2;

}  // namespace

void start_auto_backup(App& app, bool force) {
    auto answer = make_channel<DataBackupAnswer>();
    app.data_backup.data_backup_rx = std::move(answer.receiver);
    DataBackupRequest request{data_dir(), data_backup_folder(), app.host.unix_millis(),
                              app.store.auto_backup_keep, force};
    platform::start_worker([request = std::move(request), reply = std::move(answer.sender)] {
        reply.send(data_backup_job(request));
    });
}

void poll_data_backup(App& app) {
    DataBackupState& state = app.data_backup;
    if (state.data_backup_rx) {
        const auto answer = state.data_backup_rx->try_receive();
        if (!answer) return;
        if (answer->text) {
            std::string text = *answer->text;
            if (!answer->ahead_name.empty() && answer->ahead_name != state.told_ahead_name) {
                text += "\n" + answer->ahead_line;
                state.told_ahead_name = answer->ahead_name;
            }
            log_push(app.log, text);
        }
        state.data_backup_rx.reset();
        state.newest_read_at.reset();
        app.unlogged_change = true;
    } else if (app.store.auto_backup && app.frame_time >= state.next_data_backup_check) {
        state.next_data_backup_check = app.frame_time + CHECK_INTERVAL;
        start_auto_backup(app, false);
    }
}

const std::string& newest_data_backup_text(App& app) {
    DataBackupState& state = app.data_backup;
    if (!state.newest_read_at || app.frame_time - *state.newest_read_at > NEWEST_TEXT_LIFETIME) {
        const auto millis = newest_data_backup_time(data_backup_folder());
        const auto local = millis ? platform::to_local(*millis / 1000) : std::nullopt;
        state.newest_text = local ? format_time(*local, "%Y-%m-%d %H:%M") : "none yet";
        state.newest_read_at = app.frame_time;
    }
    return state.newest_text;
}

}  // namespace kestil
