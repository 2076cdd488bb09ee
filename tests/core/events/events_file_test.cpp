/*
 * Checks the text form of scheduled events in both directions. write_events_text gives one
 * [Events] section with numbered keys, and read_events_text turns such text back into events and
 * sets a problem when it had to leave some out. The reader is also given hand-edited, wrongly
 * encoded and damaged text.
 */
#include "core/events/events_file.h"

#include <gtest/gtest.h>

namespace kestil {
namespace {

constexpr DateTime EVENING{{2026, 3, 7}, 21, 5};

TEST(EventsFile, WritesElevenLinesAnEventAndReadsThemBack) {
    EXPECT_EQ(write_events_text({}), "[Events]\r\n");
    EXPECT_FALSE(read_events_text("[Events]\r\n").problem);

    ScheduledEvent event{" a=b\r\né ", EVENING, "Weekly", "Reminder", "NA",
                         "C:\\c.wav",  30,      2,        8,          17};
    const std::string text = write_events_text({event, {.active = false}});
    EXPECT_TRUE(text.starts_with(
        "[Events]\r\nmsg0= a=b  é \r\ntime0=3/7/2026 9:05:00 PM\r\nfreq0=Weekly\r\n"
        "type0=Reminder\r\nprog0=NA\r\nsnd0=C:\\c.wav\r\ndur0=30\r\nrptper0=2\r\nperst0=8\r\n"
        "perend0=17\r\nactive0=1\r\nmsg1=\r\ntime1=1/1/1970 12:00:00 AM\r\n"))
        << text;
    // The line break in the message would have split its line, so CR and LF were each written as a
    // blank and come back as two.
    event.msg = " a=b  é ";
    EXPECT_EQ(read_events_text(text).events, (std::vector{event, {.active = false}}));
}

TEST(EventsFile, ReadsHandEditsLeniently) {
    const LoadedEvents loaded = read_events_text(
        "msg0=outside\n [EVENTS] \nno equals sign\nmsg0=first\n MSG0 = caf\xE9 \r\r\n"
        "Time0= 2026-03-07 21:05:00 \ndur0=-1\nrptper0=15\nperst0=-4\nperend0=99\nactive0= +2 \n"
        "[other]\nmsg0=outside\n[events]\nremark7=x\n"
        "time1=3/7/2026 9:05 pm\ndur1=99999999999\nperst1=+-3\nactive1=yes");
    // Fields not named here have the struct's defaults. The later msg0 wins over the first, 15 is
    // cut to 9, a missing freq is empty and a missing perend is 0. "+2" counts as active, "yes"
    // does not.
    EXPECT_EQ(loaded.events, (std::vector<ScheduledEvent>{
                                 {.msg = " café ", .time = EVENING, .freq = "", .rptper = 9},
                                 {.time = EVENING, .freq = "", .perend = 0, .active = false}}));
    EXPECT_FALSE(loaded.problem);
}

TEST(EventsFile, TakesOnlyValidTimesInTheFourForms) {
    const struct {
        std::string_view text;
        std::optional<DateTime> time;
    } cases[] = {
        {"03/07/2026 21:05:00", EVENING},
        {"2/29/2028 12:30:09 am", DateTime{{2028, 2, 29}, 0, 30, 9}},
        {"12/31/2026 12:00 PM", DateTime{{2026, 12, 31}, 12}},
        {"07.03.2026 21:05", {}},
        {"2/29/2026 1:00:00 AM", {}},
        {"3/7/2026 13:05:00 PM", {}},
        {"3/7/2026 24:00:00", {}},
        {"3/7/2026 9:05:00 P", {}},
        {"3/7/2026 9:05:00 PM!", {}},
    };
    for (const auto& c : cases) {
        const auto events = read_events_text(fmt::format("[Events]\ntime0={}", c.text)).events;
        // An event whose time cannot be read is dropped, so an empty list stands for a refused
        // time.
        EXPECT_EQ(events.empty() ? std::nullopt : std::optional(events[0].time), c.time) << c.text;
    }
}

TEST(EventsFile, ReadsALineInAnotherCodePageWithoutGarblingTheRest) {
    const std::string time = "time{}=3/7/2026 9:05:00 PM\r\n";
    const std::string text = "\xEF\xBB\xBF[Events]\r\nmsg0=Grüße\r\n" +
                             fmt::format(fmt::runtime(time), 0) + "msg1=caf\xE9 \xC3\r\n" +
                             fmt::format(fmt::runtime(time), 1);
    const std::vector<ScheduledEvent> events = read_events_text(text).events;
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].msg, "Grüße");
    // Bytes that are not UTF-8 are converted for their own line only; converting the whole text
    // would garble the "Grüße" above.
    EXPECT_EQ(events[1].msg, "café Ã");
    EXPECT_EQ(read_events_text(write_events_text(events)).events, events) << "nothing changes";
}

TEST(EventsFile, TellsWhenEventsAreLeftUnread) {
    const std::string one = "[Events]\ntime0=3/7/2026 9:05 PM\n";
    // In turn: a time that cannot be read, an event with no time, and a gap in the numbering.
    for (const char* rest : {"time1=soon", "msg1=no time", "time2=3/7/2026 9:05 PM"}) {
        const LoadedEvents loaded = read_events_text(one + rest);
        EXPECT_EQ(loaded.events.size(), 1) << rest;
        EXPECT_TRUE(loaded.problem) << rest;
    }
    // The text before the bracket spoils the section header, so no section is found.
    EXPECT_TRUE(read_events_text("damaged" + one).problem);
}

}  // namespace
}  // namespace kestil
