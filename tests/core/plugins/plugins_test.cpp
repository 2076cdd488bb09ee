/*
 * Follows a plugin from its manifest to its running process. The manifest tests parse and scan
 * folders, and the protocol tests turn single lines into events, which the screen tests then apply
 * as trees of controls. The process tests start a small test program that plays a script file in a
 * given mode, and poll its events through the fixture. Events are compared as short strings made
 * by summary, so that one table can hold several kinds.
 */
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "core/plugins/manifest.h"
#include "core/plugins/plugin_process.h"
#include "platform/clock.h"
#include "platform/thread.h"
#include "support/temp_folder.h"
#include "support/test_plugin.h"

namespace kestil {
namespace {

using testing::ElementsAre;
using testing::StartsWith;

std::string repeated(std::string_view text, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += text;
    return all;
}

// A title that is absent shows as "<tab>" and an empty one as nothing, so the two stay apart. A
// kind not tested for falls through to "screen".
std::string summary(const PluginEvent& event) {
    if (const auto* log = std::get_if<plugin::Log>(&event)) return log->text;
    if (const auto* open = std::get_if<plugin::Open>(&event)) return "open " + open->target;
    if (const auto* end = std::get_if<plugin::End>(&event)) return end->kill ? "kill" : "end";
    if (const auto* notify = std::get_if<plugin::Notify>(&event)) {
        return fmt::format("{}|{}|{}", notify->title.value_or("<tab>"), notify->text,
                           notify->seconds);
    }
    return "screen";
}

// The tree goes in as raw JSON, without quotes, so "[]" arrives as an array and not as text.
std::string ui_line(std::string_view tree) {
    return fmt::format(R"({{"type":"ui","tree":{}}})", tree);
}

TEST(Manifest, IsRefusedWithItsReason) {
    const struct {
        std::string text;
        std::string_view error;
    } cases[] = {
        {R"({"name": "a"})", "plugin.json: missing field `command`"},
        {R"({"name": " ", "command": "c"})", R"(plugin.json: "name" must be 1 to 40 characters.)"},
        {R"({"command": "c", "name": ")" + repeated("é", 41) + "\"}",
         R"(plugin.json: "name" must)"},
        {R"({"name": "a", "command": " "})", R"(plugin.json: "command" is missing.)"},
        {R"({"name": "a", "command": "c", "windows": "w"})", "plugin.json: invalid type: string"},
        {R"(["a", "", "", "", ""])", "plugin.json: invalid length 5"},
    };
    // Only the start of the error is compared, as the parser may add a position. A blank name or
    // command counts as empty, and an array is read as the fields in their order.
    for (const auto& c : cases) {
        const Result<Manifest> manifest = parse_manifest(c.text);
        ASSERT_FALSE(manifest) << c.text;
        EXPECT_THAT(manifest.error(), StartsWith(std::string(c.error)));
    }
}

// A folder without a manifest stays in the list with its error, while a plain file is left out. In
// beta the byte order mark and the unknown key do no harm, and the blank tab falls back to the
// trimmed name. The list under "windows" gives a program and its arguments, hence one argument
// there and none elsewhere.
TEST(Manifest, ScanListsEveryFolderSortedAndFindsTheProgram) {
    const TempFolder folder;
    folder.write("beta/plugin.json",
                 "\uFEFF"
                 R"({"name": " B ", "tab": " ", "command": "bin/run",
                                                  "windows": ["bin/run", ["w"]], "other": [1]})");
    const Path program = folder.write("beta/bin/run", "");
    folder.write("Alpha/readme", "");
    folder.write("a file", "");

    const std::vector<PluginEntry> plugins = scan_plugins(folder.path());
    ASSERT_EQ(plugins.size(), 2U);
    EXPECT_EQ(plugins[0].manifest.error(), "No plugin.json in this folder.");
    EXPECT_EQ(plugins[1].manifest->tab, "B");
    const platform::Command command = plugin_command(*plugins[1].manifest, plugins[1].dir);
    EXPECT_EQ(Path(command.program), program);
    EXPECT_EQ(command.arguments.size(), platform::RUNS_ON_WINDOWS ? 1U : 0U);
}

