/*
 * Builds the list of feeds to choose from and vets additions to it. feed_list copies the fixed
 * table and then the user's stored feeds into one vector, find_feed looks up an address in such a
 * list, and check_new_feed compares a proposed feed with the same list. The store is only read
 * here; saving an accepted feed is left to the caller.
 */
#include "core/news/feed_list.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"
#include "core/news/address.h"

namespace kestil {
namespace {

constexpr std::size_t MAX_USER_FEEDS = 20;

// The group is a view that feed_list hands on as it is, so it has to point to text that outlives
// the list, as these literals do.
struct BuiltinFeed {
    std::string_view group;
    const char* name;
    const char* url;
};

constexpr BuiltinFeed BUILTIN_FEEDS[] = {
    {"News", "CBS News", "https://www.cbsnews.com/latest/rss/main"},
    {"News", "Guardian U.S. News", "https://www.theguardian.com/us-news/rss"},
    {"News", "Fox Politics", "https://moxie.foxnews.com/google-publisher/politics.xml"},
    {"News", "ABC Top Stories", "https://abcnews.go.com/abcnews/topstories"},
    {"News", "NBC Top Stories", "https://feeds.nbcnews.com/nbcnews/public/news"},
    {"News", "allsides", "https://www.allsides.com/rss/news"},
    {"News", "Google", "https://news.google.com/rss?hl=en-US&gl=US&ceid=US:en"},
    {"Sports", "ESPN Top Headlines", "https://www.espn.com/espn/rss/news"},
    {"Sports", "BBC Sport", "https://feeds.bbci.co.uk/sport/rss.xml"},
    {"AI", "The Verge: AI", "https://www.theverge.com/rss/ai-artificial-intelligence/index.xml"},
    {"AI", "Ars Technica: AI", "https://arstechnica.com/ai/feed/"},
    {"AI", "TechCrunch: AI", "https://techcrunch.com/category/artificial-intelligence/feed/"},
    {"AI", "MIT Technology Review: AI",
     "https://www.technologyreview.com/topic/artificial-intelligence/feed"},
    {"AI", "Tom's Hardware: AI", "https://www.tomshardware.com/feeds/tag/artificial-intelligence"},
    {"Science", "Science News", "https://www.sciencenews.org/feed"},
    {"Science", "ScienceDaily", "https://www.sciencedaily.com/rss/all.xml"},
    {"Science", "NASA News Releases", "https://www.nasa.gov/news-release/feed/"},
    {"Science", "NASA Image of the Day", "https://www.nasa.gov/feeds/iotd-feed/"},
};

}  // namespace

std::vector<FeedEntry> feed_list(const Store& store) {
    std::vector<FeedEntry> feeds;
    feeds.reserve(std::size(BUILTIN_FEEDS) + store.news_custom.size());
    for (const BuiltinFeed& feed : BUILTIN_FEEDS)
        feeds.push_back({feed.group, feed.name, feed.url});
    for (const FeedDef& feed : store.news_custom)
        feeds.push_back({"My Feeds", feed.name, feed.url, true});
    return feeds;
}

// Addresses are compared exactly, letter case included. The pointer leads into the caller's own
// list and is good only as long as that list is neither destroyed nor resized.
const FeedEntry* find_feed(std::span<const FeedEntry> feeds, std::string_view url) {
    const auto found = std::ranges::find(feeds, url, &FeedEntry::url);
    return found == feeds.end() ? nullptr : &*found;
}

Result<FeedDef> check_new_feed(const Store& store, std::string_view name, std::string_view url) {
    // Trimmed before the checks, so blanks alone count as no name, and the trimmed form is what is
    // compared and returned.
    FeedDef feed{std::string(trim(name)), std::string(trim(url))};
    // Names that differ only in case clash, built-in ones included: "bbc sport" is refused.
    const auto is_same = [&](const FeedEntry& other) {
        return other.url == feed.url || equal_ignore_ascii_case(other.name, feed.name);
    };
    if (feed.name.empty()) return Error{"Give the feed a name."};
    if (!is_web_address(feed.url)) return Error{"The address must start with http:// or https://"};
    if (std::ranges::any_of(feed_list(store), is_same))
        return Error{"A feed with that name or address is already in the list."};
    // Only the user's feeds count: with 19 stored one more passes, with 20 none does.
    if (store.news_custom.size() >= MAX_USER_FEEDS)
        return Error{fmt::format("{} added feeds is the most.", MAX_USER_FEEDS)};
    return feed;
}

}  // namespace kestil
