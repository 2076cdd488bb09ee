#include "app/pads/pads_ui.h"

#include <algorithm>

#include <fmt/core.h>

#include "app/pads/icon_grid.h"
#include "app/pads/launching.h"
#include "app/pads/pad_menus.h"
#include "app/window_routines.h"
#include "core/launcher/shortcut.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr gui::Color STRIP_FILL = gui::rgb(105, 105, 105);
constexpr gui::Color STRIP_TEXT = gui::rgb(255, 255, 0);
constexpr gui::Frame ICON_AREA_FRAME{.fill = gui::rgb(160, 160, 160)};
constexpr float STRIP_TEXT_SIZE = 16;
// A click can be over in less than the usual 40 ms between two samples of the mouse.
constexpr double EDGE_SAMPLE_GAP = 0.010;
constexpr double EDGE_WATCH_SECONDS = 3;

bool is_out(const App& app, const Pad& pad) {
    return pad.floating || app.pads.open_pads.contains(pad.name);
}

void pad_title_bar(App& app, Ui& ui, std::size_t index, Rect strip) {
    const Pad& pad = app.store.pads[index];
    const bool peeking = app.pads.pads_peek && !is_out(app, pad);
    ui.painter().fill_rect(strip, peeking ? STRIP_TEXT : STRIP_FILL);
    const gui::TextStyle style{.size = STRIP_TEXT_SIZE, .color = peeking ? gui::BLACK : STRIP_TEXT};
    ui.painter().text(strip.center(), ui.window().lay_out(pad.name, style, {strip.width(), 1}),
                      gui::CENTER);

    const gui::Response response = ui.interact(strip, "name strip", gui::Sense::click);
    if (response.clicked && !pad.floating && app.frame_time >= app.pads.pads_hold_off_until) {
        app.pads.toggle_pad(pad.name);
    }
    // The menu lies inside the window, which therefore has to come down for it to be seen.
    if (response.secondary_clicked && !app.pads.cursor_at_top && !pad.floating) {
        app.pads.open_pads.insert(pad.name);
    }
    pad_context_menu(app, ui, response, index);
}

void auto_close(App& app, const gui::Window& window, const Pad& pad) {
    PadRuntime& state = app.pads;
    const std::optional<Vec2> cursor = cursor_in_points(app, window);
    if (!cursor) return;
    if (!app.store.auto_close || !state.open_pads.contains(pad.name) || state.pad_dialog) {
        state.pad_last_use.erase(pad.name);
        return;
    }
    double& last_use = state.pad_last_use.try_emplace(pad.name, app.frame_time).first->second;
    if (app.mouse_active && window.outer_rect().contains(*cursor)) last_use = app.frame_time;
    if (app.frame_time - last_use <= app.store.auto_close_secs) return;

    state.open_pads.erase(pad.name);
    state.pad_last_use.erase(pad.name);
    log_push(app.log, fmt::format("Pad closed after {} of no use: {}",
                                  auto_close_duration_text(app.store.auto_close_secs), pad.name));
}

// On its monitor, whatever the scale that its stored place was taken at. The place is stored for
// the pad's own size, and a dialog that it grew for is kept on the monitor as well.
float docked_x(App& app, const gui::Window& window, Pad& pad, float x) {
    const Vec2 whole = window.outer_rect().size();
    const Vec2 own = whole - (window.client_rect().size() - window.chosen_size());
    const float kept = on_its_monitor(window, {x, 0}, own).x;
    if (pad.pos && pad.pos->x != kept) {
        pad.pos->x = kept;
        app.store_dirty_since = app.frame_time;
    }
    return on_its_monitor(window, {kept, 0}, whole).x;
}

// The top of a docked pad: all of it in sight, or only its strip.
float docked_y(const App& app, const Pad& pad, float height) {
    const float in_sight = app.pads.pads_peek ? NAME_STRIP_HEIGHT : app.store.reveal_px;
    return is_out(app, pad) ? 0 : in_sight - height;
}

void place_pad(App& app, gui::Window& window, std::size_t index, bool settling) {
    Pad& pad = app.store.pads[index];
    const Vec2 position = pad_position(pad, index);
    if (settling) keep_inner_size(window, pad.size.value_or(DEFAULT_PAD_SIZE));
    if (pad.floating) window.show_only_part(std::nullopt);
    if (!pad.floating) {
        auto_close(app, window, pad);
        const float y = docked_y(app, pad, window.outer_rect().height());
        keep_outer_position(window, {docked_x(app, window, pad, position.x), y});
        // What is pushed out of sight would otherwise cover a monitor above.
        window.show_only_part(y < 0 ? std::optional(Rect{{0, -y}, window.client_rect().max})
                                    : std::nullopt);
    } else if (settling) {
        const Vec2 frame = window.inner_rect().min - window.outer_rect().min;
        place_client_area(
            window, on_its_monitor(window, position - frame, window.outer_rect().size()) + frame);
    } else {
        store_placement(app, window, pad.pos, pad.size);
    }
}

