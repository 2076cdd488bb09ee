/*
 * Draws the loaded stories as cards and tells which one was clicked. story_list filters the
 * stories and works out once what the cards share, then each card puts a photo box beside its
 * text. A click on the photo, the headline or the link counts as a click on the story, and travels
 * back as a bool until story_list turns it into a pointer. Nothing here changes the app: opening
 * the story is left to the caller.
 */
#include "app/news/story_cards.h"

#include <algorithm>

#include <fmt/core.h>

#include "app/news/news_actions.h"
#include "base/text.h"
#include "core/news/stories.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr float CARD_GAP = 8;
constexpr gui::Frame CARD_FRAME{.margin = gui::Margin::all(10),
                                .rounding = 8,
                                .fill = gui::rgb(250, 250, 250),
                                .outline = gui::rgb(185, 185, 185)};
// 4:3, as is a picture of 220 x 165.
constexpr Vec2 PHOTO_SIZE{104, 78};
constexpr float PHOTO_GAP = 12;
constexpr float PHOTO_ROUNDING = 6;
constexpr gui::Color PHOTO_FILL = gui::rgb(222, 222, 222);
constexpr float NARROWEST_TEXT = 120;
constexpr float TEXT_GAP = 3;
constexpr gui::TextStyle UNREAD_STYLE{
    .size = 16, .color = gui::rgb(20, 50, 110), .family = gui::Family::bold};
constexpr gui::TextStyle READ_STYLE{
    .size = 16, .color = gui::rgb(110, 110, 110), .family = gui::Family::bold};
// In the family of the headline's bold.
constexpr gui::TextStyle META_STYLE{
    .size = 12, .color = gui::rgb(110, 110, 110), .family = gui::Family::bold_regular};
constexpr gui::TextStyle DESCRIPTION_STYLE{
    .size = 13.5F, .color = gui::rgb(50, 50, 50), .family = gui::Family::bold_regular};

// What all cards of one frame share.
struct CardSetting {
    const App& app;
    std::string_view feed_name;
    std::int64_t now;
    bool has_pictures;
};

// The separator stands only between two parts that are both there: a story without a date gives
// the feed name alone.
std::string meta_line(const Story& story, const CardSetting& setting) {
    const std::string age = story.published ? age_text(*story.published, setting.now) : "";
    const bool has_both = !setting.feed_name.empty() && !age.empty();
    return fmt::format("{}{}{}", setting.feed_name, has_both ? "  ·  " : "", age);
}

// This and the functions below give whether the story was clicked.
bool photo_box(Ui& ui, const gui::Texture& picture) {
    // The place is taken before the visibility test, so that a card out of sight is as tall as one
    // in sight and the scroll length stays the same.
    const gui::Response box = ui.allocate(PHOTO_SIZE, gui::Sense::click);
    if (!ui.is_visible(box.rect)) return false;
    ui.painter().fill_rect(box.rect, PHOTO_FILL, PHOTO_ROUNDING);
    // Without a picture the grey box stays, whether the story has none, it has not arrived or it
    // failed.
    if (picture) {
        const Vec2 size{static_cast<float>(picture->width), static_cast<float>(picture->height)};
        ui.painter().image(picture, box.rect, PHOTO_ROUNDING, centre_crop(size, PHOTO_SIZE));
    }
    return box.clicked;
}

bool headline(Ui& ui, std::string_view title, bool read) {
    const gui::TextLayout& layout =
        ui.window().lay_out(title, read ? READ_STYLE : UNREAD_STYLE, {ui.wrap_width()});
    const gui::Response response = label(ui, layout, gui::Sense::click);
    if (response.hovered) ui.window().set_cursor(gui::Cursor::pointing_hand);
    return response.clicked;
}

bool story_card_text(Ui& ui, const Story& story, const CardSetting& setting) {
    const std::vector<std::string>& read = setting.app.store.news_read;
    ui.style().spacing.y = TEXT_GAP;
    bool clicked = headline(ui, story.title, std::ranges::find(read, story.id) != read.end());
    label(ui, meta_line(story, setting), META_STYLE);
    if (!story.description.empty()) label(ui, story.description, DESCRIPTION_STYLE);
    // With |= the link is drawn even when the headline was clicked; || would skip the call and
    // drop the link for that frame.
    if (!story.link.empty()) clicked |= link(ui, "Read the story").clicked;
    return clicked;
}

bool story_card(Ui& ui, const Story& story, const CardSetting& setting) {
    bool clicked = false;
    const auto photo_and_text = [&] {
        ui.style().spacing.x = PHOTO_GAP;
        if (setting.has_pictures) {
            // Called for a story without an image too, so that the texts of all cards start at the
            // same place.
            clicked = photo_box(
                ui, story.image ? story_texture(setting.app.news, *story.image) : nullptr);
        }
        // With 90 left beside the photo the text still gets 120 and runs past the edge, rather
        // than wrapping into a very thin column.
        ui.sized({std::max(ui.available().width(), NARROWEST_TEXT), 0}, gui::Flow::down,
                 [&] { clicked |= story_card_text(ui, story, setting); });
    };
    ui.frame(CARD_FRAME, [&] { ui.group(gui::Flow::right_top, photo_and_text); });
    return clicked;
}

}  // namespace

// app.news.loaded must be set. The pointer given back goes into its stories, so it holds until the
// next load replaces them.
const Story* story_list(const App& app, Ui& ui, std::string_view feed_name) {
    const std::vector<Story>& stories = app.news.loaded->stories;
    const std::string filter = to_lower(trim(app.news.filter));
    // The pictures are looked for among all stories, not just those that pass the filter, so
    // typing a filter does not move the texts sideways.
    const CardSetting setting{
        app, feed_name, app.host.unix_seconds(),
        std::ranges::any_of(stories, [](const Story& story) { return story.image.has_value(); })};

    ui.style().spacing.y = CARD_GAP;
    const Story* clicked = nullptr;
    bool any_shown = false;
    for (std::size_t i = 0; i < stories.size(); ++i) {
        if (!story_matches_filter(stories[i], filter)) continue;
        any_shown = true;
        // The id comes from the place among all stories: when the filter hides story 0, story 1
        // keeps its id instead of taking over that of story 0.
        ui.scope(gui::Id("story").with(i), [&] {
            if (story_card(ui, stories[i], setting)) clicked = &stories[i];
        });
    }
    if (!any_shown)
        label(ui, stories.empty() ? "This feed has no stories." : "No story matches the filter.");
    return clicked;
}

}  // namespace kestil
