/*
 * Builds the widgets out of `Ui` calls. Most lay out their text, take room for it, ask what the
 * user did there and then paint from that answer, so that a hover or click shows in the same
 * frame. `pressable` is the shared step that gives mouse and keyboard the same effect. The widgets
 * keep no values of their own: the caller passes in what is ticked or selected, and `checkbox`
 * alone writes it back.
 */
#include "gui/widgets.h"

#include <algorithm>
#include <array>

namespace kestil::gui {
namespace {

constexpr Color HOVER_FILL = rgb(226, 238, 250);
constexpr Color HELD_FILL = rgb(196, 220, 244);
constexpr Color SEPARATOR_COLOR = rgb(175, 175, 175);
constexpr Color MARK_OUTLINE = rgb(125, 125, 125);
constexpr float SEPARATOR_ROOM = 6;
constexpr float MARK_SIZE = 15;
constexpr float MARK_GAP = 6;
constexpr float MARK_ROUNDING = 3.5F;

// Lays out a button's caption and takes the room for it.
Response captioned_button(Ui& ui, const TextLayout& caption, const ButtonOptions& options,
                          bool full_width) {
    // The two minimum sizes work differently: `min_size.x` is a lower limit, while a `min_size.y`
    // above 0 is the exact height, even if the padded caption is taller.
    const Vec2 padded = caption.size + ui.style().button_padding * 2;
    Rect rect =
        ui.allocate({std::max(padded.x, options.min_size.x),
                     options.min_size.y > 0 ? options.min_size.y
                                            : std::max(padded.y, ui.style().min_widget_height)});
    // Stretched only after the room was taken, so the container grows by the caption's width and
    // not by the full row.
    if (full_width) rect.max.x = std::max(rect.max.x, ui.available().max.x);
    // The caption is part of the id, so a button whose caption changes counts as another widget
    // and loses the focus.
    const Response response = pressable(ui, rect, ui.next_id().with(caption.text));
    tooltip(ui, response, options.tooltip);
    return response;
}

// A tick box or radio button with its caption; `paint_mark` gets the square for the mark.
Response marked_caption(Ui& ui, std::string_view caption, const TextStyle& style,
                        FunctionRef<void(const Response&, Rect)> paint_mark) {
    // With a caption, the text starts 21 points in and wraps in that much less width, so that
    // further rows line up beside the mark and not beneath it.
    const float indent = caption.empty() ? MARK_SIZE : MARK_SIZE + MARK_GAP;
    const TextLayout& layout = ui.window().lay_out(caption, style, {ui.wrap_width() - indent});
    const Rect rect = ui.allocate(
        {indent + layout.size.x, std::max(layout.size.y, ui.style().min_widget_height)});
    const Response response = pressable(ui, rect, ui.next_id().with(caption));
    // Skips the painting alone. Room, id and focus are dealt with before, so the layout and the
    // order of ids do not depend on what is in view.
    if (ui.is_visible(rect)) {
        const float middle = rect.center().y;
        paint_mark(response, Rect::at({rect.min.x, std::round(middle - MARK_SIZE / 2)},
                                      {MARK_SIZE, MARK_SIZE}));
        ui.painter().text({rect.min.x + indent, middle}, layout, MIDDLE_LEFT);
    }
    return response;
}

// When `on`, the fill is already `ACCENT` and an outline of that colour would not stand out, so a
// lit mark gets a black one.
Frame mark_look(Ui& ui, const Response& response, bool on) {
    const bool lit = response.hovered || response.focused;
    return {.rounding = MARK_ROUNDING,
            .fill = on    ? ACCENT
                    : lit ? HOVER_FILL
                          : ui.style().field_fill,
            .outline = on && lit   ? BLACK
                       : on || lit ? ACCENT
                                   : MARK_OUTLINE};
}

}  // namespace

Response pressable(Ui& ui, Rect rect, Id id) {
    Response response = ui.interact(rect, id, Sense::click);
    ui.enrol_for_focus(response);
    // The focus is tested first, so that a widget without it leaves the keys for others. A
    // disabled widget never gets `focused` from `enrol_for_focus`, so keys do not reach it either.
    if (response.focused && (ui.input().consume(Key::space) || ui.input().consume(Key::enter))) {
        response.clicked = true;
    }
    return response;
}

void paint_face(Ui& ui, const Response& response) {
    const bool lit = response.hovered || response.held || response.focused;
    ui.painter().box(response.rect, {.rounding = WIDGET_ROUNDING,
                                     .fill = response.held      ? HELD_FILL
                                             : response.hovered ? HOVER_FILL
                                                                : ui.style().widget_fill,
                                     .outline = lit ? ACCENT : ui.style().widget_outline});
}

Response label(Ui& ui, const TextLayout& layout, Sense sense) {
    const Response response = ui.allocate(layout.size, sense);
    ui.painter().text(response.rect.min, layout);
    return response;
}

Response label(Ui& ui, std::string_view text, const TextStyle& style) {
    return label(ui, ui.window().lay_out(text, style, {ui.wrap_width()}));
}

Response label(Ui& ui, const RichText& text) {
    return label(ui, ui.window().lay_out(text, {ui.wrap_width()}));
}

Response link(Ui& ui, std::string_view text, TextStyle style) {
    const Wrapping wrapping{ui.wrap_width()};
    const Rect rect = ui.allocate(ui.window().lay_out(text, style, wrapping).size);
    const Response response = pressable(ui, rect, ui.next_id().with(text));
    if (response.hovered) ui.window().set_cursor(Cursor::pointing_hand);
    // Whether to underline is known only after the room is taken, hence the second layout. It fits
    // the same room because row breaks and sizes depend on the font family and text size, not on
    // the underline.
    style.underline = style.underline || response.hovered || response.focused;
    ui.painter().text(rect.min, ui.window().lay_out(text, style, wrapping));
    return response;
}

Response button(Ui& ui, std::string_view caption, const ButtonOptions& options) {
    Response response;
    ui.enabled(options.enabled, [&] {
        const TextLayout& layout = ui.window().lay_out(caption, options.text);
        // Runs inside `enabled`, as do the painting calls, so a disabled button both ignores the
        // mouse and is drawn faded.
        response = captioned_button(ui, layout, options, false);
        paint_face(ui, response);
        ui.painter().text(response.rect.center(), layout, CENTER);
    });
    return response;
}

Response selectable(Ui& ui, bool selected, std::string_view caption, const ButtonOptions& options) {
    Response response;
    ui.enabled(options.enabled, [&] {
        // In a row there is no full width to take, since other items may follow at the right.
        const bool full_width = ui.style().full_width_rows && ui.flows_down();
        const TextLayout& layout = ui.window().lay_out(caption, options.text);
        response = captioned_button(ui, layout, options, full_width);
        // Counts clicks on an entry that is already selected as well.
        if (response.clicked) ++ui.window().memory().selections;
        const Rect rect = response.rect;
        if (selected) {
            // A selected entry looks the same under the mouse, and only the focus adds an outline.
            // One that is not selected has no face at all until it is hovered or focused.
            ui.painter().box(rect, {.rounding = WIDGET_ROUNDING,
                                    .fill = SELECTION_FILL,
                                    .outline = response.focused ? ACCENT : Color{}});
        } else if (response.hovered || response.focused) {
            paint_face(ui, response);
        }
        if (full_width) {
            ui.painter().text({rect.min.x + ui.style().button_padding.x, rect.center().y}, layout,
                              MIDDLE_LEFT);
        } else {
            ui.painter().text(rect.center(), layout, CENTER);
        }
    });
    return response;
}

Response checkbox(Ui& ui, bool& ticked, std::string_view caption, const ButtonOptions& options) {
    const auto paint_tick = [&](const Response& response, Rect square) {
        // The state after this click: a ticked box that was clicked gives true != true, so it is
        // painted empty. This holds only because `ticked` is flipped after the painting; flipping
        // it earlier would show the old state for one frame.
        const bool on = ticked != response.clicked;
        ui.painter().box(square, mark_look(ui, response, on));
        if (!on) return;
        // The three points are offsets within the square of `MARK_SIZE`, so they have to change
        // along with it.
        const std::array tick{square.min + Vec2{3.5F, 7.7F}, square.min + Vec2{6.3F, 10.5F},
                              square.min + Vec2{11.5F, 4.7F}};
        ui.painter().path(tick, {WHITE, 1.8F});
    };
    Response response;
    ui.enabled(options.enabled,
               [&] { response = marked_caption(ui, caption, options.text, paint_tick); });
    tooltip(ui, response, options.tooltip);
    response.changed = response.clicked;
    if (response.changed) ticked = !ticked;
    return response;
}

// Reports the click and leaves it to the caller to change the selection, so `selected` is still
// the old state while this is painted.
Response radio(Ui& ui, bool selected, std::string_view caption) {
    return marked_caption(ui, caption, {}, [&](const Response& response, Rect square) {
        // Only the two colours are used, as the mark is drawn as a circle.
        const Frame look = mark_look(ui, response, selected);
        ui.painter().fill_circle(square.center(), MARK_SIZE / 2, look.fill);
        ui.painter().stroke_circle(square.center(), MARK_SIZE / 2, {look.outline});
        if (selected) ui.painter().fill_circle(square.center(), MARK_SIZE / 5, WHITE);
    });
}

void separator(Ui& ui) {
    if (ui.flows_down()) {
        // It spans the room without claiming it, so that a frame or menu stays as wide as it was.
        const float width = ui.available().width();
        const Vec2 start{ui.available().min.x, ui.allocate({0, SEPARATOR_ROOM}).center().y};
        ui.painter().line(start, start + Vec2{width, 0}, {SEPARATOR_COLOR});
    } else {
        const float top = ui.available().min.y;
        // Takes no height, so a separator never makes its row taller.
        const Rect rect = ui.allocate({SEPARATOR_ROOM, 0});
        // In the centring flows, an item without height lands in the middle of the row, so half
        // the height leads back to the top: in a row of 30 that starts at 100, the item is at 115
        // and the line starts at 100. In `right_top` the item is at the top already.
        const float y = ui.flow() == Flow::right_top ? top : rect.min.y - ui.row_height() / 2;
        ui.painter().line({rect.center().x, y}, {rect.center().x, y + ui.row_height()},
                          {SEPARATOR_COLOR});
    }
}

Response image(Ui& ui, const Texture& texture, Vec2 size) {
    const Response response = ui.allocate(size, Sense::hover);
    ui.painter().image(texture, response.rect);
    return response;
}

void progress_bar(Ui& ui, float fraction, std::string_view text, float width, float height) {
    const Rect rect = ui.allocate({width_to_take(ui, width), height});
    if (!ui.is_visible(rect)) return;
    // Written as a test for more than 0 so that NaN, for which each comparison is false, gives an
    // empty bar.
    const float done = fraction > 0 ? std::min(fraction, 1.F) : 0;
    ui.painter().fill_rect(rect, ui.style().field_fill, WIDGET_ROUNDING);
    // Paints the whole bar and clips it to the part that is done: at 0.25 of 200 points, the first
    // 50 show. The left corners stay rounded and the moving edge straight, which a narrower
    // rounded rectangle would not give.
    ui.clipped(Rect::at(rect.min, {rect.width() * done, rect.height()}),
               [&] { ui.painter().fill_rect(rect, SELECTION_FILL, WIDGET_ROUNDING); });
    ui.painter().stroke_rect(rect, {ui.style().widget_outline}, WIDGET_ROUNDING);
    ui.clipped(rect, [&] {
        ui.painter().text({rect.min.x + ui.style().button_padding.x, rect.center().y}, text, {},
                          MIDDLE_LEFT);
    });
}

// Calls `row` just for the rows in view and leaves blank space for the others, so a long list
// costs little and still has its full height. Each row has to be exactly `row_height` tall, or the
// rows drift away from the places worked out here.
void visible_rows(Ui& ui, std::size_t count, float row_height, FunctionRef<void(std::size_t)> row) {
    ui.column([&] {
        // Spacing would add to each row's height. The change ends with the column, whose region
        // restores the style.
        ui.style().spacing.y = 0;
        const Id list = ui.next_id();
        // Moves the visible part into the list's own coordinates, where row 0 starts at 0.
        const Rect visible = ui.visible_rect().moved(Vec2{} - ui.available().min);
        const auto row_at = [&](float y) {
            return std::min(count, static_cast<std::size_t>(std::max(y / row_height, 0.F)));
        };
        const std::size_t first = row_at(visible.min.y);
        // The added height takes in a row that shows only in part. With rows of 20 and 50 to 130
        // in view, `first` is 2 and `end` is 7, so rows 2 to 6 cover 40 to 140.
        const std::size_t end = std::max(first, row_at(visible.max.y + row_height));
        ui.space(static_cast<float>(first) * row_height);
        // The scope goes by the row's index in the list and not by its place on screen, so a row's
        // widgets keep their ids while the list scrolls.
        for (std::size_t i = first; i < end; ++i) ui.scope(list.with(i), [&] { row(i); });
        // Makes up the full height: for 100 rows in the example above, 40 before, 100 shown and
        // 1860 after give 2000.
        ui.space(static_cast<float>(count - end) * row_height);
    });
}

}  // namespace kestil::gui
