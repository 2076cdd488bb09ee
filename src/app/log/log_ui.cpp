#include "app/log/log_ui.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/core.h>

#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr gui::Frame LOG_FRAME{.margin = gui::Margin::all(6), .fill = gui::BLACK};
constexpr gui::TextStyle LINE_STYLE{.size = 13.5F, .color = gui::WHITE};
constexpr gui::TextStyle LINK_STYLE{
    .size = 13.5F, .color = gui::rgb(140, 190, 255), .underline = true};
constexpr float LINE_GAP = 2;
// After this long away the tab opens at its newest lines.
constexpr double AWAY_SECONDS = 0.5;
constexpr float END_OF_LOG = 10'000'000;

using MeasuredLine = LogTabState::MeasuredLine;

// What a frame spends on measuring lines out of view, in bytes of text. A longer line is measured
// once it comes into view; until then its height is guessed from the layout of its start.
constexpr std::size_t MEASURED_PER_FRAME = 256 * std::size_t{1024};
constexpr std::size_t SAMPLE_BYTES = 4096;
// For a line that has not been looked at yet.
constexpr float TYPICAL_BYTE_WIDTH = LINE_STYLE.size / 2;

// Measures a log's lines at one width.
class Measurer {
public:
    Measurer(Ui& ui, float width, float scale)
        : fonts_(ui.context().fonts()),
          width_(width),
          scale_(scale),
          row_(gui::line_height(LINE_STYLE.size, scale)) {}

    // A new line, or one of a new width: a height known from its width, or else a guess.
    void guess(MeasuredLine& line, std::string_view text) {
        if (!line.width_known)
            line.one_row_width = static_cast<float>(text.size()) * TYPICAL_BYTE_WIDTH;
        line.height_known = line.width_known && line.one_row_width <= width_;
        if (line.height_known) {
            line.height = row_;
        } else if (text.size() > MEASURED_PER_FRAME) {
            line.height = sampled_height(text);
        } else {
            line.height = rows_for(line.one_row_width);
        }
    }

    // Within what is left of the frame's share; false if the line has to wait.
    bool measure(MeasuredLine& line, std::string_view text) {
        if (text.size() > left_) return false;
        left_ -= text.size();
        if (!line.width_known) {
            line.one_row_width = gui::line_width(fonts_, text, LINE_STYLE);
            line.width_known = true;
            if (line.one_row_width <= width_) {
                line.height = row_;
                line.height_known = true;
                return true;
            }
            if (text.size() > left_) {
                guess(line, text);
                return false;
            }
            left_ -= text.size();
        }
        line.height = lay_out(text).size.y;
        line.height_known = true;
        return true;
    }

private:
    gui::TextLayout lay_out(std::string_view text) const {
        const gui::TextSection whole{text.size(), LINE_STYLE};
        return gui::lay_out_text(fonts_, text, {&whole, 1}, {width_}, scale_);
    }

    // The height of so wide a text, wrapped as if every row were full.
    float rows_for(float one_row_width) const {
        return row_ * std::max(1.0F, std::ceil(one_row_width / std::max(width_, 1.0F)));
    }

