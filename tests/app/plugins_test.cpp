/*
 * Runs the app on an in-memory screen with a test plugin as a child process, and checks the
 * traffic in both directions. Lines of JSON from the plugin become controls, alerts and log
 * entries, while clicks and typing return to it as event lines. Manifest and script are written to
 * the data folder before the app starts, then frames run until an expected text or log line
 * appears, because the plugin answers in its own time. Later tests count redraws and threads, and
 * watch the process itself end.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "app/plugins/plugin_host.h"
#include "core/log/logbuf.h"
#include "core/plugins/plugin_process.h"
#include "platform/files.h"
#include "platform/thread.h"
#include "support/screen/app_screen.h"
#include "support/test_paths.h"
#include "support/test_plugin.h"

namespace kestil {
namespace {

// A plain struct rather than a fixture, so that PluginKill can build a fresh app for each case in
// its loop, while PluginTab inherits the same helpers.
struct PluginApp {
    // Both files must be in place before start_on. The store enables the plugin by its folder,
    // "test", but the tab is opened by its caption, "Test", so a manifest passed here has to name
    // that tab.
    void start(std::string_view script, const std::string& manifest = test_plugin_manifest()) {
        screen.write_data("Plugins/test/plugin.json", manifest);
        screen.write_data("Plugins/test/script.txt", script);
        Store store = AppScreen::quiet_store();
        store.plugins_enabled = {"test"};
        screen.start_on("Test", store);
    }

    void start_with_every_control() {
        std::string script =
            *platform::read_file(Path(KESTIL_TEST_DATA_DIR) / "plugins/every_control.json");
        // The plugin sends one message per line. Line breaks inside the file would cut the screen
        // into broken pieces, so they go and a single one ends the message.
        std::erase(script, '\n');
        start(script + "\n");
        screen.run_until([&] { return screen.shows("Every control"); });
    }

    // The test plugin logs each line that it reads.
    std::vector<std::string> lines_read() {
        std::vector<std::string> lines;
        for (const std::string& line : screen.app->log.lines) {
            // The brace in the pattern skips plain log text. Cutting at the first brace drops the
            // prefix, so an entry ending in [Test] {"type":"visible","value":true} yields just the
            // JSON.
            if (line.find("[Test] {") != line.npos) lines.push_back(line.substr(line.find('{')));
        }
        return lines;
    }

    AppScreen screen;
};

class PluginTab : public testing::Test, protected PluginApp {};

TEST_F(PluginTab, EveryControlSendsItsLine) {
    start_with_every_control();
    screen.fill("name", "Zoë");
    screen.key(gui::Key::enter);
    // Three of these six clicks send a line: Proceed as "go", Shout as "loud" and Purple as
    // "colour". Disabled must send nothing, Homepage appears in screen.opened instead, and
    // clicking "colour" only opens the list that holds Purple.
    for (const char* caption : {"Disabled", "Proceed", "Shout", "Homepage", "colour", "Purple"}) {
        screen.click(caption);
    }
    const Rect track = screen.find("speed");
    // Letting go at the middle of the track gives the 50.0 expected below, and the whole drag may
    // send only one change.
    screen.drag(track.min + Vec2{10, 10}, track.center());
    screen.click("Notebook");
    // Leaving the tab causes the last line. Once it has come back through the log, all earlier
    // ones have too, so the exact comparison below cannot run early.
    screen.run_until([&] { return screen.logged(R"([Test] {"type":"visible","value":false})"); });

    EXPECT_THAT(
        lines_read(),
        testing::ElementsAre(testing::HasSubstr("hello"), R"({"type":"visible","value":true})",
                             R"({"event":"change","id":"name","type":"event","value":"Zoë"})",
                             R"({"event":"submit","id":"name","type":"event","value":"Zoë"})",
                             R"({"event":"click","id":"go","type":"event"})",
                             R"({"event":"change","id":"loud","type":"event","value":true})",
                             R"({"event":"change","id":"colour","type":"event","value":"Purple"})",
                             R"({"event":"change","id":"speed","type":"event","value":50.0})",
                             R"({"type":"visible","value":false})"));
    EXPECT_THAT(screen.opened, testing::ElementsAre("https://example.com/"));
}

TEST_F(PluginTab, NestedContainersShareTheirRow) {
    start_with_every_control();
    const float right = screen.find("plugin screen").max.x;
    EXPECT_LE(screen.find("Finish").max.x, right);
    // Read from left to right: "40%", the scroll area, then the notes, which must fill the row up
    // to the screen's right edge within a pixel.
    EXPECT_LT(screen.find("40%").max.x, screen.find("scroll").min.x);
    EXPECT_LT(screen.find("scroll").max.x, screen.find("notes").min.x);
    EXPECT_NEAR(screen.find("notes").max.x, right, 1);
    EXPECT_TRUE(screen.shows("(unknown control \"Label\")") && screen.shows("••••••"));
}

TEST_F(PluginTab, AnEndedPluginKeepsItsScreenUntilItIsRestarted) {
    start_with_every_control();
    screen.fill("name", "typed");
    screen.click("Finish");
    screen.run_until([&] { return screen.shows("This plugin has stopped."); });
    EXPECT_TRUE(screen.shows("typed"));
    screen.click("Restart");
    screen.run_until([&] { return screen.shows("Your name"); });
    EXPECT_TRUE(screen.logged("Plugin Stopped: test"));

    // This removes the tab that is open, so the app has to move to another. The key must also
    // leave the saved list, or the plugin would be enabled again at the next start.
    set_plugin_enabled(*screen.app, 0, false);
    EXPECT_EQ(screen.app->current_tab, TabKind::Settings);
    EXPECT_TRUE(screen.saved_store().plugins_enabled.empty());
}

TEST_F(PluginTab, AFailedStartShowsItsReason) {
    start("", R"({"name": "Tester", "tab": "Test", "command": "./missing"})");
    // Only the beginning is compared, since the reason after the colon comes from the system.
    EXPECT_TRUE(screen.shows_part("Could not start \"./missing\": ") && screen.shows("Start"));
    EXPECT_TRUE(screen.logged_part("Plugin Tester failed: Could not start"));
}

TEST_F(PluginTab, NotificationsBecomeAlertsButNeverAnEndlessPileOfThem) {
    // Inside a raw string \n would be two characters, so the line's end comes from an ordinary
    // literal joined to it.
    std::string script = R"({"type":"open","target":"thing"})"
                         "\n";
    for (int i = 0; i < 50; ++i)
        script += R"({"type":"notify","text":"ping"})"
                  "\n";
    // Set before the start, because the script's first line already asks to open something.
    screen.open_error = "unknown";
    start(script + R"({"type":"log","text":"done"})"
                   "\n");
    // "done" is the script's last line, so all 50 notifications have been taken when it shows up
    // in the log.
    screen.run_until([&] { return screen.logged("[Test] done"); });
    EXPECT_TRUE(screen.logged("Plugin could not open thing: unknown"));
    EXPECT_TRUE(screen.window("Test") != nullptr && screen.logged("[Test] Test: ping"));
    EXPECT_LT(screen.display.windows.size(), 20U);
}

// The test plugin sends both as fast as it can, so every frame takes some of each.
TEST(PluginRedraw, AMessageDrawsOnlyItsOwnTabTheLogAndAlerts) {
    AppScreen screen;
    screen.write_data("Plugins/test/plugin.json", test_plugin_manifest("flood"));
    screen.write_data("Plugins/test/script.txt",
                      R"({"type":"log","text":"more"})"
                      "\n"
                      R"({"type":"ui","tree":{"t":"label","text":"Busy"}})"
                      "\n");
    Store store = AppScreen::quiet_store();
    store.plugins_enabled = {"test"};
    store.pads = {{"Pad", {}, Vec2{950, 0}}};
    screen.start_on("Notebook", store);
    // As when another program is in front.
    const auto look_away = [&] {
        // With pointer and focus gone and the frames settled, the redraws counted next come from
        // the plugin's messages and not from earlier input.
        screen.move_to({1500, 900});
        screen.display.focused = nullptr;
        screen.settle();
    };
    screen.run_until([&] { return screen.logged("[Test] more"); });
    look_away();

    const MemoryWindow& panel = screen.main_window();
    const MemoryWindow& pad = *screen.window("Pad");
    const auto frames_drawn = [&](const MemoryWindow& window) {
        const int before = window.descriptions;
        const std::uint64_t logged = lines_pushed(screen.app->log);
        // With neither its tab nor the Log tab shown, the plugin's lines come in bursts.
        const auto quiet = [&] { return lines_pushed(screen.app->log) - logged <= 100; };
        // Runs at least 100 frames, and more while 100 lines or fewer have arrived, up to 5000. If
        // 40 lines came in the first 100 frames, it goes on until the 101st line.
        for (int i = 0; i < 100 || (quiet() && i < 5000); ++i) {
            platform::sleep_millis(1);
            screen.frame();
        }
        // Without this check a stalled plugin would meet the upper bounds on redraws without
        // testing anything.
        EXPECT_GT(lines_pushed(screen.app->log) - logged, 100U) << "the plugin went quiet";
        return window.descriptions - before;
    };
    // Once for the clock in a second of frames, and once more for a second begun.
    EXPECT_LE(frames_drawn(panel), 2) << "the Notebook";
    EXPECT_LE(frames_drawn(pad), 2) << "the pad, beside the Notebook";
    screen.click("Log");
    look_away();
    // Here nearly every frame brings new lines to show, so at least 90 of the 100 or more frames
    // must redraw the panel.
    EXPECT_GE(frames_drawn(panel), 90) << "the Log tab";
    EXPECT_LE(frames_drawn(pad), 2) << "the pad, beside the Log tab";
}

// The plugin copies to standard error each line that it reads.
TEST(PluginRedraw, TheLogTabShowsAPluginsLineInTheFrameThatTakesIt) {
    AppScreen screen;
    screen.write_data("Plugins/test/plugin.json", test_plugin_manifest());
    screen.write_data("Plugins/test/script.txt", "");
    Store store = AppScreen::quiet_store();
    store.plugins_enabled = {"test"};
    screen.start_on("Log", store);
    screen.run_until([&] { return screen.logged_part("[Test] {\"app\""); });
    screen.move_to({1500, 900});
    screen.display.focused = nullptr;
    screen.settle();

    PluginProcess& process = *screen.app->plugin_host.plugin_processes.at("test");
    process.send_plugin_message("ping");
    // Waits for the reply without running a frame, so it is still queued when the first frame
    // below begins. The limit is about ten seconds.
    for (int i = 0; i < 10000 && process.queued_bytes() == 0; ++i) platform::sleep_millis(1);
    // A fixed number of frames, not run_until, which would also accept a line shown much later.
    screen.frame();
    screen.frame();
    EXPECT_TRUE(screen.shows_part("[Test] ping"));
}

std::size_t thread_count() {
    // Linux keeps one entry in this folder for each thread of the process.
    return platform::list_folder(Path("/proc/self/task"))->size();
}

// A plugin's pipes stay open while anything it started runs, and with them the threads that serve
// them.
TEST_F(PluginTab, ARestartEndsWhatThePluginStartedAndLeavesNoThread) {
    start(R"({"type":"ui","tree":{"t":"label","text":"Ready"}})"
          "\n",
          test_plugin_manifest("parent"));
    screen.run_until([&] { return screen.shows("Ready"); });
    // Taken while the plugin runs, so its own threads are part of the number to return to.
    const std::size_t threads = thread_count();
    for (int restart = 0; restart < 5; ++restart) {
        stop_plugin(*screen.app, 0);
        start_plugin(*screen.app, 0);
        screen.run_until([&] { return screen.shows("Ready"); });
    }
    // Threads of a stopped plugin may take a moment to end, so they get up to five seconds. One
    // thread left by each restart would still make the count five too high.
    for (int i = 0; i < 500 && thread_count() > threads; ++i) platform::sleep_millis(10);
    EXPECT_EQ(thread_count(), threads);
}

// The plugin has written all it will by the time it is read, so only being killed ends it.
TEST(PluginKill, ALineThatIsTooLongOrNotUtf8ReallyEndsTheProcess) {
    // The first script is 1,048,577 bytes without a line break, so the limit must act on an
    // unfinished line. In the second, the byte E9 opens a three-byte UTF-8 sequence, but a line
    // break follows it.
    const struct {
        std::string script;
        std::string_view logged;
    } cases[] = {
        {std::string((1 << 20) + 1, 'x'),
         "[Test] sent a message that is too long; it was stopped."},
        {"caf\xE9\n", "[Test] sent a line that is not UTF-8; it was stopped."},
    };
    for (const auto& c : cases) {
        PluginApp tab;
        tab.start(c.script, test_plugin_manifest("deaf"));
        PluginProcess& process = *tab.screen.app->plugin_host.plugin_processes.at("test");
        // The first condition is the app's own mark, the second asks whether the child process has
        // really exited.
        tab.screen.run_until([&] { return process.stopped && process.child.poll_exit(); });
        EXPECT_TRUE(tab.screen.logged(c.logged));
    }
}

// Their names are bytes there, and two that differ in bytes that are not UTF-8 read alike.
TEST(PluginFolders, ThatReadAlikeKeepTheirOwnKeys) {
    AppScreen screen;
    screen.write_data("Plugins/p\xFE/plugin.json", test_plugin_manifest());
    screen.write_data("Plugins/p\xFE/script.txt", R"({"type":"log","text":"here"})"
                                                  "\n");
    screen.write_data("Plugins/p\xFF/readme", "");
    // This name holds a genuine U+FFFD, bytes EF BF BD, which come before FE and FF. It therefore
    // gets the plain key, and p\xFE, the folder with the script, gets "(2)", as the "here" line
    // proves.
    screen.write_data("Plugins/p\uFFFD/readme", "");
    Store store = AppScreen::quiet_store();
    store.plugins_enabled = {"p\uFFFD (2)"};
    screen.start_on("Test", store);
    screen.run_until([&] { return screen.logged("[Test] here"); });

    std::vector<std::string> keys;
    for (const PluginEntry& plugin : screen.app->plugin_host.plugins) keys.push_back(plugin.key);
    EXPECT_THAT(keys, testing::ElementsAre("p\uFFFD", "p\uFFFD (2)", "p\uFFFD (3)"));
}

}  // namespace
}  // namespace kestil
