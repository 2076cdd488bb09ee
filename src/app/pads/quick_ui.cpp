#include "app/pads/quick_ui.h"

#include <algorithm>

#include <fmt/core.h>

#include "app/pads/icon_painting.h"
#include "app/pads/launching.h"
#include "app/window_routines.h"
#include "base/text.h"
#include "core/launcher/quick.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr float WINDOW_WIDTH = 560;
constexpr gui::Frame PANEL_FRAME{.margin = gui::Margin::all(14), .fill = gui::rgb(250, 250, 250)};
constexpr gui::Color SELECTED_FILL = gui::rgb(205, 225, 250);
constexpr gui::Color PLACEHOLDER_COLOR = gui::rgb(170, 170, 170);
constexpr gui::TextStyle NAME_STYLE{.size = 15, .color = gui::BLACK};
constexpr gui::TextStyle PAD_NAME_STYLE{.size = 12, .color = gui::rgb(110, 110, 110)};
constexpr float ROW_HEIGHT = 30;
constexpr Vec2 TILE_SIZE{84, 78};
constexpr std::string_view SEARCH_BOX = "search";

// What the window lists: the matches of a query, or without one the tiles.
struct Entries {
    bool searching = false;
    QuickTiles tiles;
    std::vector<ItemPlace> all;
};

Entries entries_for(const App& app) {
    const std::string& query = app.quick.quick_query;
    if (!trim(query).empty())
        return {.searching = true, .all = quick_search(app.store.pads, query)};
    Entries entries{.tiles = quick_tiles(app.store.pads)};
    entries.all = entries.tiles.recent;
    entries.all.insert(entries.all.end(), entries.tiles.most_used.begin(),
                       entries.tiles.most_used.end());
    return entries;
}

float window_height(const Entries& entries) {
    if (entries.searching) {
        return static_cast<float>(std::max<std::size_t>(entries.all.size(), 1)) * ROW_HEIGHT + 76;
    }
    if (entries.all.empty()) return 78;
    return entries.tiles.most_used.empty() ? 152 : 256;
}

// One frame of the window.
class QuickLaunchWindow {
public:
    QuickLaunchWindow(App& app, Ui& ui, Entries& entries)
        : app_(app), ui_(ui), entries_(entries), selected_(app.quick.quick_selected) {}

    // Gives the entry that was chosen, if any.
    std::optional<ItemPlace> draw() {
        const bool moved = move_selection();
        search_box();
        selected_ = std::min(selected_, std::max<std::size_t>(entries_.all.size(), 1) - 1);
        ui_.space(2);
        if (entries_.all.empty()) {
            nothing_to_list();
        } else if (entries_.searching) {
            result_list(moved);
        } else {
            tile_row("Recent", 0, entries_.tiles.recent.size());
            tile_row("Most used", entries_.tiles.recent.size(), entries_.all.size());
        }
        if (ui_.input().pressed(gui::Key::enter) ||
            ui_.input().pressed(gui::Key::enter, {.shift = true})) {
            if (!entries_.all.empty()) chosen_ = entries_.all[selected_];
        }
        return chosen_;
    }

private:
    bool move_selection() {
        gui::FrameInput& input = ui_.input();
        const std::size_t count = std::max<std::size_t>(entries_.all.size(), 1);
        const std::size_t before = std::min(selected_, count - 1);
        const bool searching = entries_.searching;
        if (input.consume(searching ? gui::Key::down : gui::Key::right)) {
            selected_ = (before + 1) % count;
        } else if (input.consume(searching ? gui::Key::up : gui::Key::left)) {
            selected_ = (before + count - 1) % count;
        } else if (input.consume(gui::Key::down) || input.consume(gui::Key::up)) {
            selected_ = tile_in_other_row(entries_.tiles, before);
        }
        return selected_ != before;
    }

    // It is all there is to type into, so it never gives up the keyboard.
    void search_box() {
        ui_.window().focus().give_to(ui_.id(SEARCH_BOX));
        const gui::TextFieldOptions options{
            .width = gui::UNLIMITED, .hint = "Search your icons...", .text = {.size = 18}};
        query_changed_ = text_field(ui_, SEARCH_BOX, app_.quick.quick_query, options).changed;
        if (!query_changed_) return;
        selected_ = 0;
        entries_ = entries_for(app_);
        // The window is still the size of the last list.
        ui_.window().unsettle();
    }

    void nothing_to_list() {
        const auto& pads = app_.store.pads;
        const bool no_icons =
            std::all_of(pads.begin(), pads.end(), [](const Pad& pad) { return pad.items.empty(); });
        ui_.space(4);
        label(ui_, no_icons             ? "No icons yet."
                   : entries_.searching ? "No matches."
                                        : "Type to search. Icons you launch will be listed here.");
    }

    // A pointer that merely rests on an entry does not take the selection from the keyboard.
    gui::Response entry(std::size_t index, Vec2 size) {
        const gui::Response response = ui_.allocate(size, gui::Sense::click);
        if (response.hovered && ui_.input().pointer_delta != Vec2{}) selected_ = index;
        if (response.clicked) chosen_ = entries_.all[index];
        return response;
    }

    const Item& item(std::size_t index) const {
        return *item_at(app_.store.pads, entries_.all[index]);
    }
    const Pad& pad(std::size_t index) const { return app_.store.pads[entries_.all[index].pad]; }

