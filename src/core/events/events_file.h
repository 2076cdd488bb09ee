// events.dat: an [Events] section with eleven numbered keys for each event.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "core/events/scheduled_event.h"
#include "platform/path.h"

namespace kestil {

struct LoadedEvents {
    std::vector<ScheduledEvent> events;
    // Why the file holds, or may hold, more than `events`. Saving would then lose something.
    std::optional<std::string> problem{};
};

// Reading stops at the first event whose time is missing or unreadable.
LoadedEvents read_events_text(std::string_view bytes);
std::string write_events_text(const std::vector<ScheduledEvent>& events);

Path events_file_path(const Path& data_folder);

// A missing file is an empty list and no problem.
LoadedEvents read_events_file(const Path& data_folder);

// Creates the folder if need be, and replaces the file in one step.
Result<void> write_events_file(const std::vector<ScheduledEvent>& events, const Path& data_folder);

// Copies the file, if there is one, to events.dat.bak in the data folder.
Result<void> back_up_events_file(const Path& data_folder);

}  // namespace kestil
