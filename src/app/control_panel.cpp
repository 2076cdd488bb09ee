#include "app/control_panel.h"

#include <fmt/core.h>

#include "app/log/log_ui.h"
#include "app/window_routines.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr std::string_view CONTROL_PANEL_TITLE = "Kestil Control Panel - Version 0.74b";
constexpr Vec2 DEFAULT_SIZE{920, 690};
constexpr Vec2 DEFAULT_POSITION{60, 40};
// Leaves the floating window's title bar on the screen.
constexpr float HIGHEST_CLIENT_TOP = 30;

constexpr gui::Frame HEADER_FRAME{.margin = {.left = 12, .right = 12, .top = 10, .bottom = 8},
                                  .fill = gui::rgb(212, 212, 212)};
constexpr gui::Color HEADER_RULE = gui::rgb(190, 190, 190);
constexpr Vec2 HEADER_ICON_SIZE{26, 26};
constexpr gui::Frame CENTRAL_FRAME{.margin = gui::Margin::all(8)};
constexpr gui::Color HIDDEN_FILL = gui::rgb(105, 105, 105);

void set_panel_form(App& app, bool floating, bool shown) {
    app.store.panel_floating = floating;
    app.show_panel = shown;
    save_store(app);
}

// The user can neither move nor resize it, so it is kept within the monitor.
void place_docked_panel(const App& app, gui::Window& window, float top, Vec2 size) {
    const Vec2 monitor = window.monitor_size().value_or(Vec2{gui::UNLIMITED, gui::UNLIMITED});
    keep_inner_size(window, {std::min(size.x, monitor.x), std::min(size.y, monitor.y)});
    const Rect whole = window.client_rect();
    const float hidden = app.show_panel ? 0 : whole.width() - app.store.reveal_px;
    keep_outer_position(window,
                        {-hidden, std::max(std::min(top, monitor.y - whole.height()), 0.F)});
    // What is pushed out of sight would otherwise cover a monitor on the left.
    window.show_only_part(app.show_panel ? std::nullopt
                                         : std::optional(Rect{{hidden, 0}, whole.max}));
}

void tab_button(App& app, Ui& ui, TabId tab, std::string_view caption) {
    if (!tab_visible(app, tab)) return;
    if (selectable(ui, app.current_tab == tab, caption).clicked) app.current_tab = tab;
}

void control_panel_header(App& app, Ui& ui) {
    if (const gui::Texture& icon = brand_icon(app.brand)) {
        tooltip(ui, image(ui, icon, HEADER_ICON_SIZE),
                fmt::format("Kestil version {}", BUILD_STAMP));
        ui.space(2);
    }
    for (const TabRow& row : TAB_TABLE) tab_button(app, ui, row.tab, row.caption);
    const auto& plugins = app.plugin_host.plugins;
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        if (plugins[i].manifest)
            tab_button(app, ui, {TabKind::Plugin, i}, plugins[i].manifest->tab);
    }

    const bool floating = app.store.panel_floating;
    separator(ui);
    if (button(ui, "Hide").clicked) set_panel_form(app, false, false);
    if (button(ui, floating ? "Dock" : "Undock").clicked) set_panel_form(app, !floating, true);
    separator(ui);
    if (button(ui, "Exit").clicked) ui.window().close();
}

void panel_header_row(App& app, Ui& ui) {
    ui.claim_width();
    ui.style().spacing.x = 6;
    ui.style().button_padding = {10, 5};
    // It wraps so that a narrow window or many plugin tabs never push Exit out of reach.
    ui.wrapping_row([&] { control_panel_header(app, ui); });
}

void shown_panel(App& app, Ui& ui) {
    round_window_corners(app, ui.window());
    const Rect whole = ui.window().client_rect();
    const float top = ui.frame(HEADER_FRAME, [&] { panel_header_row(app, ui); }).max.y;
    ui.painter().line({0, top}, {whole.max.x, top}, {HEADER_RULE});

    if (!tab_visible(app, app.current_tab)) app.current_tab = TabKind::Settings;
    const gui::Id tab = gui::Id("tab")
                            .with(static_cast<std::uint64_t>(app.current_tab.kind))
                            .with(app.current_tab.plugin);
    ui.scope(tab, [&] {
        ui.panel({{0, top + 1}, whole.max}, CENTRAL_FRAME,
                 [&] { control_panel_tab_content(app, ui); });
    });
}

// What the panel shows changes with input, a stir or the clock, and the Log tab with the log,
// except a running job's progress, a plugin's screen and the countdown, which are drawn in every
// frame.
gui::ContentKey panel_key(const App& app, bool shown) {
    if (!shown) return gui::Id("hidden panel").value();
    const TabKind tab = app.current_tab.kind;
    if (tab == TabKind::Backup || tab == TabKind::Plugin ||
        app.events.timer.state == TimerState::Running) {
        return std::nullopt;
    }
    const gui::Id key = gui::Id("tab").with(static_cast<std::uint64_t>(tab));
    return (tab == TabKind::Log ? key.with(lines_pushed(app.log)) : key).value();
}

}  // namespace

gui::WindowOptions control_panel_options() {
    return {.traits = {.title = fmt::format("{} ({})", CONTROL_PANEL_TITLE, BUILD_TAG),
                       .focus_when_shown = true},
            .inner_size = DEFAULT_SIZE};
}

void place_control_panel(App& app, gui::Window& window) {
    Store& store = app.store;
    const bool floating = store.panel_floating;
    if (std::exchange(app.panel_applied_floating, floating) != floating) {
        app.panel_settle_until = app.frame_time + SETTLE_SECONDS;
        window.set_decorated(floating);
    }
    window.set_always_on_top(!floating || store.always_on_top);

    const Vec2 position = store.panel_pos.value_or(DEFAULT_POSITION);
    const Vec2 size = store.panel_size.value_or(DEFAULT_SIZE);
    if (!floating) {
        place_docked_panel(app, window, position.y, size);
    } else if (app.frame_time < app.panel_settle_until) {
        window.show_only_part(std::nullopt);
        keep_inner_size(window, size);
        place_client_area(window, {position.x, std::max(position.y, HIGHEST_CLIENT_TOP)});
    } else {
        store_placement(app, window, store.panel_pos, store.panel_size);
    }
}

void draw_control_panel(App& app, gui::Context& context) {
    const bool shown = app.store.panel_floating || app.show_panel;
    if (shown && app.current_tab == TabKind::Log) log_tab_in_sight(app);
    context.draw_main_window(
        [&](Ui& ui) {
            if (shown) {
                shown_panel(app, ui);
            } else {
                ui.painter().fill_rect(ui.window().client_rect(), HIDDEN_FILL);
            }
            paint_window_border(ui.window());
        },
        panel_key(app, shown));
}

}  // namespace kestil
