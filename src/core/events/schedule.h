// When an event is due, and what it then does. Times are local.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/result.h"
#include "core/events/scheduled_event.h"
#include "platform/process.h"

namespace kestil {

namespace action {

struct PlaySound {
    std::string path;
};
struct ShowAlert {
    std::string title;
    std::string text;
    int seconds = 0;
};
struct RunProgram {
    std::string command_line;
};
struct RunBackup {
    std::string profile;
};
struct LogLine {
    std::string text;
};

}  // namespace action

using EventAction = std::variant<action::PlaySound, action::ShowAlert, action::RunProgram,
                                 action::RunBackup, action::LogLine>;

// By `freq` and `time` alone. A repeater is due in every minute; its actions know better.
bool is_due(const ScheduledEvent& event, const DateTime& now);

// `force` overrides `active`, and a repeater's hours and period. A repeater whose sound file is
// missing loses that sound, so that it complains only once.
std::vector<EventAction> due_event_actions(ScheduledEvent& event, const DateTime& now, bool force);

// The program is in double quotes or ends at the first blank, and is never looked for on the search
// path. What follows it is passed on as written.
Result<platform::Command> event_command(std::string_view command_line);

// The command line that starts this program, wherever it lies.
std::string command_line_for(std::string_view program);

}  // namespace kestil
