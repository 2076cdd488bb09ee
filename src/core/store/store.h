// Everything that kestil.json keeps. Members are in the file's key order.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"

namespace kestil {

// An icon on a pad.
struct Item {
    std::string name{};
    std::string cmdline{};  // A program, document or folder, or a web address.
    std::string directory{};
    std::string args{};
    std::uint32_t launches = 0;
    std::int64_t last_launch = 0;  // Unix seconds.
    std::uint32_t hotkey = 0;      // A virtual-key code; 0 for none.

    friend bool operator==(const Item&, const Item&) = default;
};

struct Pad {
    std::string name{};
    std::vector<Item> items{};
    std::optional<Vec2> pos{};
    std::optional<Vec2> size{};
    bool floating = false;

    friend bool operator==(const Pad&, const Pad&) = default;
};

// All zero is the default look. Values that mean nothing today are kept as they are.
struct NoteCharFormat {
    std::uint8_t style = 0;  // Bits: 1 bold, 2 italic, 4 underline.
    std::uint8_t color = 0;
    std::uint8_t size = 0;

    friend bool operator==(NoteCharFormat, NoteCharFormat) = default;
};

struct Note {
    std::string title{};
    std::string text{};
    std::vector<NoteCharFormat> attrs{};  // One for each character of the text; see fix_notebook.

    friend bool operator==(const Note&, const Note&) = default;
};

struct FeedDef {
    std::string name{};
    std::string url{};

    friend bool operator==(const FeedDef&, const FeedDef&) = default;
};

struct Store {
    std::vector<Pad> pads;

    std::string notes;  // The single note of older files, until fix_notebook moves it.
    std::vector<Note> notebook;
    std::uint64_t note_sel = 0;

    std::string news_selected;  // A feed's address.
    std::vector<FeedDef> news_custom;
    std::vector<std::string> news_read;  // Identifiers of opened stories.

    bool large_font = false;
    std::uint8_t small_font = 0;  // Without large_font: 0 normal, 1 small, 2 and above smaller.
    float reveal_px = 10;         // How much of a hidden docked window stays on the screen.
    bool start_hidden = false;
    bool panel_floating = false;
    std::optional<Vec2> panel_pos;  // Of the undocked Control Panel's client area.
    std::optional<Vec2> panel_size;
    bool auto_close = false;
    bool always_on_top = false;
    std::uint8_t trigger = 0;  // 0 Left Ctrl, 1 Left Shift, 2 and above either.
    std::uint32_t auto_close_secs = 60;
    bool show_log = true;
    bool auto_backup = true;
    std::uint32_t auto_backup_keep = 10;
    std::vector<std::string> tabs_off;
    std::vector<std::string> plugins_enabled;
    bool show_clock = true;
    bool clock_transparent = true;
    std::optional<Vec2> clock_pos;

    friend bool operator==(const Store&, const Store&) = default;
};

}  // namespace kestil
