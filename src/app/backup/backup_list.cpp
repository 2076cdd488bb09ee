#include "app/backup/backup_list.h"

#include <algorithm>

#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr gui::Frame LIST_FRAME{
    .rounding = 6, .fill = gui::WHITE, .outline = gui::rgb(120, 120, 120)};
constexpr gui::Color SELECTED_FILL = gui::rgb(51, 153, 255);
constexpr gui::Color ICON_OUTLINE = gui::rgb(110, 110, 110);
constexpr gui::Stroke ARROW_LINE{gui::rgb(60, 60, 60), 2};
constexpr float ROW_HEIGHT = 19;
constexpr Vec2 ICON_OFFSET{3, 3};
constexpr Vec2 NAME_OFFSET{24, 2};
constexpr float NAME_END_GAP = 6;

void paint_row_icon(const gui::Painter& painter, Vec2 at, BrowserRowKind kind) {
    const auto box = [&](Rect rect, float rounding, gui::Color fill,
                         gui::Color outline = ICON_OUTLINE) {
        painter.box(rect.moved(at), {.rounding = rounding, .fill = fill, .outline = outline});
    };
    switch (kind) {
        case BrowserRowKind::Back:
            for (const Vec2 end : {Vec2{7, 12}, Vec2{2, 6}, Vec2{12, 6}}) {
                painter.line(at + Vec2{7, 1}, at + end, ARROW_LINE);
            }
            break;
        case BrowserRowKind::Drive: box({{0, 0}, {16, 13}}, 2, gui::rgb(190, 190, 190)); break;
        case BrowserRowKind::Folder:
            box({{0, 0}, {7, 4}}, 1, gui::rgb(222, 178, 60), {});
            box({{0, 3}, {16, 13}}, 1, gui::rgb(244, 206, 88));
            break;
        case BrowserRowKind::File: box({{2, -1}, {13, 14}}, 1, gui::WHITE); break;
    }
}

// From all the rows, so that the sideways bar does not come and go with those in view. A name of
// wide letters is wider than seven points a byte: it is measured once it is in view.
float estimated_width(BackupListRows rows) {
    std::size_t longest = 0;
    for (std::size_t i = 0; i < rows.count; ++i)
        longest = std::max(longest, rows.at(i).name.size());
    return 7 * static_cast<float>(longest) + 30;
}

float measured_width(gui::Window& window, std::string_view name) {
    return NAME_OFFSET.x + window.line_width(name, {}) + NAME_END_GAP;
}

gui::Response backup_list_row(gui::Ui& ui, BackupListRow row, float width, bool selected) {
    const gui::Response response = ui.allocate({width, ROW_HEIGHT}, gui::Sense::click);
    const gui::Painter painter = ui.painter();
    if (selected) painter.fill_rect(response.rect, SELECTED_FILL);
    paint_row_icon(painter, response.rect.min + ICON_OFFSET, row.kind);
    painter.text(response.rect.min + NAME_OFFSET, row.name,
                 {.color = selected ? gui::WHITE : gui::BLACK});
    return response;
}

}  // namespace

std::optional<std::size_t> framed_backup_list(gui::Ui& ui, std::string_view name, Vec2 size,
                                              BackupListRows rows, ListSelection& selection) {
    std::optional<std::size_t> double_clicked;
    const auto backup_list_rows = [&] {
        const float width =
            std::max({ui.available().width(), estimated_width(rows), selection.widest_seen});
        visible_rows(ui, rows.count, ROW_HEIGHT, [&](std::size_t i) {
            const BackupListRow shown = rows.at(i);
            selection.widest_seen =
                std::max(selection.widest_seen, measured_width(ui.window(), shown.name));
            const gui::Response row = backup_list_row(ui, shown, width, selection.rows.contains(i));
            const gui::Modifiers held = ui.input().modifiers;
            if (row.clicked) selection.click(i, held.shift, held.ctrl);
            if (row.double_clicked) double_clicked = i;
        });
    };
    const Rect area = ui.allocate(size);
    ui.panel(area, LIST_FRAME, [&] { ui.scroll_area(name, {.sideways = true}, backup_list_rows); });
    return double_clicked;
}

}  // namespace kestil
