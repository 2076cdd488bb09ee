#include "app/events/calendar_ui.h"

#include <algorithm>

#include "gui/widgets.h"

namespace kestil {
namespace {

using gui::rgb;

constexpr gui::ButtonOptions STEP_BUTTON{.text = gui::strong(22), .min_size = {60, 55}};
constexpr gui::TextStyle TITLE_STYLE = gui::strong(26, gui::ACCENT);
constexpr gui::Color OTHER_MONTH_FILL = rgb(211, 211, 211);
constexpr gui::Color OTHER_MONTH_NUMBER = rgb(160, 160, 160);
constexpr gui::Color TODAY_FILL = rgb(173, 216, 230);
constexpr gui::Color TODAY_NUMBER = rgb(255, 0, 0);
constexpr float WEEKDAYS_HEIGHT = 40;
constexpr int DAYS = 7;
constexpr int WEEKS = 6;
constexpr int LAST_YEAR = 9999;

struct MonthGrid {
    Vec2 corner;  // of the first day's cell
    Vec2 cell;
    float text_size = 0;

    Vec2 at(int column, int row) const {
        return corner + Vec2{cell.x * static_cast<float>(column), cell.y * static_cast<float>(row)};
    }
};

MonthGrid month_grid(Rect area) {
    const Vec2 cell{(area.width() - 2) / DAYS,
                    std::max((area.height() - WEEKDAYS_HEIGHT - 2) / WEEKS, 20.F)};
    // A point in from either side, or the outer lines would be clipped at some zooms.
    return {area.min + Vec2{1, WEEKDAYS_HEIGHT}, cell,
            std::max(std::min(cell.x, cell.y) / 4.5F, 6.F)};
}

void step_month(Date& shown, int months) {
    const Date stepped = add_months(shown, months);
    if (stepped.year >= 1 && stepped.year <= LAST_YEAR) shown = stepped;
}

void calendar_month_header(Ui& ui, Date& shown, Date today) {
    const Vec2 step = STEP_BUTTON.min_size;
    const float title_width = ui.available().width() - 2 * (step.x + ui.style().spacing.x);
    if (button(ui, "<<", STEP_BUTTON).clicked) step_month(shown, -1);

    const gui::Response title =
        ui.allocate({std::max(title_width, 0.F), step.y}, gui::Sense::click);
    ui.clipped(title.rect, [&] {
        ui.painter().text(title.rect.center(), format_date(shown, "%B %Y"), TITLE_STYLE,
                          gui::CENTER);
    });
    if (title.hovered) ui.window().set_cursor(gui::Cursor::pointing_hand);
    if (title.clicked) shown = today;

    if (button(ui, ">>", STEP_BUTTON).clicked) step_month(shown, 1);
}

// Larger than the other numbers, and drawn twice for a bold look.
void paint_emphasised(const gui::Painter& painter, const MonthGrid& grid, Vec2 center,
                      std::string_view text, gui::Color color) {
    const gui::TextStyle style{.size = 1.2F * grid.text_size, .color = color};
    painter.text(center, text, style, gui::CENTER);
    painter.text(center + Vec2{painter.snapped(1), 0}, text, style, gui::CENTER);
}

void paint_weekdays(const gui::Painter& painter, const MonthGrid& grid) {
    for (int column = 0; column < DAYS; ++column) {
        const Vec2 center = grid.at(column, 0) + Vec2{grid.cell.x, -WEEKDAYS_HEIGHT} / 2;
        const std::string_view name = weekday_name(static_cast<Weekday>(column));
        paint_emphasised(painter, grid, center, name.substr(0, 3), gui::BLACK);
    }
}

void paint_days(const gui::Painter& painter, const MonthGrid& grid, Date shown, Date today) {
    const Date first{shown.year, shown.month, 1};
    for (int i = 0; i < DAYS * WEEKS; ++i) {
        const Date date = add_days(first, i - static_cast<int>(weekday(first)));
        const Rect cell = Rect::at(grid.at(i % DAYS, i / DAYS), grid.cell);
        const std::string number = std::to_string(date.day);
        if (date == today) {
            painter.fill_rect(cell, TODAY_FILL);
            paint_emphasised(painter, grid, cell.center(), number, TODAY_NUMBER);
            continue;
        }
        const bool other_month = !is_same_month(date, shown);
        if (other_month) painter.fill_rect(cell, OTHER_MONTH_FILL);
        painter.text(
            cell.center(), number,
            {.size = grid.text_size, .color = other_month ? OTHER_MONTH_NUMBER : gui::BLACK},
            gui::CENTER);
    }
}

void paint_grid_lines(const gui::Painter& painter, const MonthGrid& grid) {
    for (int column = 0; column <= DAYS; ++column) {
        painter.line(grid.at(column, 0), grid.at(column, WEEKS), {gui::BLACK});
    }
    for (int row = 0; row <= WEEKS; ++row) {
        painter.line(grid.at(0, row), grid.at(DAYS, row), {gui::BLACK});
    }
}

}  // namespace

void calendar_tab_ui(App& app, Ui& ui) {
    ui.claim_available();
    const Date today = local_now(app).date;
    Date shown = app.calendar_month.value_or(today);
    ui.row([&] { calendar_month_header(ui, shown, today); });
    app.calendar_month = shown;

    const Vec2 room = ui.available().size();
    const Rect area = ui.allocate({room.x, std::max(room.y - 6, 0.F)});
    const MonthGrid grid = month_grid(area);
    ui.clipped(area, [&] {
        paint_weekdays(ui.painter(), grid);
        paint_days(ui.painter(), grid, shown, today);
        paint_grid_lines(ui.painter(), grid);
    });
}

}  // namespace kestil