    // The rows that the line's start fills, for the whole line.
    float sampled_height(std::string_view text) const {
        std::size_t end = SAMPLE_BYTES;
        while (end > 1 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        const gui::TextLayout start = lay_out(text.substr(0, end));
        const auto bytes = static_cast<float>(text.size());
        if (start.rows.size() < 2 || start.rows.back().begin == 0)
            return rows_for(start.size.x * bytes / static_cast<float>(end));
        const float chars =
            bytes * static_cast<float>(start.chars.size()) / static_cast<float>(end);
        const float chars_per_row =
            static_cast<float>(start.rows.back().begin) / static_cast<float>(start.rows.size() - 1);
        return row_ * std::ceil(chars / chars_per_row);
    }

    gui::Fonts& fonts_;
    float width_;
    float scale_;
    float row_;
    std::size_t left_ = MEASURED_PER_FRAME;
};

// Brings the measures up to the log's lines, the width and the scale.
void follow_log(App& app, Measurer& measurer, float width, float scale) {
    LogTabState& state = app.log_tab;
    auto& measured = state.lines;
    if (scale != state.measured_scale) measured.clear();
    const auto gone = std::min<std::uint64_t>(app.log.dropped - state.first_line, measured.size());
    measured.erase(measured.begin(), measured.begin() + static_cast<std::ptrdiff_t>(gone));
    state.first_line = app.log.dropped;
    state.measured_scale = scale;

    if (width != std::exchange(state.measured_width, width)) {
        for (std::size_t i = 0; i < measured.size(); ++i)
            measurer.guess(measured[i], app.log.lines[i]);
    }
    while (measured.size() < app.log.lines.size()) {
        const std::string& text = app.log.lines[measured.size()];
        measurer.guess(measured.emplace_back(), text);
    }
}

// What the frame has time for, newest first, since the tab opens at the end. Tells whether the
// rest must wait for later frames.
bool measure_out_of_view(App& app, Measurer& measurer) {
    auto& measured = app.log_tab.lines;
    bool waiting = false;
    for (std::size_t i = measured.size(); i-- > 0;) {
        MeasuredLine& line = measured[i];
        const std::string& text = app.log.lines[i];
        if (!line.height_known && !measurer.measure(line, text))
            waiting = waiting || text.size() <= MEASURED_PER_FRAME;
    }
    return waiting;
}

struct DrawnLine {
    std::string_view clicked_link;
    Vec2 size;
};

DrawnLine log_line(Ui& ui, Vec2 corner, std::string_view line, gui::Id id) {
    const std::vector<LogPiece> pieces = log_line_pieces(line);
    gui::RichText text;
    for (const LogPiece& piece : pieces)
        text.append(piece.text, piece.is_link ? LINK_STYLE : LINE_STYLE);
    const gui::TextLayout& layout = ui.window().lay_out(text, {ui.wrap_width()});
    const Rect area = ui.painter().text(corner, layout);

    const std::optional<Vec2> pointer = ui.input().pointer;
    const auto under_pointer = pointer ? layout.section_at(*pointer - area.min) : std::nullopt;
    if (!under_pointer || !pieces[*under_pointer].is_link) return {{}, layout.size};
    const gui::Response response = ui.interact(area, id.with(*under_pointer), gui::Sense::click);
    if (response.hovered) ui.window().set_cursor(gui::Cursor::pointing_hand);
    return {response.clicked ? pieces[*under_pointer].text : std::string_view(), layout.size};
}

struct Page {
    std::string clicked_link;
    bool heights_changed = false;
};

// `after_jump`: whether to tell if heights changed.
Page log_tab_page(App& app, Ui& ui, bool after_jump) {
    const float width = ui.wrap_width();
    const float scale = ui.window().pixels_per_point();
    Measurer measurer(ui, width, scale);
    LogTabState& state = app.log_tab;
    auto& measured = state.lines;
    std::vector<float> heights_before(after_jump ? measured.size() : 0);
    std::transform(measured.begin(), measured.begin() + std::ssize(heights_before),
                   heights_before.begin(), [](const MeasuredLine& line) { return line.height; });
    const std::uint64_t first_before = state.first_line;
    follow_log(app, measurer, width, scale);

    const Rect visible = ui.visible_rect();
    const Vec2 top = ui.available().min;
    const gui::Id lines = ui.id("lines");
    Page page;
    double y = 0;
    for (std::size_t i = 0; i < app.log.lines.size(); ++i) {
        MeasuredLine& line = measured[i];
        const Vec2 corner = top + Vec2{0, static_cast<float>(y)};
        if (corner.y < visible.max.y && corner.y + line.height > visible.min.y) {
            const DrawnLine drawn =
                log_line(ui, corner, app.log.lines[i], lines.with(app.log.dropped + i));
            if (!drawn.clicked_link.empty()) page.clicked_link = drawn.clicked_link;
            line.height = drawn.size.y;
            line.height_known = true;
            if (drawn.size.y == gui::line_height(LINE_STYLE.size, scale)) {
                line.one_row_width = drawn.size.x;
                line.width_known = true;
            }
        }
        y += line.height + LINE_GAP;
    }
    if (measure_out_of_view(app, measurer)) ui.context().request_frame_within(0);

    y = 0;
    for (const MeasuredLine& line : measured) y += line.height + LINE_GAP;
    ui.allocate({0, static_cast<float>(y)});
    // Of lines that were there before; new ones move the end without a jump.
    for (std::size_t k = 0; k < heights_before.size(); ++k) {
        const std::uint64_t at = first_before + k;
        if (at >= state.first_line && at - state.first_line < measured.size() &&
            measured[at - state.first_line].height != heights_before[k]) {
            page.heights_changed = true;
        }
    }
    return page;
}

}  // namespace

void log_tab_in_sight(App& app) {
    LogTabState& state = app.log_tab;
    if (app.frame_time - std::exchange(state.last_shown, app.frame_time) > AWAY_SECONDS)
        state.jump_to_end = true;
}

void log_tab_ui(App& app, Ui& ui) {
    log_tab_in_sight(app);
    LogTabState& state = app.log_tab;
    gui::ScrollOptions scrolling;
    const bool jumping = std::exchange(state.jump_to_end, false);
    const bool jumped = std::exchange(state.jumped, jumping);
    if (jumping) scrolling.jump_to = END_OF_LOG;
    Page page;
    ui.frame(LOG_FRAME, [&] {
        ui.scroll_area("log", scrolling, [&] { page = log_tab_page(app, ui, jumping || jumped); });
    });
    // Guessed heights turned into measured ones move the end that was jumped to.
    if ((jumping || jumped) && page.heights_changed) {
        state.jump_to_end = true;
        ui.context().request_frame_within(0);
    }
    const std::string& link = page.clicked_link;
    if (!link.empty()) open_or_log(app, link, fmt::format("Could not open {}", link));
}

}  // namespace kestil
