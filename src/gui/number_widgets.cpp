/*
 * Lets a number be changed by dragging, by typing and with the arrow keys. A number field is a
 * draggable caption until it has the focus, and then a text editor; a slider is a track followed
 * by such a field on the same value. Changes go through `assign`, which snaps to the step and
 * keeps the bounds. What must last between frames, the text being typed and the unrounded drag
 * position, lies in the window's `WidgetMemory`, where the number fields share one entry of each.
 */
#include <algorithm>
#include <charconv>
#include <cmath>

#include <fmt/core.h>

#include "base/text.h"
#include "gui/widgets.h"

namespace kestil::gui {
namespace {

constexpr float NARROWEST_FIELD = 40;
constexpr float TRACK_LENGTH = 120;
constexpr float TRACK_THICKNESS = 5;
constexpr float KNOB_RADIUS = 7.5F;
constexpr Color TRACK_COLOR = rgb(170, 170, 170);
constexpr int CONTINUOUS_STEPS = 100;

// Bounds may lie near the largest double, so the arithmetic here is done on halves.
double half_range(const NumberOptions& options) {
    return options.max / 2 - options.min / 2;
}

// Without a step, a key moves a hundredth of the range: for 0 to 50 that is 25 / 100 * 2 = 0.5.
double key_step(const NumberOptions& options) {
    return options.step > 0 ? options.step : half_range(options) / CONTINUOUS_STEPS * 2;
}

int decimals_of(const NumberOptions& options) {
    constexpr int MOST_DECIMALS = 9;
    const double step = key_step(options);
    // An empty range has no step, and the logarithm below needs a positive one.
    if (step <= 0) return 0;
    if (options.step <= 0) {
        // One digit finer than the step's first: 0.5 gives 2 decimals, 20 gives none.
        return static_cast<int>(
            std::clamp<double>(1 - std::floor(std::log10(step)), 0, MOST_DECIMALS));
    }
    int decimals = 0;
    // Counts the tenfold scalings until the step is whole: 0.25, 2.5, 25 makes 2 decimals. The
    // tolerance absorbs binary noise, and a step such as 1/3 stops at the limit.
    for (double scaled = step;
         decimals < MOST_DECIMALS && std::abs(scaled - std::round(scaled)) > 1e-6 * scaled;
         scaled *= 10) {
        ++decimals;
    }
    return decimals;
}

// The whole text must be one finite number, so an empty text, "12 mm" and "inf" all give none.
std::optional<double> parse_number(std::string_view text) {
    text = trim(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string number_text(double value, const NumberOptions& options) {
    if (options.format) return options.format(value);
    if (std::abs(value) >= 1e15) return fmt::format("{:.3e}", value);
    const std::string text = fmt::format("{:.{}f}", value, decimals_of(options));
    // A stepped value off the grid of whole steps, such as a bound, is not shown rounded.
    return options.step > 0 && parse_number(text) != value ? fmt::format("{:.9g}", value) : text;
}

// Stores the allowed value nearest to `wanted`, and tells whether that is a change.
bool assign(double& value, double wanted, const NumberOptions& options) {
    // The grid starts at the lower bound, not at zero: with a minimum of 1 and a step of 5, 8
    // becomes 6. Clamping comes after, so an upper bound off the grid can be reached: from 0 to 10
    // by 4, 10 rounds to 12 and is cut back to 10.
    if (options.step > 0) {
        const double steps = std::round((wanted - options.min) / options.step);
        const double stepped = options.min + steps * options.step;
        // Printing drops the noise of binary fractions: three steps of 0.1 are 0.3.
        wanted = parse_number(fmt::format("{:.14g}", stepped)).value_or(wanted);
    }
    // The clamp below would turn NaN into the lower bound.
    if (std::isnan(wanted)) return false;
    // If the bounds are crossed the lower one wins, where `std::clamp` would be undefined.
    wanted = std::max(options.min, std::min(wanted, options.max));
    return std::exchange(value, wanted) != wanted;
}

// At most one step a frame. The result is false also when a key was taken but the value already
// lay at its bound.
bool step_by_keys(Ui& ui, Key less, Key more, double& value, const NumberOptions& options) {
    if (ui.input().consume(more)) return assign(value, value + key_step(options), options);
    if (ui.input().consume(less)) return assign(value, value - key_step(options), options);
    return false;
}

// The value follows each key, so that a click on a button next to the field already sees it.
Response type_number(Ui& ui, std::string_view name, float width, double& value,
                     const NumberOptions& options) {
    WidgetMemory::NumberEntry& entry = ui.window().memory().number_entry;
    const Id id = ui.id(name);
    // Runs before the text field, so that the editor shows the stepped value in the same frame.
    const bool stepped = step_by_keys(ui, Key::down, Key::up, value, options);
    // The text is written only on entry or after a step, and selected whole so that typing
    // replaces it. Otherwise it stays as typed, even when it is half a number or beyond a bound:
    // with a maximum of 100, "250" stays in the editor while the value is 100.
    if (std::exchange(entry.id, id) != id || stepped) {
        entry.text = number_text(value, options);
        text_editor(ui, name).select(0, count_chars(entry.text));
    }
    Response response = text_field(ui, name, entry.text, {.width = width});
    const std::optional<double> typed = response.changed ? parse_number(entry.text) : std::nullopt;
    response.changed = (typed && assign(value, *typed, options)) || stepped;
    // A drag in the editor does not drag the number.
    response.dragged = response.drag_started = response.drag_ended = false;
    return response;
}

}  // namespace

Response number_field(Ui& ui, std::string_view name, double& value, const NumberOptions& options) {
    Window& window = ui.window();
    WidgetMemory& memory = window.memory();
    const Id id = ui.id(name);
    const auto caption = [&] { return number_text(value, options).append(options.suffix); };
    const Vec2 padded = window.lay_out(caption(), {}).size + ui.style().button_padding * 2;
    const float width = options.width > 0 ? options.width : std::max(padded.x, NARROWEST_FIELD);

    // A press inside this field's editor keeps the editor for the frame even if the focus is not
    // on it, so the press goes to the text and starts no drag.
    const bool pressed_again = memory.number_entry.id == id && ui.input().button &&
                               ui.input().pointer &&
                               text_editor(ui, name).area.contains(*ui.input().pointer);
    if (window.focus().is_on(id) || pressed_again)
        return type_number(ui, name, width, value, options);
    // Cleared so that the next entry starts from the current value, but only if no other field has
    // taken it over.
    if (memory.number_entry.id == id) memory.number_entry = {};

    const Rect rect = ui.allocate({width, std::max(padded.y, ui.style().min_widget_height)});
    Response response = ui.interact(rect, id, Sense::drag);
    ui.enrol_for_focus(response);
    if (response.clicked) window.focus().give_to(id);
    if (response.pressed) {
        memory.drag_origin = value;
    } else if (response.held) {
        // Movement is summed here unrounded, since small moves would be lost in a stepped value:
        // with a step of 1, 5 goes to 5.3 and then 5.6, which shows as 6. Clamping the sum makes a
        // drag turned back at a bound act at once.
        memory.drag_origin = std::max(
            options.min,
            std::min(memory.drag_origin + ui.input().pointer_delta.x * options.speed, options.max));
        response.changed = response.dragged && assign(value, memory.drag_origin, options);
    }
    if (response.hovered || response.dragged) window.set_cursor(Cursor::resize_horizontal);

    if (ui.is_visible(rect)) {
        window.describe(name, rect);
        paint_face(ui, response);
        ui.painter().text(rect.center(), caption(), {}, CENTER);
    }
    return response;
}

// The bounds must fit in an int, as the conversion back is undefined beyond it.
Response number_field(Ui& ui, std::string_view name, int& value, NumberOptions options) {
    options.step = 1;
    double number = value;
    const Response response = number_field(ui, name, number, options);
    value = static_cast<int>(number);
    return response;
}

namespace {

Response slider_track(Ui& ui, std::string_view name, double& value, const NumberOptions& options) {
    const Rect rect = ui.allocate({TRACK_LENGTH, ui.style().min_widget_height});
    // Shorter than the widget by a knob's radius at each end, 105 of 120, so the knob stays inside
    // at both bounds.
    const Rect rail =
        Rect::around(rect.center(), {TRACK_LENGTH - 2 * KNOB_RADIUS, TRACK_THICKNESS});
    Response response = ui.interact(rect, ui.id(name), Sense::drag);
    ui.enrol_for_focus(response);
    // The knob follows from the press on, so a click is a short drag.
    response.dragged = response.held;
    response.drag_ended = response.drag_ended || response.clicked;
    if (response.held && ui.input().pointer) {
        const double share =
            std::clamp((ui.input().pointer->x - rail.min.x) / rail.width(), 0.F, 1.F);
        // Weighting the bounds avoids their difference, which could overflow.
        double wanted = options.min * (1 - share) + options.max * share;
        // Between the ends a continuous value is rounded to what is shown: a third of 0 to 50
        // becomes 16.67. The ends are left out so that the bounds are met exactly. A custom format
        // that does not parse leaves the value unrounded.
        if (options.step <= 0 && share > 0 && share < 1) {
            wanted = parse_number(number_text(wanted, options)).value_or(wanted);
        }
        response.changed = assign(value, wanted, options);
    } else if (response.focused) {
        response.changed = step_by_keys(ui, Key::left, Key::right, value, options);
    }
    if (!ui.is_visible(rect)) return response;

    // An empty range puts the knob at the left instead of dividing by zero.
    const double share =
        half_range(options) > 0 ? (value / 2 - options.min / 2) / half_range(options) : 0;
    const float x = rail.min.x + rail.width() * static_cast<float>(std::clamp(share, 0., 1.));
    const Vec2 knob{x, rail.center().y};
    const bool lit = response.hovered || response.held || response.focused;
    const Painter painter = ui.painter();
    ui.window().describe(name, rect);
    painter.fill_rect(rail, TRACK_COLOR, TRACK_THICKNESS);
    painter.fill_rect({rail.min, {x, rail.max.y}}, ACCENT, TRACK_THICKNESS);
    painter.fill_circle(knob, KNOB_RADIUS, WHITE);
    painter.stroke_circle(knob, KNOB_RADIUS, {lit ? ACCENT : HINT_COLOR});
    painter.fill_circle(knob, KNOB_RADIUS * (lit ? 0.6F : 0.45F), ACCENT);
    return response;
}

}  // namespace

Response slider(Ui& ui, std::string_view name, double& value, const NumberOptions& options) {
    Response response;
    const Rect rect = ui.row([&] {
        ui.style().spacing.x = Style{}.spacing.x;
        response = slider_track(ui, name, value, options);
        NumberOptions field_options = options;
        // Dragging the field across a track's length covers the whole range: 0 to 60 gives 0.5 a
        // pixel.
        field_options.speed = half_range(options) / TRACK_LENGTH * 2;
        // The longer name gives the field an id apart from the track's. Coming second, it already
        // shows what the track changed.
        const Response field = number_field(ui, std::string(name) + " value", value, field_options);
        response.changed = response.changed || field.changed;
        response.dragged = response.dragged || field.dragged;
        response.drag_ended = response.drag_ended || field.drag_ended;
    });
    response.rect = rect;
    return response;
}

}  // namespace kestil::gui
