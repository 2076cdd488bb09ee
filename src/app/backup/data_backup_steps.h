#pragma once

#include "app/app.h"

namespace kestil {

// Without `force` the worker writes a backup only if one is due.
void start_auto_backup(App& app, bool force);

// The frame's step: takes in a running backup's answer, or starts the next check.
void poll_data_backup(App& app);

// When the newest one was made, or "none yet".
const std::string& newest_data_backup_text(App& app);

}  // namespace kestil
