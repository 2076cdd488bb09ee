#include "app/pads/icon_grid.h"

#include <fmt/core.h>

#include "app/pads/icon_painting.h"
#include "app/pads/launching.h"
#include "app/pads/pad_menus.h"
#include "app/window_routines.h"
#include "core/launcher/launch.h"
#include "core/launcher/quick.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr Vec2 CELL_SIZE{80, 90};
constexpr Vec2 ICON_SIZE{32, 32};
constexpr float ICON_TOP = 6;
constexpr float CAPTION_TOP = 42;
constexpr float CELL_ROUNDING = 6;
constexpr gui::Color HOVER_FILL = gui::WHITE;
constexpr gui::Color DRAGGED_OVERLAY{0, 0, 0, 90};
constexpr Placeholder PLACEHOLDER{gui::rgb(105, 105, 105), 4};
constexpr gui::Stroke INSERTION_MARKER{gui::ACCENT, 3};

// Where windows overlap, the icon stays on its own pad.
std::optional<ItemPlace> drop_place(const App& app, std::size_t source_pad, Vec2 cursor) {
    std::optional<ItemPlace> place;
    for (std::size_t i = 0; i < app.store.pads.size(); ++i) {
        const Pad& pad = app.store.pads[i];
        const auto target = app.pads.pad_drop_targets.find(pad.name);
        if ((pad.floating || app.pads.open_pads.contains(pad.name)) &&
            target != app.pads.pad_drop_targets.end() && target->second.window.contains(cursor) &&
            (!place || i == source_pad)) {
            place = {i, insertion_index(target->second.cells, cursor)};
        }
    }
    return place;
}

void drop_icon(App& app, std::optional<Vec2> cursor) {
    const std::optional<ItemPlace> from = std::exchange(app.pads.icon_drag, std::nullopt);
    const auto to = from && cursor ? drop_place(app, from->pad, *cursor) : std::nullopt;
    if (!to) return;
    std::vector<Pad>& pads = app.store.pads;
    const Item* item = item_at(pads, *from);
    const std::string name = item != nullptr ? item->name : "";
    if (const auto moved = move_item(pads, *from, *to); !moved)
        return log_push(app.log, moved.error());
    if (from->pad != to->pad) {
        log_push(app.log, fmt::format("Moved \"{}\" from {} to {}", name, pads[from->pad].name,
                                      pads[to->pad].name));
    }
    save_store(app);
}

void paint_insertion_marker(gui::Window& window, const std::vector<Rect>& cells,
                            std::size_t index) {
    const Rect cell =
        cells.empty() ? Rect::at({4, 4}, CELL_SIZE) : cells[std::min(index, cells.size() - 1)];
    const float x = index > 0 && index >= cells.size() ? cell.max.x : cell.min.x;
    window.foreground().line({x, cell.min.y}, {x, cell.max.y}, INSERTION_MARKER);
}

void publish_drop_target(App& app, gui::Window& window, std::size_t pad_index,
                         const std::vector<Rect>& cells) {
    PadDropTarget& target = app.pads.pad_drop_targets[app.store.pads[pad_index].name];
    target.window = window.outer_rect();
    target.cells = cells;
    for (Rect& cell : target.cells) cell = cell.moved(window.inner_rect().min);
    if (!app.pads.icon_drag) return;

    window.set_cursor(gui::Cursor::grabbing);
    const std::optional<Vec2> cursor = cursor_in_points(app, window);
    if (cursor && target.window.contains(*cursor)) {
        paint_insertion_marker(window, cells, insertion_index(target.cells, *cursor));
    }
}

void paint_cell(App& app, Ui& ui, ItemPlace place, const gui::Response& cell) {
    const Item& item = *item_at(app.store.pads, place);
    const gui::Painter painter = ui.painter();
    const Vec2 top{cell.rect.center().x, cell.rect.min.y};
    if (cell.hovered) painter.fill_rect(cell.rect, HOVER_FILL, CELL_ROUNDING);
    paint_item_icon(app, painter, item, Rect::at(top + Vec2{-ICON_SIZE.x / 2, ICON_TOP}, ICON_SIZE),
                    PLACEHOLDER);
    painter.text(top + Vec2{0, CAPTION_TOP}, icon_caption_layout(ui, item.name), gui::TOP_CENTER);
    if (app.pads.icon_drag == place) painter.fill_rect(cell.rect, DRAGGED_OVERLAY, CELL_ROUNDING);
    if (cell.hovered) {
        tooltip(
            ui, cell,
            command_with_args(item) + (item.launches > 0 ? "\n" + launch_count_text(item) : ""));
    }
}

// True when a drag that began on this pad has ended.
bool pad_icon_grid(App& app, Ui& ui, std::size_t pad_index, std::vector<Rect>& cells) {
    ui.style().spacing = {0, 0};
    const Pad& pad = app.store.pads[pad_index];
    bool dropped = false;
    for (std::size_t i = 0; i < pad.items.size(); ++i) {
        const ItemPlace place{pad_index, i};
        const gui::Response cell = ui.allocate(CELL_SIZE, gui::Sense::drag);
        cells.push_back(cell.rect);
        if (cell.drag_started) app.pads.icon_drag = place;
        if (ui.is_visible(cell.rect)) paint_cell(app, ui, place, cell);
        if (cell.double_clicked) launch_item_counted(app, pad.name, pad.items[i]);
        dropped = dropped || cell.drag_ended;
        context_menu(ui, cell, [&] { icon_context_menu(app, ui, place); });
    }
    return dropped;
}

}  // namespace

void pad_content_area(App& app, Ui& ui, std::size_t pad_index) {
    std::vector<Rect> cells;
    bool dropped = false;
    ui.scroll_area("icons", {}, [&] {
        ui.wrapping_row([&] { dropped = pad_icon_grid(app, ui, pad_index, cells); });
    });
    pad_context_menu(app, ui, ui.interact(ui.visible_rect(), "background", gui::Sense::click),
                     pad_index);
    publish_drop_target(app, ui.window(), pad_index, cells);
    if (dropped) drop_icon(app, cursor_in_points(app, ui.window()));
}

void end_released_drag(App& app, gui::Context& context) {
    if (app.pads.icon_drag && app.mouse_poll && !app.mouse_poll->primary_down)
        drop_icon(app, cursor_in_points(app, context.main_window()));
}

}  // namespace kestil
