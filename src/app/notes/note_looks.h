// What a character's format looks like.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "core/store/store.h"
#include "gui/text_layout.h"

namespace kestil {

struct NoteColor {
    std::string_view name;
    gui::Color color;
};

struct NoteSize {
    std::string_view name;
    float points;
};

// kestil.json keeps indices into these two, so rows may only be added.
inline constexpr std::array<NoteColor, 6> NOTE_COLORS{{
    {"Green", gui::rgb(0, 255, 0)},
    {"White", gui::rgb(255, 255, 255)},
    {"Yellow", gui::rgb(255, 230, 80)},
    {"Cyan", gui::rgb(90, 220, 255)},
    {"Orange", gui::rgb(255, 160, 60)},
    {"Pink", gui::rgb(255, 120, 190)},
}};
inline constexpr std::array<NoteSize, 4> NOTE_SIZES{
    {{"Normal", 14}, {"Small", 12}, {"Large", 19}, {"Huge", 28}}};

// An index beyond a table means its last row.
inline const NoteColor& color_of(NoteCharFormat format) {
    return NOTE_COLORS[std::min<std::size_t>(format.color, NOTE_COLORS.size() - 1)];
}

inline const NoteSize& size_of(NoteCharFormat format) {
    return NOTE_SIZES[std::min<std::size_t>(format.size, NOTE_SIZES.size() - 1)];
}

gui::TextStyle note_text_style(NoteCharFormat format, bool has_bold_font);

// One section for each run of equal formats.
std::vector<gui::TextSection> note_layouter(const Note& note, bool has_bold_font);

}  // namespace kestil
