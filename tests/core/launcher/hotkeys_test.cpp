#include "core/launcher/hotkeys.h"

#include <sstream>

#include <gtest/gtest.h>

namespace kestil {
namespace {

// A script of words: "+162" is a key going down, "-162" going up, "162" both, "w0.9" a wait, "m" a
// click or a turn of the wheel. The answer has a word for each code reported and an "x" for each
// event swallowed.
std::string run(HotkeyTrigger trigger, const std::string& script) {
    HotkeyState state{.hotkey_keys = hotkey_keys_of({{.items = {{.hotkey = '7'}}}}),
                      .trigger = trigger};
    double now = 10;
    std::string answer;
    const auto send = [&](const std::string& key, bool down) {
        const KeyOutcome outcome = hotkey_on_key(state, std::stoul(key), down, now);
        if (const auto code = outcome.code) {
            answer += *code == HOTKEY_ARMED   ? "armed "
                      : *code >= NOT_A_HOTKEY ? "not:" + hotkey_key_name(*code - NOT_A_HOTKEY) + " "
                                              : hotkey_key_name(*code) + " ";
        }
        if (outcome.swallow) answer += "x ";
    };
    std::istringstream words(script);
    for (std::string word; words >> word;) {
        if (word == "m") {
            hotkey_on_mouse(state);
        } else if (word[0] == 'w') {
            now += std::stod(word.substr(1));
        } else if (word[0] == '+' || word[0] == '-') {
            send(word.substr(1), word[0] == '+');
        } else {
            send(word, true);
            send(word, false);
        }
    }
    return answer;
}

TEST(Hotkeys, TwoCleanTapsArmAndTheNextKeyDecides) {
    using enum HotkeyTrigger;
    const struct {
        HotkeyTrigger trigger;
        const char* script;
        const char* answer;
    } cases[] = {
        {LeftCtrl, "162 w1 162 w2 +78 +78 -78 78", "armed N x x x "},
        {LeftCtrl, "162 w1.1 162 78", ""},
        {LeftCtrl, "162 162 w2.1 78", "armed "},
        {LeftCtrl, "+162 67 -162 162 78", ""},
        {LeftCtrl, "+162 w1 +162 w1 +162 -162 162 55", "armed 7 x x "},
        {LeftCtrl, "162 162 161 164 91 17 81 78", "armed not:Q "},
        {LeftCtrl, "162 160 162 162 160", "armed LShiftKey x x "},
        {LeftCtrl, "162 162 300", "armed not:Key 300 "},
        {LeftShift, "162 162 160 160 160 32", "armed Space x x "},
        {Either, "162 160 78 160 160 187", "armed = x x "},
        // The release of the hotkey was missed; its next press is an ordinary one, release and all.
        {LeftCtrl, "162 162 +78 w5 +78 +78 -78", "armed N x "},
        // Ctrl+click is a chord, as Ctrl+C is; a click between two taps is not.
        {LeftCtrl, "+162 m -162 +162 m -162 +162 67", ""},
        {LeftCtrl, "+162 m -162 162 162 78", "armed N x x "},
        {LeftShift, "+160 m -160 160 78", ""},
        {LeftCtrl, "162 m 162 78", "armed N x x "},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.trigger, c.script), c.answer) << c.script;
}

TEST(Hotkeys, AnIconsKeyIsOneFreeLetterOrDigit) {
    EXPECT_EQ(parse_item_hotkey("g"), 'G');
    EXPECT_EQ(parse_item_hotkey(" 7 "), '7');
    for (const char* refused : {"b", "F1", "", "=", "é"})
        EXPECT_FALSE(parse_item_hotkey(refused)) << refused;
}

}  // namespace
}  // namespace kestil
