/*
 * Turns a downloaded feed into stories and works out what the cards show of them. `read_feed` goes
 * over the same bytes twice, with the feed parser and with a plain search for item blocks, and
 * pairs the results so that a picture only the search finds still reaches its story. The remaining
 * functions keep no state and work on what the caller passes in.
 */
#include "core/news/stories.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/date.h"
#include "base/text.h"
#include "core/news/feed_parser.h"
#include "core/news/html_text.h"
#include "core/news/raw_items.h"

namespace kestil {
namespace {

constexpr std::size_t MAX_STORIES = 60;
constexpr std::size_t MAX_DESCRIPTION_CHARS = 260;
constexpr std::size_t MAX_READ_MARKS = 1000;

std::string shortened(std::string description) {
    std::string_view kept = first_chars(description, MAX_DESCRIPTION_CHARS);
    if (kept.size() == description.size()) return description;
    // The cut may fall inside a word, so the last piece goes, and then any punctuation left at the
    // end: "rain, wi" becomes "rain…". Without a space, rfind gives npos and the whole piece
    // stays.
    kept = kept.substr(0, kept.rfind(' '));
    return fmt::format("{}…", kept.substr(0, kept.find_last_not_of(",.-:;") + 1));
}

// By the link, or else by the place if the two passes agree on how many there are.
const RawItem* raw_item_of(const ParsedFeed& feed, std::size_t index,
                           const std::vector<RawItem>& items) {
    const std::string& link = feed.entries[index].link;
    const auto same_link = std::ranges::find_if(
        items, [&](const RawItem& item) { return !link.empty() && item.link == link; });
    if (same_link != items.end()) return &*same_link;
    // `entry_count` includes entries past the limit, as the scan does, so a feed of 80 with 60
    // kept still pairs by place. With equal counts `index` is in range; with unequal ones the same
    // place could be another item.
    return items.size() == feed.entry_count ? &items[index] : nullptr;
}

std::optional<std::string> story_picture(const ParsedEntry& entry, const RawItem* raw) {
    std::optional<std::string> picture = entry.picture;
    if (raw && raw->image) offer_picture(picture, *raw->image);
    for (const std::string* html : {&entry.content, &entry.summary}) {
        if (!picture) offer_picture(picture, first_img_src(*html).value_or(""));
    }
    return picture;
}

}  // namespace

Result<LoadedFeed> read_feed(std::string_view bytes) {
    const Result<ParsedFeed> feed = parse_feed(bytes, MAX_STORIES);
    if (!feed) return Error{fmt::format("This is not a feed I can read ({}).", feed.error())};
    const std::vector<RawItem> raw_items = scan_raw_items(bytes);

    LoadedFeed loaded;
    if (!feed->link.empty()) loaded.home = feed->link;
    for (std::size_t i = 0; i < feed->entries.size(); ++i) {
        const ParsedEntry& entry = feed->entries[i];
        const std::string title = html_to_text(entry.title);
        // A skipped entry still uses up its index, which keeps the later ones in step with the raw
        // items.
        if (title.empty() && entry.link.empty()) continue;
        const std::string& description = entry.summary.empty() ? entry.content : entry.summary;
        loaded.stories.push_back({.published = entry.published ? entry.published : entry.updated,
                                  .id = entry.id.empty() ? entry.link : entry.id,
                                  .title = title.empty() ? entry.link : title,
                                  .link = entry.link,
                                  .description = shortened(html_to_text(description)),
                                  .image = story_picture(entry, raw_item_of(*feed, i, raw_items))});
    }
    return loaded;
}

bool story_matches_filter(const Story& story, std::string_view filter) {
    const auto holds_it = [&](const std::string& text) {
        return to_lower(text).find(filter) != std::string::npos;
    };
    return filter.empty() || holds_it(story.title) || holds_it(story.description);
}

std::string age_text(std::int64_t published, std::int64_t now) {
    constexpr std::int64_t MINUTE = 60;
    constexpr std::int64_t HOUR = 60 * MINUTE;
    const auto ago = [](std::int64_t count, std::string_view unit) {
        return fmt::format("{} {}{} ago", count, unit, count >= 2 ? "s" : "");
    };
    const std::int64_t age = now - published;
    // A time in the future gives a negative age and ends here too.
    if (age < MINUTE) return "just now";
    if (age < HOUR) return fmt::format("{} min ago", age / MINUTE);
    // Divisions round down: 7199 seconds is "1 hour ago", 7200 is "2 hours ago".
    if (age < SECONDS_PER_DAY) return ago(age / HOUR, "hour");
    if (age < 7 * SECONDS_PER_DAY) return ago(age / SECONDS_PER_DAY, "day");
    return format_time(from_unix(published), "%b %e, %Y");
}

Rect centre_crop(Vec2 picture, Vec2 box) {
    // How many times wider the picture's proportions are than the box's. A 400 x 100 picture in a
    // 200 x 100 box gives 2, so half its width is shown at full height. The sides must not be
    // zero.
    const float wider_by = (picture.x * box.y) / (picture.y * box.x);
    return Rect::around({0.5F, 0.5F}, wider_by > 1 ? Vec2{1 / wider_by, 1} : Vec2{1, wider_by});
}

bool mark_story_read(std::vector<std::string>& read, const std::string& id) {
    if (std::ranges::find(read, id) != read.end()) return false;
    read.push_back(id);
    // New marks go to the end, so the oldest are at the front and are dropped first.
    if (read.size() > MAX_READ_MARKS) read.erase(read.begin(), read.end() - MAX_READ_MARKS);
    return true;
}

}  // namespace kestil
