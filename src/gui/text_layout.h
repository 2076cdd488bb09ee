// The one rich-text layout: captions, help, cards, the log and the editors all use it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gui/style.h"

namespace kestil::gui {

class Fonts;

struct TextSection {
    std::size_t end = 0;  // byte offset; the section begins where the one before it ends
    TextStyle style;
};

struct RichText {
    std::string text;
    std::vector<TextSection> sections;

    void append(std::string_view piece, const TextStyle& style) {
        text += piece;
        sections.push_back({text.size(), style});
    }
};

struct Wrapping {
    float width = UNLIMITED;
    // Text beyond this many rows is cut off, and the last row ends in an ellipsis. 0: no limit.
    std::size_t max_rows = 0;
    bool centred = false;
};

// Positions are in points from the layout's top-left corner.
struct TextLayout {
    struct Char {
        char32_t code;
        float x;  // from its row's `left`
        float advance;
        std::uint32_t section;
    };
    struct Row {
        std::size_t begin;  // indices into `chars`; a row includes the blank or line feed ending it
        std::size_t end;
        float left;
        float top;
        float width;
        float height;
        float baseline;  // from `top`
    };

    std::string text;
    std::vector<TextStyle> styles;  // by section
    std::vector<Char> chars;        // one for each character, unless the text was cut off
    std::vector<Row> rows;          // never empty
    Vec2 size;

    // The rows that reach into the band between two heights.
    std::span<const Row> rows_between(float top, float bottom) const;
    const Row& row_of(std::size_t index) const;
    // The last place in a row where a caret can stand.
    std::size_t row_end(const Row& row) const;
    // How far right the place before character `index` lies, if it stands in `row`.
    float x_in_row(const Row& row, std::size_t index) const;
    // The caret before character `index`: no width, and as high as its row.
    Rect caret(std::size_t index) const;
    std::size_t caret_nearest(Vec2 point) const;
    std::optional<std::size_t> section_at(Vec2 point) const;
};

// Row heights are whole pixels at `scale` pixels per point, so that lines stand evenly.
float line_height(float text_size, float scale);

// The width of `text` on one row, found without laying it out.
float line_width(Fonts& fonts, std::string_view text, const TextStyle& style);

TextLayout lay_out_text(Fonts& fonts, std::string_view text, std::span<const TextSection> sections,
                        const Wrapping& wrapping, float scale);

}  // namespace kestil::gui
