#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/pads/icon_cache.h"
#include "base/channel.h"
#include "core/launcher/hotkeys.h"
#include "core/launcher/pads.h"

namespace kestil {

// An icon as it was when its dialog opened. If another has come to stand in its place by the time
// of OK, nothing is changed.
struct ChosenIcon {
    std::size_t index;
    Item item;
};

struct EditIcon {
    ChosenIcon icon;
    std::string name;
    std::string cmdline;
    std::string args;
    std::string hotkey;
};
struct DeleteIcon {
    ChosenIcon icon;
};
struct RenamePad {
    std::string name;
};
struct DeletePad {};

struct PadDialog {
    std::size_t pad;
    std::variant<EditIcon, DeleteIcon, RenamePad, DeletePad> request;
};

// In screen points.
struct PadDropTarget {
    std::vector<Rect> cells;
    Rect window;
};

// The maps are by pad name.
struct PadRuntime : EdgeGestures {
    // Until when the window's size and position are enforced. Without an entry it is placed anew.
    std::map<std::string, double> pad_viewports_placed;
    std::map<std::string, double> pad_last_use;
    std::map<std::string, PadDropTarget> pad_drop_targets;
    std::optional<PadDialog> pad_dialog;
    std::optional<ItemPlace> icon_drag;
    bool cursor_at_top = false;
    // Until then the mouse is sampled quickly, because it has just moved at an edge.
    double watch_edge_until = 0;
};

struct HotkeyShared;

struct HotkeyRuntime {
    // The hook thread's machine, and what it reports; no receiver without a hook.
    std::shared_ptr<HotkeyShared> shared;
    std::optional<Receiver<HotkeyCode>> hotkey_rx;
    double hook_heard_at = -100;

    // Its key list and trigger are also the ones last published to the hook.
    HotkeyState hotkey_poll_state;
    HotkeyCode last_hotkey_code = 0;
    double last_hotkey_at = -100;
};

struct QuickLaunchState {
    std::string quick_query;
    std::size_t quick_selected = 0;
    std::uint32_t quick_frames = 0;
    bool quick_open = false;
    bool quick_had_focus = false;
};

}  // namespace kestil
