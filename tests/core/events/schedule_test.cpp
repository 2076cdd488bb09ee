/*
 * Checks on which days and minutes an event is due and what it then does. The helper firings walks
 * through a span of days and joins the times at which is_due and due_event_actions both agree. The
 * later tests call due_event_actions with its last argument true, which skips the question of
 * time, and event_command for splitting command lines.
 */
#include "core/events/schedule.h"

#include <gtest/gtest.h>

namespace kestil {
namespace {

// The minutes from `first` on in which the event does anything.
std::string firings(ScheduledEvent event, Date first, int days, std::string_view pattern) {
    std::string text;
    // A day has 288 of these steps, so an event's minute must be a multiple of five to be seen.
    for (std::int64_t minute = 0; minute < days * 1440; minute += 5) {
        const DateTime now = from_unix(to_unix({first}) + minute * 60);
        if (is_due(event, now) && !due_event_actions(event, now, false).empty())
            text += format_time(now, pattern);
    }
    return text;
}

ScheduledEvent reminder(const char* freq, Date date = {2026, 1, 5}) {
    // The 30 seconds must not matter: the clock in firings stands at whole minutes, and 9:05:30
    // still has to fire at 9:05.
    return {.msg = "Hello", .time = {date, 9, 5, 30}, .freq = freq, .type = "Reminder"};
}

TEST(Schedule, EventsFireOnTheirDays) {
    const struct {
        ScheduledEvent event;
        Date first;
        int days;
        std::string_view expected;
    } cases[] = {
        {reminder("Daily"), {2028, 2, 28}, 3, "2/28 9:05,2/29 9:05,3/1 9:05,"},
        {reminder("Weekly"), {2026, 12, 22}, 20, "12/28 9:05,1/4 9:05,"},
        {reminder("Monthly", {2026, 1, 31}), {2028, 1, 1}, 125, "1/31 9:05,3/31 9:05,"},
        {reminder("Monthly", {2026, 1, 29}), {2028, 2, 1}, 35, "2/29 9:05,"},
        {reminder("Monthly", {2026, 1, 29}), {2027, 2, 1}, 35, ""},
        {reminder("daily"), {2026, 1, 5}, 2, ""},
    };
    // A month without the day is skipped, not moved to its last day: the 31st passes over February
    // and April. The kind is case-sensitive, so "daily" does nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(firings(c.event, c.first, c.days, "%-m/%-d %-H:%M,"), c.expected);
    }
}

TEST(Schedule, ARepeaterCountsFromMidnightWithinItsHours) {
    ScheduledEvent event = reminder("Repeater");
    event.rptper = 6;
    event.perst = 7;
    event.perend = 16;
    // Period 6 means 120 minutes. Counting from midnight gives even hours, not 7:00 and 9:00, and
    // the end hour 16 is itself left out.
    EXPECT_EQ(firings(event, {}, 1, "%H:%M "), "08:00 10:00 12:00 14:00 ");
    event.active = false;
    EXPECT_EQ(firings(event, {}, 1, "%H:%M "), "");

    event.snd = "no such sound.wav";
    const DateTime late{{}, 23, 31};
    // Forced, it acts although it is inactive and 23:31 lies outside its hours and off its
    // two-hour beat.
    const std::vector<EventAction> forced = due_event_actions(event, late, true);
    ASSERT_EQ(forced.size(), 3);
    EXPECT_EQ(std::get<action::LogLine>(forced[0]).text,
              "Sound file not found: no such sound.wav for interval 120 minutes.");
    EXPECT_EQ(std::get<action::LogLine>(forced[1]).text,
              "Repeater triggered at 11:31:00 PM for interval 120 minutes.");
    EXPECT_EQ(std::get<action::ShowAlert>(forced[2]).title, "Kestil - Repeater");
    EXPECT_EQ(due_event_actions(event, late, true).size(), 2) << "it complains only once";
}

TEST(Schedule, BlankTextsAndUnknownKindsDoNothing) {
    for (ScheduledEvent event : {ScheduledEvent{.msg = " ", .type = "Reminder", .prog = "NA"},
                                 ScheduledEvent{.msg = "x", .type = "Program", .prog = " "},
                                 ScheduledEvent{.msg = "x", .type = "Backup"},
                                 ScheduledEvent{.msg = "x", .type = "program", .prog = "x"}}) {
        // Being forced, these events can be held back only by their content.
        EXPECT_TRUE(due_event_actions(event, {}, true).empty()) << event.type;
    }
}

TEST(Schedule, SplitsACommandLineAndKeepsOffTheSearchPath) {
    const struct {
        std::string_view line;
        Path program;
        std::string_view tail;
    } cases[] = {
        {R"( "my app.exe"  -x "a  b" )", Path("./my app.exe"), R"(-x "a  b")"},
        {"my app.exe -x", Path("./my"), "app.exe -x"},
        {"/tools/app", Path("/tools/app"), ""},
        {R"("" -x)", Path(), "-x"},
    };
    for (const auto& c : cases) {
        const Result<platform::Command> command = event_command(c.line);
        // A bare name gets "./" in front, which keeps it from being looked up in PATH. Without
        // quotes the first blank ends the program, and the blanks inside the tail stay as typed.
        EXPECT_EQ(Path(command->program), c.program) << c.line;
        EXPECT_EQ(command->verbatim_tail, c.tail) << c.line;
    }
    EXPECT_EQ(event_command("\"app.exe -x").error(), "Invalid command format.");
}

}  // namespace
}  // namespace kestil
