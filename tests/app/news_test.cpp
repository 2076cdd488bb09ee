/*
 * Tests the News tab against a fake web. The fixture routes the app's downloads to a shared Site,
 * whose pages the tests publish, hold back and count; a test then clicks Reload or moves the
 * simulated clock until the feed is due again. Downloads block on worker threads while the test
 * draws frames, so a result is awaited with run_until and not expected after a fixed number of
 * frames. Holding a download is how a test freezes a load halfway and acts in the middle of it.
 */
#include <condition_variable>
#include <mutex>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "platform/files.h"
#include "support/screen/app_screen.h"
#include "support/test_paths.h"

namespace kestil {
namespace {

using testing::ElementsAre;

const std::string FEED = "http://s.test/news/feed?all";

// Stands in for the web. Workers may outlive a test, so they share it.
class Site {
public:
    // Replaces an earlier page of the same address, so a test can change a feed between two loads.
    void put(const std::string& address, std::string body) {
        const std::lock_guard lock(mutex_);
        pages_[address] = std::move(body);
    }

    // Downloads of addresses that begin like this wait; an empty text lets all go.
    void hold(std::string start) {
        const std::lock_guard lock(mutex_);
        held_ = std::move(start);
        // Every waiter wakes and checks its own address against the new text, so changing from one
        // prefix to another also frees the downloads that no longer match.
        released_.notify_all();
    }

    int requests(std::string_view start) {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(std::ranges::count_if(
            asked_, [&](const std::string& address) { return address.starts_with(start); }));
    }

    Result<std::string> get(const std::string& address) {
        std::unique_lock lock(mutex_);
        asked_.push_back(address);
        // The wait gives up the mutex while it sleeps, so put, hold and requests still work from
        // the test's thread.
        released_.wait(lock, [&] { return held_.empty() || !address.starts_with(held_); });
        // Looked up after the wait, so a page put while the download was held is the one that
        // comes back. Indexing without this check would add an empty page and turn a failure into
        // a success.
        if (!pages_.contains(address)) return Error{"Not found."};
        return pages_[address];
    }

private:
    std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, std::string> pages_;
    std::vector<std::string> asked_;
    std::string held_;
};

class News : public testing::Test {
protected:
    News() {
        // The lambda keeps its own share of the site, so a worker that ends after the fixture is
        // gone still finds a live mutex and pages.
        screen.host.download = [web = site](std::string_view address, std::size_t) {
            return web->get(std::string(address));
        };
        store.news_custom = {{"Mine", FEED}};
        store.news_selected = FEED;
    }

    // The text goes into the channel as raw markup, so it may also hold elements of the channel
    // itself, such as its link.
    void publish(std::string_view items) {
        site->put(FEED, fmt::format("<rss><channel>{}</channel></rss>", items));
    }

    // Puts the feed alone: each picture answers "Not found." until a test puts it as well.
    void publish_pictures(int count) {
        std::string items;
        for (int i = 0; i < count; ++i)
            items += fmt::format("<item><title>T</title><image>http://p.test/{}</image></item>", i);
        publish(items);
    }

    // Hands the store to the app, so a test has to make its changes to store before this call.
    NewsState& open_tab() {
        screen.start_on("News", store);
        return finish_load();
    }

    NewsState& finish_load() {
        // This frame lets the app begin a load that has just become due. Without it, loading could
        // still be false and the wait would end before the load began.
        screen.frame();
        screen.run_until([&] { return !screen.app->news.loading; });
        return screen.app->news;
    }

    void pass_seconds(std::int64_t seconds) {
        pass_seconds_from(*screen.app->news.loaded_at, seconds);
    }

    void pass_seconds_from(std::int64_t start, std::int64_t seconds) {
        set_clock(start + seconds);
        finish_load();
    }

    void set_clock(std::int64_t unix_seconds) {
        // The clock reads as the start plus screen.now, so the time already run is taken off. With
        // now at 2.5 and a target of 1000 seconds, the start becomes 1000000 - 2500 = 997500
        // milliseconds.
        screen.unix_millis_at_start = unix_seconds * 1000 - std::llround(screen.now * 1000);
    }

    // Puts a real picture at each address, unlike the overload that takes a count alone. The round
    // is part of the path, so two rounds share no address.
    void publish_pictures(std::string_view round, int count) {
        std::string items;
        for (int i = 0; i < count; ++i) {
            const std::string address = fmt::format("http://p.test/{}/{}", round, i);
            site->put(address, flag);
            items += fmt::format("<item><title>T</title><image>{}</image></item>", address);
        }
        publish(items);
    }