TEST(Protocol, ReadsMessagesWithTheirDefaultsAndLimits) {
    // The empty object in the middle comes on top of the depth: 24 lists of children around it are
    // still accepted, 25 are not.
    const auto nested = [](int depth) {
        return ui_line(repeated(R"({"children":[)", depth) + "{}" + repeated("]}", depth));
    };
    // The root counts as a control too, so 4999 children make exactly the 5000 that are allowed.
    const auto wide = [](int children) {
        return ui_line(R"({"children":[0)" + repeated(",0", children - 1) + "]}");
    };
    const struct {
        std::string line;
        std::string expected;
    } cases[] = {
        {" \r\n", "nothing"},
        {R"({"type":"LOG"})", "nothing"},
        {"[1]", "nothing"},
        {"oops", "sent something that is not JSON (expected value at line 1 column 1)."},
        {R"({"type":"log","text":5})", ""},
        {R"({"type":"log","text":")" + repeated("é", 3000) + "\"}", repeated("é", 2000)},
        {R"({"type":"open","target":"x"})", "open x"},
        {R"({"type":"notify","text":"t","seconds":99999})", "<tab>|t|3600"},
        {R"({"type":"notify","title":null,"seconds":1e3})", "||0"},
        {R"({"type":"notify","seconds":18446744073709551615})", "<tab>||0"},
        {R"({"type":"ui"})", R"(a "ui" message needs a "tree".)"},
        {ui_line("[]"), "ignored a screen: the screen must be an object"},
        {nested(24), "screen"},
        {nested(25), "ignored a screen: nested more than 24 levels"},
        {wide(4999), "screen"},
        {wide(5000), "ignored a screen: more than 5000 controls"},
    };
    // Unknown types and JSON that is no object give no event, while broken JSON gives a complaint
    // to log. Seconds above the cap become 3600, but 1e3 is written as a floating point number and
    // counts as 0, as does the largest unsigned 64-bit value.
    for (const auto& c : cases) {
        const std::optional<PluginEvent> event = read_plugin_line(c.line);
        EXPECT_EQ(event ? summary(*event) : "nothing", c.expected) << c.line.substr(0, 60);
    }
    // As a 32-bit int this code is -1073741819; it has to be shown by its unsigned bits.
    EXPECT_EQ(exit_text(static_cast<int>(3221225477)), "exit code: 0xc0000005");
}

// The value is raw JSON: 50 is a number, and text must bring its own quotes. The tree goes through
// the real line reader, and std::get throws if that refused it.
void send(PluginScreen& screen, std::string_view value) {
    const std::string tree = fmt::format(R"({{"t":"text","id":"x","value":{}}})", value);
    screen.apply_ui_tree(std::get<UiTree>(*read_plugin_line(ui_line(tree))));
}

TEST(PluginScreen, KeepsWhatTheUserEnteredUntilThePluginChangesIt) {
    PluginScreen screen;
    send(screen, "50");
    screen.enter("x", 70.0);
    screen.enter("gone", true);
    // The plugin repeats its own last value, which is no change, so the user's 70 stands. The
    // entry for "gone" is dropped, as no control of the screen has that id.
    send(screen, "50");
    EXPECT_EQ(screen.control_values.at("x"), ControlValue(70.0));
    EXPECT_FALSE(screen.control_values.contains("gone"));
    // Written as 50.0 the number differs from the 50 sent before, so this counts as a change and
    // replaces the 70.
    send(screen, "50.0");
    EXPECT_EQ(screen.control_values.at("x"), ControlValue(50.0));
}

