#include "app/news/news_actions.h"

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

void start_feed_load(App& app, const std::string& url) {
    NewsState& news = app.news;
    ++*news.load_generation;
    news.current_url = url;
    news.loading = true;
    news.error.reset();
    news.picture_failures = 0;
    if (!std::exchange(news.purge_started, true)) {
        platform::start_worker([folder = picture_cache_folder(), now = app.host.unix_millis()] {
            purge_picture_cache(folder, now);
        });
    }
    start_feed_fetch(current_job(app), url);
}

void request_pictures(App& app, const LoadedFeed& feed) {
    std::set<std::string>& requested = app.news.requested;
    std::vector<std::string> addresses;
    for (const Story& story : feed.stories) {
        if (story.image && !requested.contains(*story.image)) addresses.push_back(*story.image);
    }
    if (addresses.empty()) return;
    requested.insert(addresses.begin(), addresses.end());
    start_picture_workers(current_job(app), std::move(addresses), picture_cache_folder());
}

void take_in(App& app, FeedLoaded& message) {
    NewsState& news = app.news;
    if (message.generation != *news.load_generation) return;
    news.loading = false;
    const std::vector<FeedEntry> feeds = feed_list(app.store);
    const FeedEntry* feed = find_feed(feeds, news.current_url);
    const std::string& name = feed ? feed->name : news.current_url;
    if (!message.result) {
        log_push(app.log, fmt::format("News: {}: {}", name, message.result.error()));
        news.error = message.result.error();
        return;
    }
    log_push(app.log,
             fmt::format("News: {} stories from {}", message.result->stories.size(), name));
    news.loaded = std::move(*message.result);
    news.loaded_at = app.host.unix_seconds();
    request_pictures(app, *news.loaded);
}

void take_in(App& app, PictureLoaded& message) {
    auto& [address, result] = message;
    if (!result && ++app.news.picture_failures <= LOGGED_PICTURE_FAILURES)
        log_push(app.log, fmt::format("News: picture {}: {}", address, result.error()));
    app.news.pictures[address] = result ? gui::make_texture(std::move(*result)) : nullptr;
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
        start_feed_load(app, feed.url);
    } else if (news.loaded_at && !news.error &&
               app.host.unix_seconds() - *news.loaded_at > REFRESH_SECONDS) {
        start_feed_load(app, feed.url);
    }
}

void reload_feed(App& app, const FeedEntry& feed) {
    std::erase_if(app.news.requested,
                  [&](const std::string& address) { return !story_texture(app.news, address); });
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
    return found == news.pictures.end() ? nullptr : found->second;
}

}  // namespace kestil
