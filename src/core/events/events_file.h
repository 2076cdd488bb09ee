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

// `folder` is that of the backup profiles.
Path events_file_path(const Path& folder);

// A missing file is an empty list and no problem.
LoadedEvents read_events_file(const Path& folder);

// Creates the folder if need be, and replaces the file in one step.
Result<void> write_events_file(const std::vector<ScheduledEvent>& events, const Path& folder);

// Copies the file, if there is one, to events.dat.bak one folder up, where it is no profile.
Result<void> back_up_events_file(const Path& folder);

}  // namespace kestil
