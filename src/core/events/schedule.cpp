#include "core/events/schedule.h"

#include "base/text.h"
#include "platform/files.h"

namespace kestil {
namespace {

using namespace action;

bool is_blank(std::string_view text) {
    return trim(text).empty();
}

// Periods count from midnight.
bool repeater_fires(const ScheduledEvent& event, const DateTime& now) {
    return now.hour >= event.perst && now.hour < event.perend &&
           (now.hour * 60 + now.minute) % repeat_period(event.rptper).minutes == 0;
}

std::vector<EventAction> repeater_actions(ScheduledEvent& event, const DateTime& now) {
    const int period = repeat_period(event.rptper).minutes;
    std::vector<EventAction> actions;
    if (!is_blank(event.snd)) {
        if (platform::is_file(Path(event.snd))) {
            actions.emplace_back(PlaySound{event.snd});
        } else {
            actions.emplace_back(
                LogLine{fmt::format("Sound file not found: {} for interval {} minutes.",
                                    std::exchange(event.snd, {}), period)});
        }
    }
    if (!is_blank(event.msg)) {
        actions.emplace_back(
            LogLine{fmt::format("Repeater triggered at {} for interval {} minutes.",
                                format_time(now, "%-I:%M:%S %p"), period)});
        actions.emplace_back(ShowAlert{"Kestil - Repeater", event.msg, event.dur});
    }
    return actions;
}

std::vector<EventAction> reminder_actions(const ScheduledEvent& event) {
    std::vector<EventAction> actions;
    if (!is_blank(event.snd)) actions.emplace_back(PlaySound{event.snd});
    if (!is_blank(event.msg)) {
        actions.emplace_back(LogLine{fmt::format("Reminder Event: {}", event.msg)});
        actions.emplace_back(ShowAlert{"Kestil - Reminder", event.msg, event.dur});
    }
    return actions;
}

}  // namespace

bool is_due(const ScheduledEvent& event, const DateTime& now) {
    if (event.freq == REPEATER) return true;
    if (event.time.hour != now.hour || event.time.minute != now.minute) return false;
    if (event.freq == WEEKLY) return weekday(event.time.date) == weekday(now.date);
    if (event.freq == MONTHLY) return event.time.date.day == now.date.day;
    return event.freq == DAILY;
}

std::vector<EventAction> due_event_actions(ScheduledEvent& event, const DateTime& now, bool force) {
    if (!force && !event.active) return {};
    if (event.type == REMINDER_EVENT) {
        if (event.freq != REPEATER) return reminder_actions(event);
        if (force || repeater_fires(event, now)) return repeater_actions(event, now);
    }
    if (is_blank(event.prog)) return {};
    if (event.type == PROGRAM_EVENT) {
        return {LogLine{fmt::format("Program Event Started: {}", event.prog)},
                RunProgram{event.prog}};
    }
    if (event.type == BACKUP_EVENT) return {RunBackup{event.prog}};
    return {};
}

Result<platform::Command> event_command(std::string_view command_line) {
    std::string_view line = trim(command_line);
    const bool quoted = line.starts_with('"');
    if (quoted) line.remove_prefix(1);
    const std::size_t end = line.find(quoted ? '"' : ' ');
    if (quoted && end == line.npos) return Error{"Invalid command format."};

    const std::string_view program = line.substr(0, end);
    return platform::Command{
        .program = program.empty() ? "" : (Path(".") / program).text(),
        .verbatim_tail = std::string(end == line.npos ? "" : trim(line.substr(end + 1)))};
}

std::string command_line_for(std::string_view program) {
    return program.find(' ') == program.npos ? std::string(program)
                                             : fmt::format("\"{}\"", program);
}

}  // namespace kestil
