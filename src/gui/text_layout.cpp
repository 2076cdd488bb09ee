/*
 * Breaks text into rows of placed characters and answers questions about where things lie in them.
 * `lay_out_text` feeds characters one by one to a `RowBreaker`, which writes straight into the
 * layout: it places each on the open row, closes the row when the next does not fit, and carries
 * the unfinished word over. `finish` has to come last, as it closes the open row and centres the
 * rows once the widest is known. The queries search `rows` by halving, which works because rows
 * are stored from top to bottom and each begins at the character where the one before it ends.
 */
#include "gui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "gui/fonts.h"

namespace kestil::gui {
namespace {

// As shares of the text size, the same for every family so that mixed text keeps one rhythm.
constexpr float LINE_HEIGHT = 1.25F;
constexpr float BASELINE = 0.97F;
constexpr char32_t ELLIPSIS = 0x2026;
// Text measured at one width must fit again at exactly that width, whatever the rounding.
constexpr float WRAP_TOLERANCE = 0.01F;

bool is_blank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool allows_break_after(char32_t c) {
    const bool written_without_blanks = c >= 0x2E80 && c <= 0x9FFF;
    return is_blank(c) || c == '-' || written_without_blanks;
}

// `x_` is where the next character goes, measured from the start of the open row. `row_begin_` is
// the index of that row's first character, and `last_break_` the index just after the latest
// character that allows a break. A `last_break_` no greater than `row_begin_` means that the open
// row has no such place.
class RowBreaker {
public:
    RowBreaker(Fonts& fonts, const Wrapping& wrapping, float scale, TextLayout& layout)
        : fonts_(fonts), wrapping_(wrapping), scale_(scale), layout_(layout) {}

    // False once the row limit is reached and the rest of the text is cut off.
    bool add(char32_t code, std::uint32_t section) {
        auto& chars = layout_.chars;
        const float advance = advance_of(code, section);
        // Blanks may hang over the edge, so they never start a wrap. One wrap may not be enough:
        // at width 50, a break after 1 point with 49 points behind it leaves 49 on the new row,
        // and a character of 10 still does not fit, so the second turn breaks in mid-word. The
        // last condition leaves at least one character on each row, which also ends the loop when
        // a character is wider than the row.
        while (x_ + advance > wrapping_.width + WRAP_TOLERANCE && !is_blank(code) &&
               chars.size() > row_begin_) {
            if (on_last_row()) return cut_off(section);
            wrap_at(last_break_ > row_begin_ ? last_break_ : chars.size());
        }
        // A line feed would open one more row, so on the last one it cuts the text off as well.
        if (code == '\n' && on_last_row()) return cut_off(section);

        chars.push_back({code, x_, advance, section});
        x_ += advance;
        if (allows_break_after(code)) last_break_ = chars.size();
        // This opens the next row even if no text follows, so text that ends in a line feed gets
        // an empty last row.
        if (code == '\n') wrap_at(chars.size());
        return true;
    }

    void finish() {
        end_row(layout_.chars.size(), x_);
        if (!wrapping_.centred) return;
        for (auto& row : layout_.rows) row.left = (layout_.size.x - row.width) / 2;
    }

private:
    float advance_of(char32_t code, std::uint32_t section) {
        const TextStyle& style = layout_.styles[section];
        return fonts_.glyph(style.family, code).advance * style.size;
    }

    // The open row is not in `rows` yet, hence the 1. With `max_rows` at 0 the two sides can never
    // be equal, which is what makes 0 mean no limit.
    bool on_last_row() const { return layout_.rows.size() + 1 == wrapping_.max_rows; }

    bool cut_off(std::uint32_t section) {
        auto& chars = layout_.chars;
        const float advance = advance_of(ELLIPSIS, section);
        // Takes characters back until the ellipsis fits and does not follow a blank. With five
        // characters of 10 at width 50 and an ellipsis of 10, one goes and the ellipsis stands at
        // 40. It stops at the start of the row, so rows already closed stay as they are.
        while (chars.size() > row_begin_ &&
               (x_ + advance > wrapping_.width || is_blank(chars.back().code))) {
            x_ = chars.back().x;
            chars.pop_back();
        }
        chars.push_back({ELLIPSIS, x_, advance, section});
        x_ += advance;
        return false;
    }

    // Ends the row before character `end`, and moves what follows to the start of the next.
    void wrap_at(std::size_t end) {
        auto& chars = layout_.chars;
        // Blanks at the end of a wrapped row do not count towards its width, so they do not push
        // centred text aside.
        std::size_t inked = end;
        while (inked > row_begin_ && is_blank(chars[inked - 1].code)) --inked;
        end_row(end, inked > row_begin_ ? chars[inked - 1].x + chars[inked - 1].advance : 0);

        // If characters follow the break, the first of them moves to 0; if none do, the shift is
        // all of `x_` and the next character starts at 0.
        const float shift = end < chars.size() ? chars[end].x : x_;
        for (std::size_t i = end; i < chars.size(); ++i) chars[i].x -= shift;
        x_ -= shift;
    }