    void icon(std::size_t index, Vec2 corner, float side) {
        paint_item_icon(app_, ui_.painter(), item(index), Rect::at(corner, {side, side}),
                        {PLACEHOLDER_COLOR, side / 8});
    }

    void result_list(bool selection_moved) {
        ui_.scroll_area("results", {.height = ui_.available().height()}, [&] {
            const Vec2 top =
                ui_.available().min + Vec2{0, static_cast<float>(selected_) * ROW_HEIGHT};
            if (selection_moved || query_changed_)
                ui_.scroll_into_view(Rect::at(top, {0, ROW_HEIGHT}));
            visible_rows(ui_, entries_.all.size(), ROW_HEIGHT,
                         [&](std::size_t i) { result_row(i); });
        });
    }

    void result_row(std::size_t index) {
        const Rect row = entry(index, {ui_.available().width(), ROW_HEIGHT}).rect;
        const gui::Painter painter = ui_.painter();
        if (index == selected_) painter.fill_rect(row, SELECTED_FILL, 5);
        icon(index, row.min + Vec2{6, 5}, 20);

        const auto one_line = [&](std::string_view text, const gui::TextStyle& style,
                                  float width) -> const gui::TextLayout& {
            return ui_.window().lay_out(text, style, {width, 1});
        };
        const Rect pad_name = painter.text(
            {row.max.x - 8, row.center().y},
            one_line(pad(index).name, PAD_NAME_STYLE, row.width() / 3), gui::MIDDLE_RIGHT);
        const float left = row.min.x + 34;
        painter.text({left, row.center().y},
                     one_line(item(index).name, NAME_STYLE, pad_name.min.x - 8 - left),
                     gui::MIDDLE_LEFT);
    }

    void tile_row(std::string_view title, std::size_t begin, std::size_t end) {
        if (begin == end) return;
        ui_.space(2);
        label(ui_, title);
        ui_.row([&] {
            ui_.style().spacing.x = 0;
            ui_.space(
                std::max((ui_.available().width() - QUICK_TILES_PER_ROW * TILE_SIZE.x) / 2, 0.F));
            for (std::size_t i = begin; i < end; ++i) tile(i);
        });
    }

    void tile(std::size_t index) {
        const gui::Response response = entry(index, TILE_SIZE);
        const Vec2 top{response.rect.center().x, response.rect.min.y};
        if (index == selected_) ui_.painter().fill_rect(response.rect.shrunk(2), SELECTED_FILL, 8);
        icon(index, top + Vec2{-18, 8}, 36);
        ui_.painter().text(top + Vec2{0, 48}, icon_caption_layout(ui_, item(index).name),
                           gui::TOP_CENTER);
        if (!response.hovered) return;
        tooltip(ui_, response,
                fmt::format("{}  ({})\n{}", item(index).name, pad(index).name,
                            launch_count_text(item(index))));
    }

    App& app_;
    Ui& ui_;
    Entries& entries_;
    std::size_t& selected_;
    bool query_changed_ = false;
    std::optional<ItemPlace> chosen_;
};

std::optional<ItemPlace> quick_launch_viewport(App& app, Ui& ui, Entries& entries) {
    QuickLaunchState& state = app.quick;
    gui::Window& window = ui.window();
    if (state.quick_frames++ == 0) window.take_focus();
    const bool lost_focus = state.quick_had_focus && !window.is_focused();
    state.quick_had_focus = state.quick_had_focus || window.is_focused();
    if (lost_focus || window.close_requested() || ui.input().pressed(gui::Key::escape)) {
        state.quick_open = false;
    }

    std::optional<ItemPlace> chosen;
    ui.panel(window.client_rect(), PANEL_FRAME,
             [&] { chosen = QuickLaunchWindow(app, ui, entries).draw(); });
    paint_window_border(window);
    round_window_corners(app, window);
    return chosen;
}

}  // namespace

void toggle_quick_launch(QuickLaunchState& state) {
    state = {.quick_open = !state.quick_open};
}

void quick_launch_step(App& app, gui::Context& context) {
    if (!app.quick.quick_open) return;
    Entries entries = entries_for(app);
    const Vec2 monitor = monitor_size(context);
    const Vec2 position{(monitor.x - WINDOW_WIDTH) / 2, monitor.y / 4};
    const gui::WindowOptions options{
        .traits = {.title = "Kestil Quick Launch",
                   .decorated = false,
                   .resizable = false,
                   .always_on_top = true,
                   .focus_when_shown = true,
                   // An OpenGL window takes too long to make for one that has to be there at once.
                   .software_drawn = true},
        .outer_position = position,
        .inner_size = Vec2{WINDOW_WIDTH, std::min(window_height(entries), monitor.y - position.y)},
        .rank = IN_FRONT_OF_PANEL};

    std::optional<ItemPlace> chosen;
    context.show_window("quick launch", options,
                        [&](Ui& ui) { chosen = quick_launch_viewport(app, ui, entries); });
    if (!chosen) return;
    app.quick.quick_open = false;
    launch_item_counted(app, app.store.pads[chosen->pad].name, *item_at(app.store.pads, *chosen));
}

}  // namespace kestil