// While the user types in a field, a value that was typed there earlier is taken for an echo and
// held back; the last one held is shown once the field is left. Text that was never typed, such as
// "AB", or a value of another kind is shown at once. When the plugin catches up with "abc", the
// "ab" held before it is forgotten.
TEST(PluginScreen, HoldsBackEchoesOfTypingOnlyWhileTheUserTypesThere) {
    const struct {
        std::optional<std::string> typing_in;  // after "a", "ab" and "abc"
        std::vector<std::string_view> sent;
        std::string_view shown, shown_once_left;
    } cases[] = {
        {"x", {R"("a")", R"("ab")"}, "abc", "ab"},   // late echoes
        {"x", {R"("ab")", R"("ab")"}, "abc", "ab"},  // one that comes twice, or a correction
        {"x", {R"("ab")", R"("abc")"}, "abc", "abc"},
        {"x", {R"("")"}, "abc", "abc"},  // the plugin's value is as it was
        {"x", {R"("AB")"}, "AB", "AB"},
        {"x", {"5"}, "", ""},
        {std::nullopt, {R"("ab")"}, "ab", "ab"},
        {"y", {R"("ab")"}, "ab", "ab"},
    };
    for (const auto& c : cases) {
        PluginScreen screen;
        // A value that is not text reads as "", which is how the case that sends 5 shows that the
        // number went in.
        const auto shown = [&] {
            const auto* text = std::get_if<std::string>(&screen.control_values.at("x"));
            return text ? *text : "";
        };
        send(screen, R"("")");
        // The field must be the one typed in before the entries are made, since they are what
        // later values are compared with. The second call then sets where the user is when the
        // plugin answers.
        screen.typing_in("x");
        for (const char* typed : {"a", "ab", "abc"}) screen.enter("x", typed);
        screen.typing_in(c.typing_in);
        for (const std::string_view value : c.sent) send(screen, value);
        EXPECT_EQ(shown(), c.shown) << c.typing_in.value_or("nowhere") << c.sent[0];
        screen.typing_in(std::nullopt);
        EXPECT_EQ(shown(), c.shown_once_left) << c.typing_in.value_or("nowhere") << c.sent[0];
    }
}