    void end_row(std::size_t end, float width) {
        const auto& chars = layout_.chars;
        const bool empty = end == row_begin_;
        // An empty row has no character to take its height from, so it uses the section of the
        // character before it, or the first section if the text is empty.
        const std::size_t last = end > 0 ? chars[end - 1].section : 0;
        float size = 0;
        for (std::size_t i = empty ? last : chars[row_begin_].section; i <= last; ++i) {
            size = std::max(size, layout_.styles[i].size);
        }
        const float height = line_height(size, scale_);
        layout_.rows.push_back({row_begin_, end, 0, layout_.size.y, width, height,
                                std::round(size * BASELINE * scale_) / scale_});
        // Comes after the row is stored, because the row's `top` is the height reached so far.
        layout_.size = {std::max(layout_.size.x, width), layout_.size.y + height};
        row_begin_ = end;
    }

    Fonts& fonts_;
    const Wrapping& wrapping_;
    float scale_;
    TextLayout& layout_;
    std::size_t row_begin_ = 0;
    std::size_t last_break_ = 0;
    float x_ = 0;
};

}  // namespace

float line_height(float text_size, float scale) {
    // Text of size 13 at scale 2 gives 32.5 pixels, rounded to 33, which is 16.5 points.
    return std::round(text_size * LINE_HEIGHT * scale) / scale;
}

float line_width(Fonts& fonts, std::string_view text, const TextStyle& style) {
    float width = 0;
    for (std::size_t offset = 0; offset < text.size();) {
        width += fonts.glyph(style.family, next_char(text, offset)).advance;
    }
    return width * style.size;
}

TextLayout lay_out_text(Fonts& fonts, std::string_view text, std::span<const TextSection> sections,
                        const Wrapping& wrapping, float scale) {
    TextLayout layout;
    layout.text = text;
    for (const TextSection& section : sections) layout.styles.push_back(section.style);
    // `RowBreaker` looks up a style even for empty text, so there has to be at least one.
    if (sections.empty()) layout.styles.emplace_back();
    if (wrapping.max_rows == 0) layout.chars.reserve(text.size());

    RowBreaker breaker(fonts, wrapping, scale, layout);
    std::uint32_t section = 0;
    // A section's `end` is the first byte that is no longer in it: with ends at 3 and 5, byte 3 is
    // in the second. Text beyond the last `end` stays in the last section.
    for (std::size_t offset = 0; offset < text.size();) {
        while (section + 1 < sections.size() && offset >= sections[section].end) ++section;
        if (!breaker.add(next_char(text, offset), section)) break;
    }
    breaker.finish();
    return layout;
}

// A row that ends exactly at `top` is left out, while one that starts exactly at `bottom` is
// included. A band without height on the border of two rows therefore gives the lower one alone,
// which `section_at` relies on.
std::span<const TextLayout::Row> TextLayout::rows_between(float top, float bottom) const {
    const auto first = std::partition_point(
        rows.begin(), rows.end(), [&](const Row& row) { return row.top + row.height <= top; });
    return {first, std::partition_point(first, rows.end(),
                                        [&](const Row& row) { return row.top <= bottom; })};
}

const TextLayout::Row& TextLayout::row_of(std::size_t index) const {
    // The last row is kept out of the search, so that an index at or past the end of the text
    // still finds a row.
    return *std::partition_point(rows.begin(), rows.end() - 1,
                                 [&](const Row& row) { return row.end <= index; });
}

std::size_t TextLayout::row_end(const Row& row) const {
    // The place at `row.end` belongs to the next row, except in the last. Rows are told apart by
    // address, so `row` has to be an element of `rows` and not a copy.
    return &row == &rows.back() ? row.end : row.end - 1;
}

float TextLayout::x_in_row(const Row& row, std::size_t index) const {
    if (row.begin == row.end || index <= row.begin) return row.left;
    if (index < row.end) return row.left + chars[index].x;
    return row.left + chars[row.end - 1].x + chars[row.end - 1].advance;
}

Rect TextLayout::caret(std::size_t index) const {
    const Row& row = row_of(index);
    return Rect::at({x_in_row(row, index), row.top}, {0, row.height});
}

std::size_t TextLayout::caret_nearest(Vec2 point) const {
    const Row& row = *std::partition_point(rows.begin(), rows.end() - 1, [&](const Row& above) {
        return above.top + above.height <= point.y;
    });
    std::size_t index = row.begin;
    // The caret goes to the nearer side of a character: with characters 10 wide, a point at 14 is
    // past the middle of the first (5) but not of the second (15), which gives index 1.
    while (index < row_end(row) && row.left + chars[index].x + chars[index].advance / 2 < point.x) {
        ++index;
    }
    return index;
}

std::optional<std::size_t> TextLayout::section_at(Vec2 point) const {
    for (const Row& row : rows_between(point.y, point.y)) {
        for (std::size_t i = row.begin; i < row.end; ++i) {
            const float x = point.x - row.left - chars[i].x;
            if (x >= 0 && x < chars[i].advance) return chars[i].section;
        }
    }
    return std::nullopt;
}

}  // namespace kestil::gui
