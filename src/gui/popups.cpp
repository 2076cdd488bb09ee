/*
 * Draws tooltips, menus, drop-down lists and dialogs as framed boxes on layers above the window's
 * content. All of them go through `floating_box`, which places a box by the size remembered from
 * its last drawing and then records the new one. Open popups form a stack in the window's memory,
 * where `popup_depth` is the level whose widgets are being built. `popup_rows` raises it while the
 * rows run, so the same open, close and test helpers serve nested menus.
 */
#include "gui/popups.h"

#include <algorithm>
#include <array>

#include "gui/widgets.h"

namespace kestil::gui {
namespace {

constexpr Color FLOATING_OUTLINE = rgb(100, 100, 100);
constexpr Frame MENU_FRAME{
    .margin = Margin::all(4), .rounding = 8, .fill = WINDOW_FILL, .outline = FLOATING_OUTLINE};
constexpr Frame TOOLTIP_FRAME{
    .margin = {7, 7, 4, 4}, .rounding = 5, .fill = WHITE, .outline = FLOATING_OUTLINE};
constexpr Frame DIALOG_FRAME{.margin = Margin::all(16),
                             .rounding = 10,
                             .fill = rgb(206, 206, 206),
                             .outline = FLOATING_OUTLINE};
constexpr Style DIALOG_STYLE{.spacing = {10, 10},
                             .button_padding = {14, 5},
                             .min_widget_height = 26,
                             .widget_fill = rgb(232, 232, 232),
                             .widget_outline = rgb(90, 90, 90)};

constexpr double TOOLTIP_DELAY = 0.5;
constexpr float WIDEST_TOOLTIP = 440;
constexpr Vec2 CURSOR_SIZE{12, 20};
constexpr float WIDEST_DIALOG = 480;
constexpr float DIALOG_TITLE_SIZE = 16;
// A drop-down list grows beyond its width to show its text, up to this.
constexpr float WIDEST_GROWN_LIST = 300;
// 4 of margin and 1 of outline. `popup_rows` and `submenu` calculate with it, so it has to follow
// a change of `MENU_FRAME`.
constexpr float POPUP_INSET = 5;  // the menu frame's margin and outline
constexpr float SCROLL_BAR_ROOM = 12;
constexpr float ARROW_ROOM = 16;
constexpr float WINDOW_EDGE_GAP = 2;

void paint_shadow(const Painter& painter, Rect rect, float rounding) {
    constexpr int RINGS = 6;
    // The rings overlap, so the shadow darkens towards the box: the outermost strip gets one layer
    // of alpha 7, the innermost six, about 15 percent black at full opacity.
    for (int ring = RINGS; ring > 0; --ring) {
        const auto spread = static_cast<float>(ring);
        painter.fill_rect(rect.shrunk(-spread).moved({0, 2}), {0, 0, 0, 7}, rounding + spread);
    }
}

// Draws a framed box on a layer. `place` gives its corner for its size.
Rect floating_box(Ui& ui, Layer layer, Id id, const Frame& frame, float widest,
                  FunctionRef<Vec2(Vec2)> place, Body body) {
    const Rect limits = ui.window().client_rect().shrunk(WINDOW_EDGE_GAP);
    const Vec2 size = ui.window().recall_size(id);
    const Vec2 wanted = place(size);
    // The far edge is applied first and the near edge last, so a box larger than the window keeps
    // its top left corner in view. With limits from 2 to 398 and a width of 500, the far edge asks
    // for -102 and the near edge makes it 2.
    const Vec2 corner{std::max(limits.min.x, std::min(wanted.x, limits.max.x - size.x)),
                      std::max(limits.min.y, std::min(wanted.y, limits.max.y - size.y))};
    const Rect area = Rect::at({std::round(corner.x), std::round(corner.y)}, size);
    const Vec2 room{std::min(widest, limits.width()), limits.height()};
    // The shadow is painted before the frame so that it lies beneath. The size measured here takes
    // effect at the next drawing; `area` still has the remembered one.
    ui.window().remember_size(id, ui.layer(layer, id, area, room, [&] {
        paint_shadow(ui.painter(), area, frame.rounding);
        ui.frame(frame, body);
    }));
    return area;
}

// Under the anchor, or over it where there is no room below.
Vec2 next_to(Ui& ui, Rect anchor, Vec2 size) {
    // With the window ending at 300 and an anchor from 250 to 270, a box 100 high goes to 150. One
    // 260 high fits on neither side, so it is placed below and `floating_box` pushes it up.
    const bool fits_below = anchor.max.y + size.y <= ui.window().client_rect().max.y;
    return {anchor.min.x,
            fits_below || anchor.min.y < size.y ? anchor.max.y : anchor.min.y - size.y};
}

bool is_open(Ui& ui, Id id) {
    const WidgetMemory& memory = ui.window().memory();
    // The entry at index `popup_depth` is the popup open at the current level. While the rows of a
    // first menu are built the depth is 1, so a submenu in it is looked up at index 1.
    return memory.popups.size() > memory.popup_depth && memory.popups[memory.popup_depth].id == id;
}

void close_deeper_popups(Ui& ui) {
    WidgetMemory& memory = ui.window().memory();
    // Drops the popup of the current level and those opened from it, but keeps the ones that
    // enclose the code now running.
    if (memory.popups.size() > memory.popup_depth) memory.popups.resize(memory.popup_depth);
}

void open_popup(Ui& ui, Id id, Rect anchor) {
    // Closing first makes the new entry land at index `popup_depth`, where `is_open` looks, and
    // replaces a sibling that was open.
    close_deeper_popups(ui);
    ui.window().memory().popups.push_back({id, anchor});
}

// The open popup `id`, as wide as its widest row and at least as wide as its anchor.
void popup_rows(Ui& ui, Id id, Body rows, float tallest = TALLEST_POPUP) {
    Window& window = ui.window();
    WidgetMemory& memory = window.memory();
    // The popup must be open, since its entry is read unchecked. The depth has to be lowered again
    // after the rows have run.
    const std::size_t depth = memory.popup_depth++;
    // Copied, because the rows may resize or clear the stack.
    const Rect anchor = memory.popups[depth].anchor;
    const Id rows_id = id.with("rows");
    const Vec2 content = window.recall_size(rows_id);
    const float height =
        std::min(tallest, window.client_rect().height() - 2 * (POPUP_INSET + WINDOW_EDGE_GAP));
    // Rows 200 wide and 500 high, with 360 allowed, need a scroll bar and get a width of 212. An
    // anchor 300 wide would raise that to 290, which the frame's inset brings back to 300.
    const ScrollOptions scrolling{
        .width = std::max(content.x + (content.y > height ? SCROLL_BAR_ROOM : 0),
                          anchor.width() - 2 * POPUP_INSET),
        .height = std::max(height, 0.F),
        .shrink = true};

    const auto list = [&] {
        ui.style().spacing.y = 0;
        ui.style().full_width_rows = true;
        ui.scope(id,
                 [&] { window.remember_size(rows_id, ui.scroll_area("popup", scrolling, rows)); });
    };
    // `submenu` recalls the size of this box under the same "popup" id, so the two have to agree.
    const Rect area = floating_box(
        ui, Layer::popup, id.with("popup"), MENU_FRAME, UNLIMITED,
        [&](Vec2 size) { return next_to(ui, anchor, size); }, list);

    --memory.popup_depth;
    // A row may have closed this popup, as a clicked `menu_entry` does. The index would then be
    // out of range, so the entry is looked up anew.
    if (!is_open(ui, id)) return;
    memory.popups[depth].area = area;
    memory.popups[depth].drawn = true;
}

// It scrolls in a window too small for it, or its buttons would be out of reach, until the window
// has grown. Gives how much of it is out of sight.
Vec2 dialog_body(Ui& ui, Body body) {
    // Works with the size from the last drawing. Content of 300 by 500 in a room of 320 by 400
    // scrolls and gives (0, 100), which `dialog` adds to the room it asks for.
    const Id id = ui.id("body");
    const Vec2 content = ui.window().recall_size(id);
    const Vec2 room = ui.available().size();
    const ScrollOptions scrolling{.width = std::min(content.x + SCROLL_BAR_ROOM, room.x)};
    const bool scrolls = content.y > room.y;
    ui.window().remember_size(
        id, scrolls ? ui.scroll_area("dialog", scrolling, body) : ui.column(body).size());
    return {std::max(content.x - room.x, 0.F), scrolls ? content.y - room.y : 0};
}

// A chevron that points along `direction`.
void paint_arrow(Ui& ui, Vec2 center, Vec2 direction) {
    // Swapping the components gives the crossways axis for a direction along x or y. For (1, 0)
    // the points are (-2, -4), (2, 0) and (-2, 4) around the centre.
    const Vec2 across{direction.y, direction.x};
    const std::array points{center - direction * 2 - across * 4, center + direction * 2,
                            center - direction * 2 + across * 4};
    ui.painter().path(points, {TEXT_COLOR, 1.3F});
}

}  // namespace

void tooltip(Ui& ui, const Response& widget, std::string_view text) {
    const WidgetMemory& memory = ui.window().memory();
    // A popup open at this level suppresses the tooltip. Widgets inside the popup run one level
    // deeper and can still show theirs.
    if (text.empty() || !widget.hovered || widget.held || !ui.input().pointer ||
        memory.popups.size() > memory.popup_depth) {
        return;
    }
    // With the pointer still since 10.0 and the time at 10.2, 0.3 is left. A frame is requested
    // for then, since a resting pointer brings no input to cause one.
    const double wait = memory.pointer_still_since + TOOLTIP_DELAY - ui.time();
    if (wait > 0) {
        ui.context().request_frame_within(wait);
        return;
    }
    // The anchor is as large as a cursor, so the text appears beside the pointer's picture and not
    // beneath it.
    const Rect cursor = Rect::at(*ui.input().pointer, CURSOR_SIZE);
    floating_box(
        ui, Layer::tooltip, widget.id.with("tooltip"), TOOLTIP_FRAME, WIDEST_TOOLTIP,
        [&](Vec2 size) { return next_to(ui, cursor, size); }, [&] { label(ui, text); });
}

void context_menu(Ui& ui, const Response& widget, Body entries) {
    if (widget.secondary_clicked && ui.input().pointer) {
        open_popup(ui, widget.id, Rect::at(*ui.input().pointer, {}));
    }
    // Tested after opening, so the menu is built in the same pass as the click.
    if (is_open(ui, widget.id)) popup_rows(ui, widget.id, entries);
}

bool menu_entry(Ui& ui, std::string_view caption, bool enabled) {
    const Response response = selectable(ui, false, caption, {.enabled = enabled});
    // This runs at the depth of the menu's rows, so hovering an entry closes a submenu opened
    // beside it but not the menu itself.
    if (response.hovered) close_deeper_popups(ui);
    // Clears all levels, so choosing an entry in a submenu closes its parents too.
    if (response.clicked) ui.window().memory().popups.clear();
    return response.clicked;
}

void submenu(Ui& ui, std::string_view caption, Body entries) {
    const Id id = ui.id(caption);
    const float width =
        ui.window().lay_out(caption, {}).size.x + 2 * ui.style().button_padding.x + ARROW_ROOM;
    const Response response = selectable(ui, is_open(ui, id), caption, {.min_size = {width, 0}});
    const Rect row = response.rect;
    paint_arrow(ui, {row.max.x - ARROW_ROOM / 2, row.center().y}, {1, 0});

    // The empty anchor is a placeholder, replaced below before the rows are built.
    if ((response.hovered || response.clicked) && !is_open(ui, id)) open_popup(ui, id, {});
    if (!is_open(ui, id)) return;
    // To the right of its row, or to the left where the window ends.
    const float own_width = ui.window().recall_size(id.with("popup")).x;
    const bool fits_right = row.max.x + own_width <= ui.window().client_rect().max.x;
    WidgetMemory& memory = ui.window().memory();
    // Set anew on each pass so that the submenu follows its row. It is raised by the inset to
    // bring its first entry level with the row. For a row from 150 to 250, a submenu 120 wide in a
    // window ending at 300 does not fit on the right and starts at 30.
    memory.popups[memory.popup_depth].anchor =
        Rect::at({fits_right ? row.max.x : row.min.x - own_width, row.min.y - POPUP_INSET}, {});
    popup_rows(ui, id, entries);
}

Response drop_down(Ui& ui, std::string_view name, std::string_view current, float width, Body rows,
                   float tallest_list) {
    const Vec2 padding{Style{}.button_padding.x, ui.style().button_padding.y};
    const float around_text = padding.x + ARROW_ROOM + 2;
    // A list given a width of 100 may grow to 300 if the wrap width allows; one given 350 keeps
    // 350. Longer text has to fit in one row of what remains beside the padding and arrow.
    const float widest_text =
        std::max(width, std::min(ui.wrap_width(), WIDEST_GROWN_LIST)) - around_text;
    const TextLayout& text =
        ui.window().lay_out(current, {}, {.width = widest_text, .max_rows = 1});
    const Rect rect =
        ui.allocate({std::max(width, text.size.x + around_text),
                     std::max(text.size.y + 2 * padding.y, ui.style().min_widget_height)});
    Response response = pressable(ui, rect, ui.id(name));
    if (response.clicked) open_popup(ui, response.id, rect);

    const bool open = is_open(ui, response.id);
    if (ui.is_visible(rect)) {
        // An open list is reported and painted as focused.
        response.focused = response.focused || open;
        ui.window().describe(name, rect);
        paint_face(ui, response);
        ui.painter().text({rect.min.x + padding.x, rect.center().y}, text, MIDDLE_LEFT);
        paint_arrow(ui, {rect.max.x - ARROW_ROOM / 2 - 2, rect.center().y}, {0, 1});
    }
    // Outside the visibility test, so the list stays up when its box is scrolled out of sight.
    if (open) {
        WidgetMemory& memory = ui.window().memory();
        const std::uint64_t clicks_before = memory.selections;
        popup_rows(ui, response.id, rows, tallest_list);
        // A changed count means that a row was chosen meanwhile. The depth is back at this level
        // by now, so the call closes this list as well.
        if (memory.selections != clicks_before) close_deeper_popups(ui);
    }
    return response;
}

void dialog(Ui& ui, std::string_view title, Body body) {
    WidgetMemory& memory = ui.window().memory();
    const Id id = Id("dialog").with(title);
    memory.dialog_drawn = id;
    // Cleared before the body runs, so `ok_cancel_row` sees a submission from this pass. That row
    // therefore has to come after the fields.
    memory.field_submitted = false;
    // Set while the window's memory does not yet name this dialog, and reset below so that no
    // field built later takes the keyboard.
    memory.focus_next_field = memory.dialog != id;
    const Vec2 middle = ui.window().client_rect().center();
    Vec2 out_of_sight;
    const Rect area = floating_box(
        ui, Layer::dialog, id, DIALOG_FRAME, WIDEST_DIALOG,
        [&](Vec2 size) { return middle - size / 2; },
        [&] {
            ui.style() = DIALOG_STYLE;
            label(ui, title, strong(DIALOG_TITLE_SIZE));
            ui.scope(id, [&] { out_of_sight = dialog_body(ui, body); });
        });
    // Asks for the box, its hidden part and the gap on both sides: 400 by 300 with (0, 100) hidden
    // gives 404 by 404.
    ui.window().make_room_for_dialog(area.size() + out_of_sight + Vec2{1, 1} * 2 * WINDOW_EDGE_GAP);
    memory.focus_next_field = false;
}

OkCancel ok_cancel_row(Ui& ui, bool ok_enabled) {
    constexpr Vec2 BUTTON_SIZE{72, 0};
    OkCancel answer;
    ui.row([&] {
        answer.ok = button(ui, "OK", {.min_size = BUTTON_SIZE, .enabled = ok_enabled}).clicked;
        answer.cancel = button(ui, "Cancel", {.min_size = BUTTON_SIZE}).clicked;
    });
    // Enter respects `ok_enabled` just as the button does.
    answer.ok = answer.ok || (ok_enabled && ui.window().memory().field_submitted);
    // Escape is consumed so that it does not act twice; after a click on Cancel it is not looked
    // at.
    answer.cancel = answer.cancel || ui.input().consume(Key::escape);
    return answer;
}

}  // namespace kestil::gui
