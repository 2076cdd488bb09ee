#include "core/launcher/hotkeys.h"

#include <algorithm>
#include <utility>

#include "base/text.h"

namespace kestil {
namespace {

constexpr double LONGEST_TAP_GAP = 1.0;
constexpr double ARMED_SECONDS = 2.0;
// A key that is still down after this long without a repeat has lost its release.
constexpr double LONGEST_REPEAT_GAP = 1.5;
// Below it are the mouse buttons.
constexpr std::uint32_t FIRST_KEYBOARD_KEY = 8;
// Left, right, middle and the two side buttons; 3 is Ctrl+Break.
constexpr std::array<std::uint32_t, 5> MOUSE_BUTTONS{1, 2, 4, 5, 6};

bool is_letter_or_digit(std::uint32_t key) {
    return (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z');
}

const BuiltinHotkey* find_builtin(std::uint32_t key) {
    const auto found = std::find_if(BUILTIN_HOTKEYS.begin(), BUILTIN_HOTKEYS.end(),
                                    [&](const BuiltinHotkey& row) { return row.key == key; });
    return found == BUILTIN_HOTKEYS.end() ? nullptr : &*found;
}

bool is_trigger(const HotkeyState& state, std::uint32_t key) {
    return (key == vk::LEFT_CTRL && state.trigger != HotkeyTrigger::LeftShift) ||
           (key == vk::LEFT_SHIFT && state.trigger != HotkeyTrigger::LeftCtrl);
}

// Shift, Ctrl and Alt without a side, the Windows keys, and each sided one but Left Shift.
bool is_modifier(std::uint32_t key) {
    return (key >= 16 && key <= 18) || key == 91 || key == 92 || (key >= 161 && key <= 165);
}

KeyOutcome on_key_down(HotkeyState& state, std::uint32_t key, std::size_t slot, double now) {
    const double since_last = now - std::exchange(state.last_down[slot], now);
    if (state.key_down[slot] && since_last < LONGEST_REPEAT_GAP) return {state.swallowed[slot]};
    state.key_down[slot] = true;
    state.swallowed[slot] = false;

    if (is_trigger(state, key)) state.interrupted = false;
    if (is_trigger(state, key) || is_modifier(key)) return {};
    state.tap_count = 0;
    state.interrupted = true;
    if (!std::exchange(state.armed, false)) return {};

    if (key != slot || !state.hotkey_keys[slot]) return {false, NOT_A_HOTKEY + key};
    state.swallowed[slot] = true;
    return {true, key};
}

// True when the release completes a double tap.
bool on_trigger_up(HotkeyState& state, std::uint32_t key, double now) {
    const bool clean = !std::exchange(state.interrupted, false);
    const bool second = clean && state.tap_count == 1 && state.last_tap_key == key &&
                        now - state.last_tap_time <= LONGEST_TAP_GAP;
    state.tap_count = clean && !second ? 1 : 0;
    state.last_tap_key = key;
    state.last_tap_time = now;
    if (second) {
        state.armed = true;
        state.armed_time = now;
    }
    return second;
}

bool trigger_held(const HotkeyState& state) {
    const auto held = [&](std::uint32_t key) {
        return is_trigger(state, key) && state.key_down[key];
    };
    return held(vk::LEFT_CTRL) || held(vk::LEFT_SHIFT);
}

}  // namespace

HotkeyTrigger trigger_of(const Store& store) {
    return std::min(static_cast<HotkeyTrigger>(store.trigger), HotkeyTrigger::Either);
}

std::string hotkey_key_name(std::uint32_t key) {
    if (const BuiltinHotkey* builtin = find_builtin(key)) return std::string(builtin->label);
    return is_letter_or_digit(key) ? std::string(1, static_cast<char>(key))
                                   : "Key " + std::to_string(key);
}

std::optional<std::uint32_t> parse_item_hotkey(std::string_view text) {
    text = trim(text);
    if (text.size() != 1) return std::nullopt;
    std::uint32_t key = static_cast<unsigned char>(text[0]);
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    if (!is_letter_or_digit(key) || find_builtin(key) != nullptr) return std::nullopt;
    return key;
}

KeySet hotkey_keys_of(const std::vector<Pad>& pads) {
    KeySet keys;
    for (const BuiltinHotkey& builtin : BUILTIN_HOTKEYS) keys.set(builtin.key);
    for (const Pad& pad : pads) {
        for (const Item& item : pad.items) {
            if (item.hotkey != 0 && item.hotkey < keys.size()) keys.set(item.hotkey);
        }
    }
    return keys;
}

KeyOutcome hotkey_on_key(HotkeyState& state, std::uint32_t key, bool down, double now) {
    if (now - state.armed_time > ARMED_SECONDS) state.armed = false;
    const std::size_t slot = std::min<std::size_t>(key, state.key_down.size() - 1);
    if (down) return on_key_down(state, key, slot, now);

    KeyOutcome outcome{state.swallowed[slot]};
    state.key_down[slot] = state.swallowed[slot] = false;
    if (is_trigger(state, key) && on_trigger_up(state, key, now)) outcome.code = HOTKEY_ARMED;
    return outcome;
}

void hotkey_on_mouse(HotkeyState& state) {
    if (!trigger_held(state)) return;
    state.tap_count = 0;
    state.interrupted = true;
}

bool is_in_sequence(const HotkeyState& state, double now) {
    return trigger_held(state) ||
           (state.tap_count == 1 && now - state.last_tap_time <= LONGEST_TAP_GAP) ||
           (state.armed && now - state.armed_time <= ARMED_SECONDS);
}

std::vector<HotkeyCode> poll_hotkeys(HotkeyState& state,
                                     const std::function<bool(std::uint32_t)>& key_is_down,
                                     double now) {
    // Asking for every key costs too much to do all day, and nothing begins without a trigger key.
    const auto pressed = [&](std::uint32_t key) {
        return is_trigger(state, key) && key_is_down(key);
    };
    if (!is_in_sequence(state, now) && !pressed(vk::LEFT_CTRL) && !pressed(vk::LEFT_SHIFT))
        return {};

    std::vector<HotkeyCode> codes;
    for (std::uint32_t key = FIRST_KEYBOARD_KEY; key < state.key_down.size(); ++key) {
        const bool down = key_is_down(key);
        if (down == state.key_down[key]) continue;
        if (const auto code = hotkey_on_key(state, key, down, now).code) codes.push_back(*code);
    }
    // After the keys, so that a trigger key pressed since the last poll is held for the click.
    for (const std::uint32_t button : MOUSE_BUTTONS) {
        const bool down = key_is_down(button);
        if (down && !state.key_down[button]) hotkey_on_mouse(state);
        state.key_down[button] = down;
    }
    return codes;
}

}  // namespace kestil
