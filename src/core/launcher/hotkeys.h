// The double-tap machine: two clean taps of a trigger key arm it, and the next key decides.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/store/store.h"

namespace kestil {

// Windows virtual-key codes. Those of letters and digits are their upper-case characters.
namespace vk {
inline constexpr std::uint32_t SHIFT = 16;
inline constexpr std::uint32_t SPACE = 32;
inline constexpr std::uint32_t KEYPAD_SUBTRACT = 109;
inline constexpr std::uint32_t LEFT_SHIFT = 160;
inline constexpr std::uint32_t LEFT_CTRL = 162;
inline constexpr std::uint32_t EQUALS = 187;
}  // namespace vk

enum class HotkeyTrigger : std::uint8_t { LeftCtrl, LeftShift, Either };
inline constexpr std::array<std::string_view, 3> HOTKEY_TRIGGER_NAMES{"Left Ctrl", "Left Shift",
                                                                      "Left Ctrl or Left Shift"};
HotkeyTrigger trigger_of(const Store& store);

struct BuiltinHotkey {
    std::string_view label;
    std::uint32_t key;
    std::string_view description;
};

inline constexpr std::array<BuiltinHotkey, 8> BUILTIN_HOTKEYS{{
    {"LShiftKey", vk::LEFT_SHIFT, "Control Panel"},
    {"C", 'C', "Command Prompt"},
    {"N", 'N', "Notepad"},
    {"Y", 'Y', "YouTube"},
    {"B", 'B', "Backup"},
    {"Space", vk::SPACE, "Quick Launch (search all icons)"},
    {"=", vk::EQUALS, "Toggle Time-Date Display"},
    {"Keypad Subtract", vk::KEYPAD_SUBTRACT, "Toggle Background Music"},
}};

std::string hotkey_key_name(std::uint32_t key);

// The key that a text of one free letter or digit names.
std::optional<std::uint32_t> parse_item_hotkey(std::string_view text);

// Indexed by virtual key.
using KeySet = std::bitset<256>;
KeySet hotkey_keys_of(const std::vector<Pad>& pads);

// The virtual key of a hotkey that was hit, or one of these.
using HotkeyCode = std::uint32_t;
inline constexpr HotkeyCode HOTKEY_ARMED = 0x10000;
inline constexpr HotkeyCode NOT_A_HOTKEY = 0x20000;  // plus the key

struct HotkeyState {
    KeySet hotkey_keys;
    HotkeyTrigger trigger = HotkeyTrigger::LeftCtrl;

    std::uint32_t tap_count = 0;
    std::uint32_t last_tap_key = 0;
    double last_tap_time = 0;
    bool interrupted = false;  // another key went down since the trigger key did
    bool armed = false;
    double armed_time = 0;

    KeySet key_down;
    KeySet swallowed;  // the key's present press was a hotkey
    std::array<double, 256> last_down{};

    void disarm() {
        tap_count = 0;
        armed = false;
    }
};

struct KeyOutcome {
    bool swallow = false;
    std::optional<HotkeyCode> code{};
};

// On the path of every key press on the desktop: it neither waits nor allocates.
KeyOutcome hotkey_on_key(HotkeyState& state, std::uint32_t key, bool down, double now);

// A mouse button pressed or the wheel turned. With a trigger key held that makes a chord, such as
// Ctrl+click, and the key's release is no tap. On the path of every click: it does next to nothing.
void hotkey_on_mouse(HotkeyState& state);

// Runs the machine on what has changed since the last poll, for where no hook sees the keys.
std::vector<HotkeyCode> poll_hotkeys(HotkeyState& state,
                                     const std::function<bool(std::uint32_t)>& key_is_down,
                                     double now);

// Whether a trigger key is down or a sequence has begun, so that other keys matter.
bool is_in_sequence(const HotkeyState& state, double now);

}  // namespace kestil