void pad_window_body(App& app, Ui& ui, std::size_t index, bool settling) {
    gui::Window& window = ui.window();
    Pad& pad = app.store.pads[index];
    place_pad(app, window, index, settling);
    for (const std::string& file : ui.input().dropped_files) {
        add_item_to_pad(app, index, item_from_path(file));
    }
    if (window.close_requested()) {
        pad.floating = false;
        save_store(app);
    }

    const Rect whole = window.client_rect();
    const float strip_top = whole.max.y - NAME_STRIP_HEIGHT;
    ui.panel({whole.min, {whole.max.x, strip_top}}, ICON_AREA_FRAME, [&] {
        // Most of the day the icons are above the screen, and then they cost nothing.
        if (pad.floating || window.inner_rect().min.y + strip_top > 1)
            pad_content_area(app, ui, index);
    });
    pad_title_bar(app, ui, index, {{0, strip_top}, whole.max});
    paint_window_border(window);
    round_window_corners(app, window);
    // Last, since it may delete the pad.
    pad_dialog_window(app, ui, index);
}

// Hand-edited settings can hold two pads of one name; each still gets a window.
gui::Id window_id(const std::vector<Pad>& pads, std::size_t index) {
    const auto namesakes =
        std::count_if(pads.begin(), pads.begin() + static_cast<std::ptrdiff_t>(index),
                      [&](const Pad& pad) { return pad.name == pads[index].name; });
    return gui::Id("pad").with(pads[index].name).with(static_cast<std::uint64_t>(namesakes));
}

void show_pad_viewport(App& app, gui::Context& context, std::size_t index) {
    const Pad& pad = app.store.pads[index];
    const double placement_deadline =
        app.pads.pad_viewports_placed.try_emplace(pad.name, app.frame_time + SETTLE_SECONDS)
            .first->second;
    const bool settling = app.frame_time < placement_deadline;
    // Where the window opens: it is placed above in each frame, but one that opens where it will
    // be is spared a move and a resize. A docked pad's monitor is not known before it opens, so
    // its place is only a guess.
    const Vec2 size = pad.size.value_or(DEFAULT_PAD_SIZE);
    std::optional<Vec2> opening_position;
    if (!pad.floating) {
        opening_position = Vec2{pad_position(pad, index).x, docked_y(app, pad, size.y)};
    }
    const gui::WindowOptions options{
        .traits =
            {.title = pad.name,
             .decorated = pad.floating,
             .always_on_top = !pad.floating || app.store.always_on_top,
             .taskbar_button = false,
             // Ten OpenGL windows would triple the time to start, for pictures that rarely change.
             .software_drawn = true},
        .inner_size = settling ? std::optional(size) : std::nullopt,
        .rank = pad.floating ? std::uint8_t{0} : IN_FRONT_OF_PANEL,
        .opening_position = opening_position};
    // Out of sight but for its name, a pad changes only with input or a stir. The toolkit draws a
    // window with a dialog in every frame.
    const bool tucked_away = !settling && !is_out(app, pad) && !app.pads.pads_peek;
    context.show_window(
        window_id(app.store.pads, index), options,
        [&](Ui& ui) { pad_window_body(app, ui, index, settling); },
        tucked_away ? gui::ContentKey(gui::Id("tucked away").value()) : std::nullopt);
}

}  // namespace

void screen_edge_step(App& app, gui::Context& context, const std::optional<MousePoll>& previous) {
    const std::optional<Vec2> cursor = cursor_in_points(app, context.main_window());
    app.pads.cursor_at_top = cursor && cursor->y >= 0 && cursor->y < EDGE_ZONE;
    if (!cursor) return;
    const MousePoll before = previous.value_or(MousePoll{});
    const EdgeInput input{*cursor, app.mouse_poll->primary_down && !before.primary_down,
                          app.mouse_poll->secondary_down && !before.secondary_down};
    apply_top_edge_gestures(app.pads, app.store.pads, input, app.frame_time);

    const bool at_left = cursor->x >= 0 && cursor->x < EDGE_ZONE;
    if (at_left && input.secondary_pressed && !app.store.panel_floating)
        app.show_panel = !app.show_panel;

    if (!at_left && !app.pads.cursor_at_top) return;
    if (app.mouse_active) app.pads.watch_edge_until = app.frame_time + EDGE_WATCH_SECONDS;
    if (app.frame_time < app.pads.watch_edge_until) context.request_frame_within(EDGE_SAMPLE_GAP);
}

// A pad's window can delete its own pad. The next pad then has that index, and if it were passed
// over for a frame its window would close and come back without its size and place.
void pad_windows_step(App& app, gui::Context& context) {
    for (std::size_t i = 0; i < app.store.pads.size();) {
        const std::size_t count = app.store.pads.size();
        show_pad_viewport(app, context, i);
        if (app.store.pads.size() == count) ++i;
    }
    end_released_drag(app, context);
}

}  // namespace kestil
