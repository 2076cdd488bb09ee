/*
 * Draws the news tab and acts on what was clicked in it. A call first takes in the workers'
 * messages, settles the selected feed and starts a load if one is due; the toolbar, the status
 * line and the stories follow. Drawing functions hand clicks back as values, and the actions run
 * after the drawing they come from. The selection lives in app.store and the loaded stories in
 * app.news, so for a frame the two can belong to different feeds.
 */
#include "app/news/news_ui.h"

#include <fmt/core.h>

#include "app/news/news_actions.h"
#include "app/news/story_cards.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr Vec2 TOOLBAR_PADDING{8, 3};
constexpr float PICKER_WIDTH = 230;
constexpr float PICKER_LIST_HEIGHT = 520;
constexpr float FILTER_WIDTH = 150;
constexpr float DIALOG_FIELD_WIDTH = 320;
constexpr float STATUS_GAP = 2;
constexpr gui::TextStyle GROUP_STYLE = gui::strong(12, gui::rgb(0, 100, 190));
constexpr gui::Frame GROUP_INSET{.margin = {3, 3, 4, 1}};
constexpr gui::Color STATUS_COLOR = gui::rgb(70, 70, 70);

// Filled while the toolbar is drawn and acted on afterwards. `picked` points into the frame's feed
// list, so it must not be kept beyond the frame.
struct ToolbarClicks {
    const FeedEntry* picked = nullptr;
    bool home = false;
    bool reload = false;
    bool add_feed = false;
    bool remove_feed = false;
};

// `selected` has to be an element of `feeds`, since the row to mark is found by its place in
// memory and not by its contents.
const FeedEntry* feed_picker_list(Ui& ui, std::span<const FeedEntry> feeds,
                                  const FeedEntry& selected) {
    const FeedEntry* picked = nullptr;
    std::string_view group;
    for (const FeedEntry& feed : feeds) {
        // A heading is drawn where the group differs from the one before, so the feeds of a group
        // must stand together: A, A, B gives two headings, but A, B, A would give three.
        if (std::exchange(group, feed.group) != feed.group)
            ui.frame(GROUP_INSET, [&] { ui.row([&] { label(ui, group, GROUP_STYLE); }); });
        if (selectable(ui, &feed == &selected, feed.name).clicked) picked = &feed;
    }
    return picked;
}

ToolbarClicks news_toolbar(Ui& ui, NewsState& news, std::span<const FeedEntry> feeds,
                           const FeedEntry& selected) {
    ToolbarClicks clicks;
    const auto list = [&] { clicks.picked = feed_picker_list(ui, feeds, selected); };
    ui.wrapping_row([&] {
        ui.style().button_padding = TOOLBAR_PADDING;
        ui.column(PICKER_WIDTH, [&] {
            drop_down(ui, "feed", selected.name, PICKER_WIDTH, list, PICKER_LIST_HEIGHT);
        });
        clicks.home = button(ui, "Home", {.tooltip = "Open the news site in your browser"}).clicked;
        clicks.reload = button(ui, "Reload", {.enabled = !news.loading}).clicked;
        clicks.add_feed = button(ui, "Add Feed").clicked;
        const gui::ButtonOptions removing{.enabled = selected.user_added,
                                          .tooltip = "Only feeds you added can be removed"};
        clicks.remove_feed = button(ui, "Remove Feed", removing).clicked;
        text_field(ui, "filter", news.filter, {.width = FILTER_WIDTH, .hint = "Filter stories"});
    });
    return clicks;
}

std::string status_text(App& app) {
    const NewsState& news = app.news;
    // A failed feed that is tried again keeps its error in view until a load succeeds.
    if (news.error) return *news.error;
    if (news.loading) return "Loading...";
    if (!news.loaded || !news.loaded_at) return {};
    const DateTime time = local_time(app, *news.loaded_at);
    return fmt::format("{} stories, updated {}", news.loaded->stories.size(),
                       format_time(time, "%I:%M %p"));
}

void news_status_line(App& app, Ui& ui) {
    const gui::TextStyle style{.color = app.news.error ? gui::ERROR_COLOR : STATUS_COLOR};
    const gui::Wrapping one_row{.width = ui.wrap_width(), .max_rows = 1};
    label(ui, ui.window().lay_out(status_text(app), style, one_row));
    ui.space(STATUS_GAP);
}

void act_on_toolbar(App& app, const FeedEntry& feed, const ToolbarClicks& clicks) {
    // This stores the choice and loads nothing: start_load_if_due sees the new address in the next
    // frame. `feed` is still the one that was selected when the toolbar was drawn.
    if (clicks.picked) select_feed(app, clicks.picked->url);
    if (clicks.reload) reload_feed(app, feed);
    if (clicks.home) open_home_page(app, feed);
    if (clicks.add_feed) app.news.add_feed = AddFeedDialog{};
    if (clicks.remove_feed) remove_feed(app, feed);
}

void story_area(App& app, Ui& ui, std::span<const FeedEntry> feeds) {
    const NewsState& news = app.news;
    if (!news.loaded) {
        if (!news.loading && !news.error) label(ui, "Nothing loaded yet.");
        return;
    }
    // Looked up by the address last loaded, since the stories belong to that one even in the frame
    // in which another feed is picked.
    const FeedEntry* feed = find_feed(feeds, news.current_url);
    const Story* clicked = nullptr;
    ui.scroll_area("stories", {},
                   [&] { clicked = story_list(app, ui, feed ? feed->name : std::string_view()); });
    // After the drawing, because open_story may add to the read list that the cards look in.
    // Nothing since has replaced the loaded stories, so the pointer still holds.
    if (clicked) open_story(app, *clicked);
}

gui::OkCancel add_feed_dialog_body(Ui& ui, AddFeedDialog& form) {
    label(ui, "Name");
    text_field(ui, "feed name", form.name, {.width = DIALOG_FIELD_WIDTH});
    label(ui, "Feed address (RSS or Atom)");
    text_field(ui, "feed address", form.url,
               {.width = DIALOG_FIELD_WIDTH, .hint = "https://example.com/feed.xml"});
    if (!form.message.empty())
        ui.column(DIALOG_FIELD_WIDTH,
                  [&] { label(ui, form.message, {.color = gui::ERROR_COLOR}); });
    return ok_cancel_row(ui);
}

void add_feed_window(App& app, Ui& ui) {
    gui::OkCancel answer;
    dialog(ui, "Add Feed", [&] { answer = add_feed_dialog_body(ui, *app.news.add_feed); });
    if (answer.cancel) {
        app.news.add_feed.reset();
    } else if (answer.ok) {
        confirm_add_feed(app);
    }
}

}  // namespace

void news_tab_ui(App& app, Ui& ui) {
    ui.claim_available();
    take_in_news_messages(app);
    const std::vector<FeedEntry> feeds = feed_list(app.store);
    const FeedEntry* stored = find_feed(feeds, app.store.news_selected);
    // A stored address that matches no feed falls back to the first one, so the list must not be
    // empty.
    const FeedEntry& feed = stored ? *stored : feeds.front();
    // Has to follow take_in_news_messages, which may just have ended a load or renewed the time
    // this check goes by.
    start_load_if_due(app, feed);

    const ToolbarClicks clicks = news_toolbar(ui, app.news, feeds, feed);
    news_status_line(app, ui);
    act_on_toolbar(app, feed, clicks);
    story_area(app, ui, feeds);
    if (app.news.add_feed) add_feed_window(app, ui);
}

}  // namespace kestil
