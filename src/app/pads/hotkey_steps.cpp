#include "app/pads/hotkey_steps.h"

#include <algorithm>
#include <mutex>

#include <fmt/core.h>

#include "app/events/music.h"
#include "app/pads/launching.h"
#include "app/pads/quick_ui.h"
#include "gui/context.h"

namespace kestil {

// Where the hook's thread and the UI thread meet.
struct HotkeyShared {
    std::mutex mutex;
    HotkeyState state;
};

namespace {

constexpr double REPEAT_SECONDS = 0.5;
// A hook that has spoken is working. Polling then rests for the length of a sequence: it cannot see
// the key that the hook swallows, and would take the next one typed for the hotkey.
constexpr double POLLING_REST_SECONDS = 2.5;
constexpr double POLL_GAP_IN_SEQUENCE = 0.015;

void publish_keys(App& app) {
    HotkeyState& polling = app.hotkeys.hotkey_poll_state;
    const KeySet keys = hotkey_keys_of(app.store.pads);
    const HotkeyTrigger trigger = trigger_of(app.store);
    if (keys == polling.hotkey_keys && trigger == polling.trigger) return;

    const std::lock_guard lock(app.hotkeys.shared->mutex);
    for (HotkeyState* state : {&app.hotkeys.shared->state, &polling}) {
        state->hotkey_keys = keys;
        if (std::exchange(state->trigger, trigger) != trigger) state->disarm();
    }
}

std::vector<HotkeyCode> collect_codes(App& app, gui::Context& context) {
    HotkeyRuntime& hotkeys = app.hotkeys;
    HotkeyState& polling = hotkeys.hotkey_poll_state;
    std::vector<HotkeyCode> codes;
    while (const auto code = hotkeys.hotkey_rx ? hotkeys.hotkey_rx->try_receive() : std::nullopt) {
        codes.push_back(*code);
        hotkeys.hook_heard_at = app.frame_time;
    }
    // Windows may keep keys from a hook while a window of the hook's own process is in front.
    if (hotkeys.hotkey_rx && (app.frame_time - hotkeys.hook_heard_at < POLLING_REST_SECONDS ||
                              !context.has_keyboard())) {
        polling.disarm();
        polling.key_down.reset();
        return codes;
    }
    codes = poll_hotkeys(polling, app.host.key_is_down, app.frame_time);
    if (is_in_sequence(polling, app.frame_time)) context.request_frame_within(POLL_GAP_IN_SEQUENCE);
    return codes;
}

bool is_repeat(App& app, HotkeyCode key) {
    HotkeyRuntime& hotkeys = app.hotkeys;
    if (key == hotkeys.last_hotkey_code &&
        app.frame_time - hotkeys.last_hotkey_at < REPEAT_SECONDS) {
        return true;
    }
    hotkeys.last_hotkey_code = key;
    hotkeys.last_hotkey_at = app.frame_time;
    return false;
}

void launch_builtin(App& app, std::string cmdline) {
    launch_item_counted(app, "", {.cmdline = std::move(cmdline), .directory = R"(C:\)"});
}

void launch_icon_with_key(App& app, std::uint32_t key) {
    for (const Pad& pad : app.store.pads) {
        const auto item = std::find_if(pad.items.begin(), pad.items.end(),
                                       [&](const Item& one) { return one.hotkey == key; });
        if (item != pad.items.end()) return launch_item_counted(app, "", *item);
    }
}

void perform_hotkey(App& app, std::uint32_t key) {
    switch (key) {
        case vk::LEFT_SHIFT: app.show_panel = !app.show_panel; break;
        case vk::EQUALS:
            app.store.show_clock = !app.store.show_clock;
            save_store(app);
            break;
        case 'B':
            app.show_panel = true;
            if (tab_visible(app, TabKind::Backup)) app.current_tab = TabKind::Backup;
            break;
        case 'C': launch_builtin(app, R"(C:\Windows\System32\cmd.exe)"); break;
        case 'N': launch_builtin(app, R"(C:\Windows\System32\notepad.exe)"); break;
        case 'Y': launch_builtin(app, "https://www.youtube.com/"); break;
        case vk::KEYPAD_SUBTRACT: toggle_background_music(app); break;
        case vk::SPACE: toggle_quick_launch(app.quick); break;
        default: launch_icon_with_key(app, key);
    }
}

}  // namespace

void start_hotkeys(App& app) {
    const auto shared = app.hotkeys.shared = std::make_shared<HotkeyShared>();
    Channel<HotkeyCode> codes = make_channel<HotkeyCode>();
    const auto filter = [shared, sender = codes.sender, wake = app.wake](std::uint32_t key,
                                                                         bool down) {
        // Missing one key is better than holding up the desktop's typing.
        std::unique_lock lock(shared->mutex, std::try_to_lock);
        if (!lock) return false;
        const KeyOutcome outcome =
            hotkey_on_key(shared->state, key, down, platform::steady_seconds());
        lock.unlock();
        if (outcome.code && sender.send(*outcome.code)) wake();
        return outcome.swallow;
    };
    const auto on_mouse = [shared] {
        const std::unique_lock lock(shared->mutex, std::try_to_lock);
        if (lock) hotkey_on_mouse(shared->state);
    };
    if (app.host.start_keyboard_hook(filter, on_mouse))
        app.hotkeys.hotkey_rx = std::move(codes.receiver);
}

void hotkey_steps(App& app, gui::Context& context) {
    publish_keys(app);
    for (const HotkeyCode code : collect_codes(app, context)) {
        if (code == HOTKEY_ARMED) {
            log_push(app.log, "Hotkey: waiting for a key");
        } else if (code >= NOT_A_HOTKEY) {
            log_push(app.log, fmt::format("Hotkey: {} is not a hotkey",
                                          hotkey_key_name(code - NOT_A_HOTKEY)));
        } else if (!is_repeat(app, code)) {
            log_push(app.log, "Hotkey: " + hotkey_key_name(code));
            perform_hotkey(app, code);
        }
    }
}

}  // namespace kestil
