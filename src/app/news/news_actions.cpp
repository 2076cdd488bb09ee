#include "app/news/news_actions.h"

#include <algorithm>
#include <set>

#include <fmt/core.h>

#include "base/text.h"
#include "core/news/address.h"
#include "core/news/news_workers.h"
#include "core/news/picture_cache.h"
#include "core/news/stories.h"
#include "platform/thread.h"

namespace kestil {
namespace {

constexpr std::int64_t REFRESH_SECONDS = 30 * 60;
constexpr std::uint32_t LOGGED_PICTURE_FAILURES = 3;

NewsJob current_job(const App& app) {
    const NewsState& news = app.news;
    return {news.channel.sender, app.wake, app.host.download, *news.load_generation,
            news.load_generation};
}

// The error of a failed load is left to the caller: a timed refresh keeps it until one succeeds.
void start_feed_load(App& app, const std::string& url) {
    NewsState& news = app.news;
    ++*news.load_generation;
    news.current_url = url;
    news.loading = true;
    news.picture_failures = 0;
    if (!news.purged_at || app.frame_time - *news.purged_at >= NewsState::PURGE_EVERY_SECONDS) {
        news.purged_at = app.frame_time;
        platform::start_worker([folder = picture_cache_folder(), now = app.host.unix_millis()] {
            purge_picture_cache(folder, now);
        });
    }
    start_feed_fetch(current_job(app), url);
}

// Each address once, also when two stories share it, and again if the load that asked for it was
// left before its picture came.
void request_pictures(App& app) {
    NewsState& news = app.news;
    if (!news.loaded) return;
    const std::uint64_t generation = *news.load_generation;
    std::erase_if(news.requested, [&](const auto& asked) { return asked.second != generation; });
    std::vector<std::string> addresses;
    for (const Story& story : news.loaded->stories) {
        if (!story.image) continue;
        if (const auto kept = news.pictures.find(*story.image); kept != news.pictures.end()) {
            kept->second.used = ++news.picture_uses;
        } else if (news.requested.emplace(*story.image, generation).second) {
            addresses.push_back(*story.image);
        }
    }
    if (addresses.empty()) return;
    start_picture_workers(current_job(app), std::move(addresses), picture_cache_folder());
}

// The oldest go first, but never one of the stories shown.
void drop_old_pictures(NewsState& news) {
    if (news.pictures.size() <= NewsState::MOST_KEPT_PICTURES) return;
    std::set<std::string_view> shown;
    if (news.loaded) {
        for (const Story& story : news.loaded->stories) {
            if (story.image) shown.insert(*story.image);
        }
    }
    std::vector<std::map<std::string, StoryPicture>::iterator> others;
    for (auto entry = news.pictures.begin(); entry != news.pictures.end(); ++entry) {
        if (!shown.contains(entry->first)) others.push_back(entry);
    }
    std::ranges::sort(others, {}, [](const auto& entry) { return entry->second.used; });
    const std::size_t excess = news.pictures.size() - NewsState::MOST_KEPT_PICTURES;
    for (std::size_t i = 0; i < std::min(excess, others.size()); ++i)
        news.pictures.erase(others[i]);
}

void take_in(App& app, FeedLoaded& message) {
    NewsState& news = app.news;
    if (message.generation != *news.load_generation) return;
    news.loading = false;
    news.answered_at = app.host.unix_seconds();
    const std::vector<FeedEntry> feeds = feed_list(app.store);
    const FeedEntry* feed = find_feed(feeds, news.current_url);
    const std::string& name = feed ? feed->name : news.current_url;
    if (!message.result) {
        log_push(app.log, fmt::format("News: {}: {}", name, message.result.error()));
        news.error = message.result.error();
    } else {
        log_push(app.log,
                 fmt::format("News: {} stories from {}", message.result->stories.size(), name));
        news.loaded = std::move(*message.result);
        news.loaded_at = news.answered_at;
        news.error.reset();
    }
    // Also after a failure, since the pictures of the stories kept may have been left unfinished.
    request_pictures(app);
}

// A failure never greys a picture that came before: it may come from another story's request.
void take_in(App& app, PictureLoaded& message) {
    NewsState& news = app.news;
    auto& [address, result] = message;
    news.requested.erase(address);
    if (!result && ++news.picture_failures <= LOGGED_PICTURE_FAILURES)
        log_push(app.log, fmt::format("News: picture {}: {}", address, result.error()));
    StoryPicture& picture = news.pictures[address];
    if (result) picture.texture = gui::make_texture(std::move(*result));
    picture.used = ++news.picture_uses;
    drop_old_pictures(news);
}

// The address is a stranger's. With white space in front the shell would take it for a path, and a
// quotation mark in it would add arguments to the browser's command line.
void open_web_address(App& app, std::string_view address) {
    open_or_log(app, escaped_address(trim(address)),
                fmt::format("News: could not open {}", address));
}

}  // namespace

void take_in_news_messages(App& app) {
    while (std::optional<NewsMsg> message = app.news.channel.receiver.try_receive())
        std::visit([&](auto& kind) { take_in(app, kind); }, *message);
}

void start_load_if_due(App& app, const FeedEntry& feed) {
    NewsState& news = app.news;
    if (news.loading) return;
    if (feed.url != news.current_url) {
        news.loaded.reset();
        news.loaded_at.reset();
        news.answered_at.reset();
        news.error.reset();
        start_feed_load(app, feed.url);
    } else if (news.answered_at && app.host.unix_seconds() - *news.answered_at > REFRESH_SECONDS) {
        // A failed one too: the network may be back after a sleep.
        start_feed_load(app, feed.url);
    }
}

void reload_feed(App& app, const FeedEntry& feed) {
    app.news.error.reset();
    // Failed pictures are asked for again when the stories arrive.
    std::erase_if(app.news.pictures, [](const auto& entry) { return !entry.second.texture; });
    start_feed_load(app, feed.url);
}

void select_feed(App& app, std::string url) {
    app.store.news_selected = std::move(url);
    save_store(app);
}

void confirm_add_feed(App& app) {
    AddFeedDialog& form = *app.news.add_feed;
    const Result<FeedDef> feed = check_new_feed(app.store, form.name, form.url);
    if (!feed) {
        form.message = feed.error();
        return;
    }
    log_push(app.log, fmt::format("News: added feed {}", feed->name));
    app.store.news_custom.push_back(*feed);
    select_feed(app, feed->url);
    app.news.add_feed.reset();
}

void remove_feed(App& app, const FeedEntry& feed) {
    std::erase_if(app.store.news_custom, [&](const FeedDef& own) { return own.url == feed.url; });
    log_push(app.log, fmt::format("News: removed feed {}", feed.name));
    select_feed(app, {});
}

void open_home_page(App& app, const FeedEntry& feed) {
    const std::optional<LoadedFeed>& loaded = app.news.loaded;
    if (const auto home = loaded && loaded->home ? loaded->home : site_address(feed.url)) {
        open_web_address(app, *home);
    } else {
        log_push(app.log, "News: this feed has no home page address.");
    }
}

void open_story(App& app, const Story& story) {
    if (story.link.empty()) return;
    open_web_address(app, story.link);
    if (mark_story_read(app.store.news_read, story.id)) save_store(app);
}

gui::Texture story_texture(const NewsState& news, const std::string& address) {
    const auto found = news.pictures.find(address);
    return found == news.pictures.end() ? nullptr : found->second.texture;
}

}  // namespace kestil