    // Entries without a texture stand for failures, so the size of the map would count too many.
    std::size_t loaded_pictures() const {
        return static_cast<std::size_t>(std::ranges::count_if(
            screen.app->news.pictures,
            [](const auto& entry) { return entry.second.texture != nullptr; }));
    }

    const std::string flag = *platform::read_file(Path(KESTIL_TEST_DATA_DIR) / "pictures/flag.png");

    std::shared_ptr<Site> site = std::make_shared<Site>();
    AppScreen screen;
    Store store = AppScreen::quiet_store();
};

TEST_F(News, StoriesAreShownFilteredOpenedAndMarkedRead) {
    publish(R"(<item><title>Éclair news</title><link>http://s.test/1" --flag</link><guid>one</guid>
        <pubDate>7 Mar 2026 10:00 GMT</pubDate></item>
        <item><title>No link</title><description>About an éclair</description></item>
        <item><title>Third</title><link>http://s.test/3</link></item>)");
    open_tab();
    EXPECT_TRUE(screen.logged("News: 3 stories from Mine"));
    EXPECT_TRUE(screen.shows_part("3 stories, updated ") && screen.shows("Mine  ·  2 hours ago"));

    // The filter has to trim, to ignore case for accented letters too, and to search descriptions:
    // "No link" matches by its description alone.
    screen.fill("filter", " ÉCLAIR ");
    EXPECT_FALSE(screen.shows("Third"));
    // A story without a link opens nothing, which is why the list of opened addresses below has
    // three entries for four clicks. Failed attempts are in that list too.
    screen.click("No link");
    screen.open_error = "no browser";
    screen.click("Éclair news");
    screen.click("Read the story");
    screen.click("Home");
    const std::string escaped = "http://s.test/1%22%20--flag";
    EXPECT_THAT(screen.opened, ElementsAre(escaped, escaped, "http://s.test/"));
    EXPECT_TRUE(screen.logged("News: could not open http://s.test/: no browser"));
    // The mark is the item's guid. It is kept although the browser could not be opened, and the
    // story without a link leaves none.
    EXPECT_THAT(screen.saved_store().news_read, ElementsAre("one"));

    screen.fill("filter", "nothing");
    EXPECT_TRUE(screen.shows("No story matches the filter."));
    // The feed now names its own home page, which Home must prefer to the root of the feed's
    // address, used above.
    publish("<link>http://home.test/</link>");
    screen.click("Reload");
    finish_load();
    EXPECT_TRUE(screen.shows("This feed has no stories."));
    screen.click("Home");
    EXPECT_EQ(screen.opened.back(), "http://home.test/");
}

TEST_F(News, RefreshesAfterHalfAnHourAndTriesAFailedFeedAgainAsOften) {
    publish("<item><title>Old</title></item>");
    NewsState& news = open_tab();
    site->put(FEED, "<html/>");
    // At exactly 1800 seconds nothing is due yet. At 1801 it is, but the Log tab is in front, so
    // the count stays at 1 until News is shown again.
    pass_seconds(1800);
    screen.click("Log");
    pass_seconds(1801);
    EXPECT_EQ(site->requests(FEED), 1);

    screen.click("News");
    finish_load();
    const std::string error = "This is not a feed I can read (it is a web page).";
    EXPECT_TRUE(screen.shows(error) && screen.shows("Old") &&
                screen.logged("News: Mine: " + error));
    // The next try is timed from the failed answer. Timed from the last good load it would be
    // overdue already, and the count at 1800 seconds would be 3 instead of 2.
    const std::int64_t failed = *news.answered_at;
    pass_seconds_from(failed, 1800);
    EXPECT_EQ(site->requests(FEED), 2);
    // Holding the third request keeps the load running long enough to see that neither the error
    // nor the old stories vanish meanwhile.
    site->hold(FEED);
    set_clock(failed + 1801);
    screen.run_until([&] { return site->requests(FEED) == 3; });
    screen.frame();
    EXPECT_TRUE(news.loading && screen.shows(error) && screen.shows("Old")) << "while it is tried";
    site->hold("");
    finish_load();
    EXPECT_TRUE(screen.shows(error) && screen.shows("Old"));

    publish("<item><title>New</title></item>");
    pass_seconds_from(*news.answered_at, 1801);
    EXPECT_EQ(site->requests(FEED), 4);
    EXPECT_TRUE(screen.shows("New") && !screen.shows(error));
}

TEST_F(News, AFeedPickedDuringALoadWaitsForItAndNeverShowsItsStories) {
    publish("<item><title>Old</title></item>");
    site->hold(FEED);
    App& app = screen.start_on("News", store);
    screen.click("Reload");
    screen.click("feed");
    screen.click("BBC Sport");
    // Imitates a late answer from generation 0 while generation 1 is loading. It must be dropped
    // and must not end the running load.
    app.news.channel.sender.send(FeedLoaded{Error{"superseded"}, 0});
    screen.advance(0.1);
    EXPECT_TRUE(screen.shows("Loading..."));
    // Still 1: neither the Reload click nor the newly picked feed started a second load beside the
    // held one.
    EXPECT_EQ(*app.news.load_generation, 1U);

    site->hold("");
    finish_load();
    // The held answer is logged under the feed it belongs to, but its stories are not shown. The
    // picked feed is then asked for and fails, as the site has no page for it.
    EXPECT_TRUE(screen.logged("News: 1 stories from Mine"));
    EXPECT_TRUE(screen.logged("News: BBC Sport: Not found."));
    EXPECT_FALSE(screen.shows("Old"));
    EXPECT_EQ(screen.saved_store().news_selected, app.news.current_url);
}

TEST_F(News, ReloadAsksAgainForThePicturesThatFailed) {
    publish_pictures(6);
    site->put("http://p.test/5", flag);
    NewsState& news = open_tab();
    screen.run_until([&] { return news.pictures.size() == 6; });
    // Five of the six pictures fail, yet three failures are logged, so a feed full of broken
    // pictures cannot flood the log.
    EXPECT_EQ(std::ranges::count_if(screen.app->log.lines,
                                    [](auto& line) { return line.ends_with(": Not found."); }),
              3);
    // A refresh by the clock leaves failed pictures alone; it takes a click on Reload to ask for
    // them again.
    pass_seconds(1801);
    EXPECT_EQ(site->requests("http://p.test/"), 6);

    site->put("http://p.test/0", flag);
    screen.click("Reload");
    // Looked up without adding an entry, which would stand for a picture that failed.
    screen.run_until([&] {
        const auto picture = news.pictures.find("http://p.test/0");
        return picture != news.pictures.end() && picture->second.texture &&
               news.picture_failures == 4;
    });
    // Six requests at first and five for the failed ones. Picture 5 had loaded and is not asked
    // for again.
    EXPECT_EQ(site->requests("http://p.test/"), 11);
}

TEST_F(News, ANewLoadStopsThePictureWorkersButTakesWhatTheyHadBegun) {
    publish_pictures(30);
    site->hold("http://p.test/");
    NewsState& news = open_tab();
    // Four downloads run at a time, so with all of them held the other 26 pictures have not been
    // asked for.
    screen.run_until([&] { return site->requests("http://p.test/") == 4; });
    screen.click("Remove Feed");
    finish_load();
    site->hold("");
    // The workers share this pointer. A count of 1 means that they have all let go and the app
    // alone holds it.
    screen.run_until([&] { return news.load_generation.use_count() == 1; });
    // The four begun downloads were answered, here with failures, which also get entries; none of
    // the other 26 was started.
    EXPECT_EQ(news.pictures.size(), 4U);
    EXPECT_TRUE(screen.logged("News: removed feed Mine") && screen.shows("CBS News"));
    EXPECT_TRUE(screen.saved_store().news_custom.empty());
}

TEST_F(News, PicturesOfALoadLeftUnfinishedComeWhenTheFeedIsShownAgain) {
    publish_pictures("a", 12);
    site->hold("http://p.test/");
    NewsState& news = open_tab();
    screen.run_until([&] { return site->requests("http://p.test/") == 4; });
    screen.click("feed");
    screen.click("BBC Sport");
    finish_load();
    // Released after the other feed has loaded, so the four held answers arrive while their own
    // feed is not shown.
    site->hold("");
    screen.click("feed");
    screen.click("Mine");
    finish_load();
    screen.run_until([&] { return loaded_pictures() == 12; });
    EXPECT_TRUE(news.requested.empty());
}

TEST_F(News, APictureOfTwoStoriesIsFetchedOnceAndNoFailureGreysIt) {
    site->put("http://p.test/1", flag);
    publish(R"(<item><title>A</title><image>http://p.test/1</image></item>
        <item><title>B</title><image>http://p.test/1</image></item>)");
    NewsState& news = open_tab();
    screen.run_until([&] { return loaded_pictures() == 1; });
    EXPECT_EQ(site->requests("http://p.test/"), 1);

    // A failure that arrives after the picture did is counted, but it must not replace the texture
    // already there.
    news.channel.sender.send(PictureLoaded{"http://p.test/1", Error{"Not found."}});
    screen.advance(0.1);
    EXPECT_EQ(news.picture_failures, 1U);
    EXPECT_TRUE(news.pictures.at("http://p.test/1").texture);
}

// Stories whose pictures are new at every refresh, for days.
TEST_F(News, KeepsTheShownPicturesAndTheLatestOthersUpToABound) {
    constexpr std::size_t BOUND = NewsState::MOST_KEPT_PICTURES;
    constexpr int STORIES = 10;
    // Three rounds more than the bound can hold. With a bound of 100 this makes 13 rounds and 130
    // pictures, so rounds 0 to 2 are dropped and 3/0 is the oldest one kept.
    constexpr int ROUNDS = BOUND / STORIES + 3;
    publish_pictures("0", STORIES);
    NewsState& news = open_tab();
    screen.run_until([&] { return loaded_pictures() == STORIES; });
    for (int round = 1; round < ROUNDS; ++round) {
        publish_pictures(std::to_string(round), STORIES);
        pass_seconds(1801);
        screen.run_until([&] { return news.requested.empty(); });
        ASSERT_EQ(loaded_pictures(), std::min<std::size_t>(BOUND, (round + 1) * STORIES));
    }
    EXPECT_FALSE(news.pictures.contains("http://p.test/0/0") ||
                 news.pictures.contains("http://p.test/2/9"));
    EXPECT_TRUE(news.pictures.contains("http://p.test/3/0") &&
                news.pictures.contains(fmt::format("http://p.test/{}/9", ROUNDS - 1)));

    // These pictures have left the map by now, so they must come back without another request to
    // the site. With ten stories the index has one digit, so no address begins another and each
    // count is exact.
    publish_pictures("0", STORIES);
    pass_seconds(1801);
    screen.run_until([&] { return loaded_pictures() == BOUND && news.requested.empty(); });
    for (int i = 0; i < STORIES; ++i) {
        EXPECT_TRUE(news.pictures[fmt::format("http://p.test/0/{}", i)].texture);
        EXPECT_EQ(site->requests(fmt::format("http://p.test/0/{}", i)), 1) << "from the cache";
    }
}

TEST_F(News, AddFeedRefusesWithAReasonAndSelectsWhatItAccepts) {
    while (store.news_custom.size() < 19) store.news_custom.push_back({"Filler", "ftp://f.test"});
    open_tab();
    const auto add = [&](std::string_view name, std::string_view address) {
        screen.fill("feed name", name);
        screen.fill("feed address", address);
        screen.click("OK");
    };
    const std::string_view duplicate = "A feed with that name or address is already in the list.";
    // The blank name comes with a bad address too, and the name is what gets reported. "cbs news"
    // clashes with a built-in feed whatever its case.
    const struct {
        std::string_view name, address, message;
    } refusals[] = {
        {" ", "x", "Give the feed a name."},
        {"cbs news", "http://n.test", duplicate},
        {"New", "n.test", "The address must start with http:// or https://"},
        {"New", FEED, duplicate},
    };
    // One click serves all four cases, because a refusal leaves the dialog open with its fields.
    screen.click("Add Feed");
    for (const auto& c : refusals) {
        add(c.name, c.address);
        EXPECT_TRUE(screen.shows(c.message)) << c.message;
    }
    // Both fields are trimmed. The scheme is accepted in capitals, and the address is stored as
    // typed.
    add(" New ", " HTTP://n.test ");
    EXPECT_EQ(finish_load().current_url, "HTTP://n.test");
    EXPECT_TRUE(screen.logged("News: added feed New") && !screen.shows("OK"));
    EXPECT_EQ(screen.saved_store().news_custom.back(), (FeedDef{"New", "HTTP://n.test"}));

    screen.click("Add Feed");
    add("One more", "http://m.test");
    EXPECT_TRUE(screen.shows("20 added feeds is the most."));
    screen.click("Cancel");
    EXPECT_FALSE(screen.shows("OK"));
}

}  // namespace
}  // namespace kestil
