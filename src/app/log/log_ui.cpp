#include "app/log/log_ui.h"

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

float wrapped_height(Ui& ui, std::string_view line, float width, float scale) {
    const gui::TextSection whole{line.size(), LINE_STYLE};
    return gui::lay_out_text(ui.context().fonts(), line, {&whole, 1}, {width}, scale).size.y;
}

void measure_new_lines(App& app, Ui& ui) {
    LogTabState& state = app.log_tab;
    auto& measured = state.lines;
    const float width = ui.wrap_width();
    const float scale = ui.window().pixels_per_point();
    if (scale != state.measured_scale) measured.clear();
    const auto gone = std::min<std::uint64_t>(app.log.dropped - state.first_line, measured.size());
    measured.erase(measured.begin(), measured.begin() + static_cast<std::ptrdiff_t>(gone));
    state.first_line = app.log.dropped;
    state.measured_scale = scale;

    if (width != std::exchange(state.measured_width, width)) {
        for (std::size_t i = 0; i < measured.size(); ++i) {
            LogTabState::MeasuredLine& line = measured[i];
            line.height = line.one_row_width <= width
                              ? line.one_row_height
                              : wrapped_height(ui, app.log.lines[i], width, scale);
        }
    }
    while (measured.size() < app.log.lines.size()) {
        const std::string& text = app.log.lines[measured.size()];
        const gui::TextSection whole{text.size(), LINE_STYLE};
        const Vec2 one_row =
            gui::lay_out_text(ui.context().fonts(), text, {&whole, 1}, {}, scale).size;
        measured.push_back(
            {one_row.x, one_row.y,
             one_row.x <= width ? one_row.y : wrapped_height(ui, text, width, scale)});
    }
}

// Gives the link that was clicked, if any.
std::string_view log_line(Ui& ui, Vec2 corner, std::string_view line, gui::Id id) {
    const std::vector<LogPiece> pieces = log_line_pieces(line);
    gui::RichText text;
    for (const LogPiece& piece : pieces)
        text.append(piece.text, piece.is_link ? LINK_STYLE : LINE_STYLE);
    const gui::TextLayout& layout = ui.window().lay_out(text, {ui.wrap_width()});
    const Rect area = ui.painter().text(corner, layout);

    const std::optional<Vec2> pointer = ui.input().pointer;
    const auto under_pointer = pointer ? layout.section_at(*pointer - area.min) : std::nullopt;
    if (!under_pointer || !pieces[*under_pointer].is_link) return {};
    const gui::Response response = ui.interact(area, id.with(*under_pointer), gui::Sense::click);
    if (response.hovered) ui.window().set_cursor(gui::Cursor::pointing_hand);
    return response.clicked ? pieces[*under_pointer].text : std::string_view();
}

std::string log_tab_page(App& app, Ui& ui) {
    measure_new_lines(app, ui);
    const Rect visible = ui.visible_rect();
    const Vec2 top = ui.available().min;
    const gui::Id lines = ui.id("lines");
    std::string clicked;
    double y = 0;
    for (std::size_t i = 0; i < app.log.lines.size(); ++i) {
        const float height = app.log_tab.lines[i].height;
        const Vec2 corner = top + Vec2{0, static_cast<float>(y)};
        if (corner.y < visible.max.y && corner.y + height > visible.min.y) {
            const std::string_view link =
                log_line(ui, corner, app.log.lines[i], lines.with(app.log.dropped + i));
            if (!link.empty()) clicked = link;
        }
        y += height + LINE_GAP;
    }
    ui.allocate({0, static_cast<float>(y)});
    return clicked;
}

}  // namespace

void log_tab_in_sight(App& app) {
    LogTabState& state = app.log_tab;
    if (app.frame_time - std::exchange(state.last_shown, app.frame_time) > AWAY_SECONDS)
        state.jump_to_end = true;
}

void log_tab_ui(App& app, Ui& ui) {
    log_tab_in_sight(app);
    gui::ScrollOptions scrolling;
    if (std::exchange(app.log_tab.jump_to_end, false)) scrolling.jump_to = END_OF_LOG;
    std::string link;
    ui.frame(LOG_FRAME,
             [&] { ui.scroll_area("log", scrolling, [&] { link = log_tab_page(app, ui); }); });
    if (!link.empty()) open_or_log(app, link, fmt::format("Could not open {}", link));
}

}  // namespace kestil