TEST(Protocol, AnEventIsCountedByWhatItHoldsParsed) {
    // Ten thousand bytes of line, and five thousand nodes.
    const std::optional<PluginEvent> screen =
        read_plugin_line(ui_line(R"({"t":"vbox","children":[0)" + repeated(",0", 4998) + "]}"));
    // The line spends two bytes on a child, so its length would say far too little of the memory a
    // parsed screen takes.
    EXPECT_GT(held_bytes(*screen), 4999 * sizeof(UiNode));
    EXPECT_GT(held_bytes(plugin::Log{std::string(10'000, 'x')}), 10'000U);
}

// Runs the test program in a folder of its own. The process is declared after the folder and so is
// destroyed before it.
class PluginProcessTest : public testing::Test {
protected:
    void start(std::string_view script, std::string mode = "") {
        folder.write("script.txt", script);
        const platform::Command command{.program = test_plugin_program(),
                                        .arguments = {std::move(mode)},
                                        .working_folder = folder.path(),
                                        .no_console_window = true};
        // The callback does nothing because the tests poll for events. A second call replaces the
        // process of the first.
        process = std::move(*PluginProcess::start(command, [] {}));
    }

    // Waits up to 60 seconds, so a silent plugin gives a short list and a failed match instead of
    // a hang. One call hands over at most 100 events, and the last share may bring more than the
    // count asked for.
    std::vector<std::string> receive(std::size_t count) {
        std::vector<std::string> events;
        const double deadline = platform::steady_seconds() + 60;
        while (events.size() < count && platform::steady_seconds() < deadline) {
            const std::vector<PluginEvent> share = process->take_events(platform::steady_seconds());
            EXPECT_LE(share.size(), 100U);
            for (const PluginEvent& event : share) events.push_back(summary(event));
            if (share.empty()) platform::sleep_millis(1);
        }
        return events;
    }

    TempFolder folder;
    std::unique_ptr<PluginProcess> process;
};

// A bad byte becomes U+FFFD and an empty line is kept. The line of 3 MiB is cut to 1 MiB and its
// rest dropped, as "after" comes next.
TEST_F(PluginProcessTest, StandardErrorIsLoggedWhateverItHolds) {
    start("caf\xE9\n\n" + std::string(3 << 20, 'x') + "\nafter\n", "stderr");
    EXPECT_THAT(receive(5),
                ElementsAre("caf\uFFFD", "", testing::SizeIs(1 << 20), "after",
                            R"({"app":"Kestil","protocol":1,"type":"hello","version":"0.1.0"})"));
}

// Unlike standard error, the message stream is not repaired: one byte over 1 MiB, or one bad byte,
// gives a complaint and then the kill.
TEST_F(PluginProcessTest, ALineBeyondTheLimitOrNotUtf8EndsThePlugin) {
    const struct {
        std::string script;
        std::string_view complaint;
    } cases[] = {
        {std::string((1 << 20) + 1, ' ') + "\n",
         "sent a message that is too long; it was stopped."},
        {"caf\xE9\n", "sent a line that is not UTF-8; it was stopped."},
    };
    for (const auto& c : cases) {
        start(c.script, "deaf");
        EXPECT_THAT(receive(2), ElementsAre(c.complaint, "kill"));
    }
}

TEST_F(PluginProcessTest, AFloodIsHeldUpAtTheBoundAndLosesNothing) {
    std::string script;
    for (int i = 0; i < 1000; ++i)
        script += fmt::format("{{\"type\":\"log\",\"text\":\"{}\"}}\n", i);
    start(script, "flood");
    // The queue may pass its limit by the one event that fills it, so the bound allows for that
    // event.
    const std::size_t bound = PLUGIN_QUEUE_BYTES + held_bytes(plugin::Log{"999"});
    const double deadline = platform::steady_seconds() + 60;
    // Nothing is taken here, so the queue can only grow. Without this wait the bound might never
    // be put to the test.
    while (process->queued_bytes() < PLUGIN_QUEUE_BYTES && platform::steady_seconds() < deadline)
        platform::sleep_millis(1);
    ASSERT_GE(process->queued_bytes(), PLUGIN_QUEUE_BYTES) << "the plugin never filled its queue";

    std::size_t received = 0;
    while (received < 30000 && platform::steady_seconds() < deadline) {
        ASSERT_LE(process->queued_bytes(), bound);
        const std::vector<PluginEvent> share = process->take_events(platform::steady_seconds());
        // The script's 1000 numbers come round again and again, so a lost, doubled or swapped
        // event breaks the count at once.
        for (const PluginEvent& event : share)
            ASSERT_EQ(summary(event), std::to_string(received++ % 1000));
        // A frame's time, in which the plugin writes on.
        platform::sleep_millis(1);
    }
    EXPECT_GE(received, 30000U);
    // A large message is handed over just before the shutdown, which still has to return for the
    // test to end.
    process->send_plugin_message(std::string(1 << 20, 'x'));
    shutdown_plugin_process(std::move(process));
}

// Each line goes to the log's file as it is taken.
TEST_F(PluginProcessTest, LongLinesReachTheLogAtABoundedRate) {
    // Four such lines make up a second's worth, so the two seconds must let through between 8 and
    // 13 of them.
    constexpr std::size_t LINE = 64 * 1024;
    constexpr std::size_t PER_SECOND = 256 * 1024;
    start(std::string(LINE, 'x') + "\n", "flood-stderr");
    std::size_t taken = 0;
    // Two seconds of frames, 10 ms apart, on a clock of their own.
    for (int frame = 1; frame <= 200; ++frame) {
        // The real pause gives the plugin time to write; the rate is reckoned by the time passed
        // to take_events, which moves on 10 ms a frame.
        platform::sleep_millis(1);
        for (const PluginEvent& event : process->take_events(frame * 0.01))
            taken += summary(event).size();
    }
    // A second's worth at once, and then a second's worth in each.
    EXPECT_GE(taken, 2 * PER_SECOND);
    EXPECT_LE(taken, 3 * PER_SECOND + LINE);
}

}  // namespace
}  // namespace kestil
