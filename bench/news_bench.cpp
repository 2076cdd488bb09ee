/*
 * Times read_feed on feeds of about 5 MiB, and a frame of the News tab filled from such a feed.
 * The feeds to parse are built before the timed loops, and each pass checks the count of stories,
 * so that a feed cut short does not pass for a quick one. The tab gets its feed through a replaced
 * host download.
 */
#include <cstdlib>

#include <fmt/core.h>

#include "core/news/stories.h"
#include "frames.h"
#include "platform/files.h"
#include "support/screen/app_screen.h"

namespace kestil {
namespace {

std::string large_feed() {
    // The loop stops only once an item has carried the feed to SIZE or past it. An item takes less
    // than 2 KB, so the 4,096 bytes held back keep the finished feed under 5 MiB.
    constexpr std::size_t SIZE = 5 * 1024 * 1024 - 4096;
    std::string article;
    while (article.size() < 1500)
        article += "<p>Some <b>words</b> on the café &amp; <a href=\"/more\">the matter</a>.</p>";
    std::string feed = R"(<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:media="http://search.yahoo.com/mrss/"><channel><title>Large</title>)";
    for (int number = 0; feed.size() < SIZE; ++number) {
        feed += fmt::format(R"(<item>
  <title>The headline of story number {0}</title>
  <link>https://example.com/story/{0:06}</link>
  <pubDate>Sat, 07 Mar 2026 09:00:00 GMT</pubDate>
  <media:thumbnail url="https://example.com/picture/{0}"/>
  <description><![CDATA[{0} {1}]]></description>
</item>)",
                            number, article);
    }
    return feed + "</channel></rss>";
}

// news.py names a file in which it gets the same feed.
void parse_large_feed(benchmark::State& state) {
    const std::string feed = large_feed();
    const char* copy = std::getenv("KESTIL_BENCH_FEED");
    if (copy && !platform::write_file(Path(copy), feed)) return state.SkipWithError("no copy");
    for ([[maybe_unused]] auto iteration : state) {
        // Of the more than 2,000 items, read_feed is to give 60 stories.
        if (read_feed(feed)->stories.size() != 60)
            return state.SkipWithError("stories are missing");
    }
}
BENCHMARK(parse_large_feed)
    ->Name("News, 5 MiB feed (at most 100 ms)")
    ->Unit(benchmark::kMillisecond);

// One story that is all description, so that the text passes, not the parser, take the time.
void parse_one_large_story(benchmark::State& state, std::string_view piece) {
    constexpr std::size_t SIZE = 5 * 1024 * 1024;
    std::string description;
    while (description.size() < SIZE) description += piece;
    const std::string feed = fmt::format(
        "<rss><channel><item><title>T</title><description><![CDATA[{}]]></description></item>"
        "</channel></rss>",
        description);
    for ([[maybe_unused]] auto iteration : state) {
        if (read_feed(feed)->stories.size() != 1) return state.SkipWithError("no story");
    }
}
BENCHMARK_CAPTURE(parse_one_large_story, words, "<p>Some <b>words</b> on the caf\u00E9.</p> ")
    ->Name("News, a story of 5 MiB (at most 100 ms)")
    ->Unit(benchmark::kMillisecond);
// Inside CDATA a bare & is legal XML, so over five million of them reach the text passes as they
// are.
BENCHMARK_CAPTURE(parse_one_large_story, ampersands, "&")
    ->Name("News, a story of 5 MiB of & (at most 100 ms)")
    ->Unit(benchmark::kMillisecond);

void news_tab_frame(benchmark::State& state) {
    AppScreen screen;
    screen.host.download = [](std::string_view address, std::size_t) -> Result<std::string> {
        if (address.starts_with("https://example.com/picture/")) return Error{"no picture"};
        return large_feed();
    };
    Store store = AppScreen::quiet_store();
    // Stories 005000 to 005999. An item is over 1,500 bytes, so the feed's own numbers stay below
    // 3,500 and none of its stories is in this list.
    for (int i = 0; i < 1000; ++i)
        store.news_read.push_back(fmt::format("https://example.com/story/{:06}", 5000 + i));
    NewsState& news = screen.start_on("News", store).news;
    screen.run_until([&] { return news.pictures.size() == 60; });
    // The downloads of pictures were all refused, so each entry gets a 220 by 165 texture of four
    // bytes a pixel, 145,200 in all, before the frames are timed.
    for (auto& [address, picture] : news.pictures)
        picture.texture = gui::make_texture({220, 165, std::vector<std::uint8_t>(220 * 165 * 4)});
    measure_frames(state, screen);
}
BENCHMARK(news_tab_frame)->Name("News tab, 60 cards (at most 2 ms)")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestil
