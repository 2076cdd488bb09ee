/*
 * Feeds whole documents to read_feed and checks the stories that come out, then tests the
 * functions for dates, ages, picture crops and read marks. Three helpers build on each other:
 * story_with wraps elements in an item, rss wraps items in a channel, and stories_of parses the
 * document and throws if it is refused. Dates and ages are measured against one fixed noon.
 */
#include "core/news/stories.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/date.h"
#include "core/news/feed_date.h"

namespace kestil {
namespace {

constexpr std::int64_t NOON = 1'741'176'000;  // 2025-03-05 12:00:00 UTC

std::string repeated(std::string_view piece, int times) {
    std::string text;
    while (times-- > 0) text += piece;
    return text;
}

// The prefix m stands for the media namespace while media is bound to another, so a reader that
// goes by prefix instead of namespace fails the tests.
std::string rss(std::string_view items) {
    return fmt::format(R"(<rss xmlns:m="http://search.yahoo.com/mrss/" xmlns:media="urn:other"
        xmlns:c="http://purl.org/rss/1.0/modules/content/"><channel>{}</channel></rss>)",
                       items);
}

std::vector<Story> stories_of(std::string_view document) {
    Result<LoadedFeed> feed = read_feed(document);
    // Thrown so that the test fails with the parser's own sentence instead of using a missing
    // result.
    if (!feed) throw std::runtime_error(feed.error());
    return std::move(feed->stories);
}

Story story_with(std::string_view elements) {
    return stories_of(rss(fmt::format("<item><title>T</title>{}</item>", elements))).at(0);
}

// Each document gives one story in another format, among decoys: titles reading No in other
// elements, self links, a later updated date, a null item. Times differ in zone but not in moment:
// 07:00 EST and 04:00 at -08:00 are both 12:00 UTC. In the first Atom document the entry's base a/
// is resolved against the feed's, which turns the link 1 into /a/1.
TEST(ReadFeed, ReadsTheSameStoryFromEveryFormat) {
    const std::string_view documents[] = {
        R"(<?xml version="1.0"?><!DOCTYPE rss SYSTEM "rss.dtd">
        <rss version="2.0" xmlns="urn:own" xmlns:a="http://www.w3.org/2005/Atom"><channel>
        <a:link rel="self" href="http://s.test/feed"/><link>http://s.test/</link>
        <image><link>http://s.test/logo</link></image>
        <item><media:title>No</media:title><title><![CDATA[Tea &amp; <b>cake</b>]]></title>
        <link> http://s.test/a/1 </link><guid isPermaLink="false">7</guid>
        <description>&lt;p&gt;One <i>two</i></description>
        <enclosure url="http://s.test/p.png" type="image/png"/>
        <pubDate>Wed, 05 Mar 2025 07:00:00 EST</pubDate></item></channel></rss>)",

        R"(<r:RDF xmlns:r="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
        xmlns="http://purl.org/rss/1.0/" xmlns:d="http://purl.org/dc/elements/1.1/">
        <channel><link>http://s.test/</link><items><r:Seq/></items></channel>
        <item r:about="7"><d:title>No</d:title><title>Tea & cake</title>
        <link>http://s.test/a/1</link><d:date>2025-03-05T13:00+01:00</d:date>
        <d:description>One two&lt;img src="http://s.test/p.png"></d:description></item></r:RDF>)",

        R"(<a:feed xmlns:a="http://www.w3.org/2005/Atom" xml:base="http://s.test/feed">
        <a:link rel="self" href="feed"/><a:link href="/"/><a:entry xml:base="a/"><a:id>7</a:id>
        <a:source><a:title>No</a:title></a:source><a:title type="html">Tea &amp;amp; cake</a:title>
        <a:link rel="self" href="1.atom"/><a:link rel="alternate" href="1"/>
        <a:updated>2026-01-01T00:00:00Z</a:updated><a:published>2025-03-05T12:00:00.5Z</a:published>
        <a:content type="xhtml"><x:div xmlns:x="http://www.w3.org/1999/xhtml"><x:b>One</x:b> <x:i
        >two</x:i><x:img src="http://s.test/p.png"/></x:div></a:content></a:entry></a:feed>)",

        R"(<feed version="0.3" xmlns="http://purl.org/atom/ns#"><link href="http://s.test/"/>
        <entry><id>7</id><title>Tea &amp; cake</title><link href="http://s.test/a/1"/>
        <link rel="enclosure" type="image/png" href="http://s.test/p.png"/>
        <summary type="text/html" mode="escaped">One&lt;br>two</summary>
        <modified>2025-03-05T12:00:00Z</modified></entry></feed>)",

        R"({"version": "https://jsonfeed.org/version/1.1", "home_page_url": "http://s.test/",
        "items": [null, {"id": 7, "url": "http://s.test/a/1", "title": "Tea & cake", "summary": 1,
        "content_text": "One\ntwo", "image": "http://s.test/p.png",
        "date_published": "2025-03-05T04:00:00-08:00"}]})",
    };
    for (const std::string_view document : documents) {
        SCOPED_TRACE(document);
        const Result<LoadedFeed> feed = read_feed(document);
        ASSERT_TRUE(feed) << feed.error();
        EXPECT_EQ(feed->home, "http://s.test/");
        EXPECT_THAT(feed->stories, testing::ElementsAre(testing::FieldsAre(
                                       NOON, "7", "Tea & cake", "http://s.test/a/1", "One two",
                                       "http://s.test/p.png")));
    }
}

// A title marked as plain text, or XHTML whose brackets were escaped, must not go through tag
// removal, which would drop the div or everything from <b to c>.
TEST(ReadFeed, KeepsAngleBracketsInTextThatIsNotHtml) {
    const Story story = stories_of(R"(<feed><entry><title type="text">The &lt;div> tag</title>
        <summary type="xhtml"><div>a&lt;b and c>d</div></summary></entry></feed>)")[0];
    EXPECT_EQ(story.title, "The <div> tag");
    EXPECT_EQ(story.description, "a<b and c>d");
}

// A byte order mark beats the declared name, so the koi8-r document is read as UTF-8. ISO-8859-1
// is read as windows-1252, where 0x93 and 0x94 are curly quotes. With no declaration, a lone 0xE9
// is not valid UTF-8 and is still read as é.
TEST(ReadFeed, DecodesCharacterSets) {
    const struct {
        std::string_view start, bytes, title;
    } cases[] = {
        {"\xEF\xBB\xBF<?xml encoding='koi8-r'?>", "é", "é"},
        {"\n<?xml version='1.0' encoding='ISO-8859-1'?>", "\x93\xE9\x94", "“é”"},
        {"<?xml encoding=\"iso-8859-15\"?>", "\xA4", "€"},
        {"<?xml encoding='windows-1251'?>", "\xC4\xE0", "Да"},
        {"<?xml encoding='Shift_JIS'?>", "\x93\xFA", "日"},
        {"<?xml encoding='utf-8'?>", "é\xFF", "é\uFFFD"},
        {"", "\xE9", "é"},
    };
    for (const auto& c : cases) {
        const std::string item = fmt::format("<item><title>{}</title></item>", c.bytes);
        EXPECT_EQ(stories_of(std::string(c.start) + rss(item)).at(0).title, c.title) << c.start;
    }

    std::string little;
    std::string big;
    for (const char16_t unit :
         std::u16string(u"\uFEFF<feed><entry><title>é😀</title></entry></feed>")) {
        little += {static_cast<char>(unit), static_cast<char>(unit >> 8)};
        big += {static_cast<char>(unit >> 8), static_cast<char>(unit)};
    }
    // The third document lacks the two bytes of the mark, so the byte order has to be found from
    // the text.
    for (const std::string& document : {little, big, little.substr(2)})
        EXPECT_EQ(stories_of(document).at(0).title, "é😀");
}

// A thumbnail wins over a content element beside it, even an earlier one, but not over a picture
// in an earlier group. Video and audio are passed over, an address without a scheme gets https,
// and a relative one is skipped. The long address has 7 + 1993 = 2000 characters, which is too
// many, so the description's picture is used.
TEST(ReadFeed, TakesTheFirstUsablePicture) {
    const std::string late = R"(<description>&lt;img src="http://summary"></description>)";
    const std::string content = R"(<c:encoded>&lt;img src="http://content"></c:encoded>)" + late;
    const struct {
        std::string elements;
        std::optional<std::string> picture;
    } cases[] = {
        {R"(<m:content url="http://c"/><m:thumbnail url="//t"/>)", "https://t"},
        {R"(<m:group><m:content url="http://v" type="video/mp4"/><m:content url="http://c"/>
            </m:group><m:group><m:thumbnail url="http://t"/></m:group>)",
         "http://c"},
        {R"(<m:content url="http://v" medium="video"><m:thumbnail url="http://t"/></m:content>)",
         "http://t"},
        {R"(<media:thumbnail url="http://t"/><enclosure url="http://a" type="audio/mpeg"/>)", {}},
        {"<IMAGE><url><![CDATA[ http://raw?a&amp;b ]]></url></IMAGE>" + content, "http://raw?a&b"},
        {"<image>relative.png</image>" + content, "http://content"},
        {fmt::format("<m:thumbnail url='http://{}'/>{}", std::string(1993, 'x'), late),
         "http://summary"},
    };
    for (const auto& c : cases) EXPECT_EQ(story_with(c.elements).image, c.picture) << c.elements;

    // The third block is no item, so places cannot be relied on and only the link finds a picture.
    const auto stories = stories_of(rss(R"(<item><title>A</title><image>http://a</image></item>
        <item><link>http://b</link><image>http://b.png</image></item><!-- <item></item> -->)"));
    EXPECT_EQ(stories.at(0).image, std::nullopt);
    EXPECT_EQ(stories.at(1).image, "http://b.png");
}

// RSS 1.0 lists its items in the channel before they come, in an element whose name begins alike.
TEST(ReadFeed, MatchesEveryRss1ItemToItsRawBlock) {
    const auto stories = stories_of(R"(<r:RDF xmlns:r="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
        xmlns="http://purl.org/rss/1.0/"><channel><items><r:Seq><r:li r:resource="http://a"/>
        </r:Seq></items><itemsx/></channel>
        <item r:about="http://a"><title>A</title><link>http://a</link><image>http://a.png</image>
        </item><item r:about="http://b"><title>B</title><image>http://b.png</image></item></r:RDF>)");
    // The second item has no link, so its picture is found by place, which needs a count of
    // exactly two raw blocks. Taking items or itemsx for an item would spoil that count.
    ASSERT_EQ(stories.size(), 2U);
    EXPECT_EQ(stories[0].image, "http://a.png");
    EXPECT_EQ(stories[1].image, "http://b.png") << "matched by place";
}

// The RSS elements carry a namespace here and must be recognised all the same.
TEST(ReadFeed, ReadsRss2UnderAPrefix) {
    const Result<LoadedFeed> feed = read_feed(R"(<r:rss xmlns:r="http://backend.userland.com/rss2"
        version="2.0"><r:channel><r:link>http://s.test/</r:link><r:item><r:title>A</r:title>
        <r:link>http://s.test/a</r:link></r:item></r:channel></r:rss>)");
    ASSERT_TRUE(feed) << feed.error();
    EXPECT_EQ(feed->home, "http://s.test/");
    ASSERT_EQ(feed->stories.size(), 1U);
    EXPECT_EQ(feed->stories[0].link, "http://s.test/a");
}

TEST(ReadFeed, FillsGapsCutsDescriptionsAndStopsAtSixtyEntries) {
    const auto stories = stories_of(rss("<item><link>file:///C:/a.exe</link></item>" +
                                        repeated("<item><link>http://s.test/</link></item>", 70)));
    // The entry with the file link counts toward the sixty but makes no story, which leaves 59.
    ASSERT_EQ(stories.size(), 59U);
    // With nothing but a link to go by, the link also serves as id and title.
    EXPECT_THAT(stories[0], testing::FieldsAre(std::nullopt, "http://s.test/", "http://s.test/",
                                               "http://s.test/", "", std::nullopt));
    EXPECT_EQ(story_with("<guid>http://s.test/1</guid>").link, "http://s.test/1");
    // A description that is empty once its tags are gone still keeps the encoded content from
    // being used.
    EXPECT_EQ(story_with("<description>&lt;p></description><c:encoded>x</c:encoded>").description,
              "");

    const auto cut = [](const std::string& text) {
        return story_with("<description>" + text + "</description>").description;
    };
    EXPECT_EQ(cut(repeated("é", 260)), repeated("é", 260));
    EXPECT_EQ(cut(repeated("é", 261)), repeated("é", 260) + "…");
    // The limit is 260 characters, not bytes. Here the cut falls inside "unfinished", so it moves
    // back to the space and then drops the punctuation before the ellipsis, which leaves 250
    // letters.
    EXPECT_EQ(cut(repeated("é", 250) + ".,- unfinished"), repeated("é", 250) + "…");
}

TEST(ReadFeed, RefusesWhatIsNoFeedAndSurvivesHostileOnes) {
    EXPECT_EQ(read_feed("<!doctype html><HTML><p>Hello<br></HTML>").error(),
              "This is not a feed I can read (it is a web page).");
    // The last one nests JSON 100,000 deep, which could exhaust the stack of a parser that
    // recurses without a limit.
    for (const std::string& document : {std::string(), rss("<item>"), std::string("<svg/>"),
                                        std::string("{}"), repeated("{\"a\":", 100'000)}) {
        EXPECT_FALSE(read_feed(document));
    }

    const std::string deep = repeated("<b>", 200'000) + "deep" + repeated("</b>", 200'000);
    EXPECT_EQ(story_with("<description>" + deep + "</description>").description, "deep");
    // The entity a contains itself twice and f names an outside file; both must stay as written,
    // neither expanded nor loaded.
    const std::string entities = R"(<!DOCTYPE rss [<!ENTITY a "&a;&a;"><!ENTITY f SYSTEM "f">]>)";
    EXPECT_EQ(stories_of(entities + rss("<item><title>&a;&f;</title></item>"))[0].title, "&a;&f;");
}

// Offsets are taken off the local time: 17:30 at +05:30 is 12:00 UTC, and 4:00 PST is too. A
// missing or unknown zone, such as XYZ, counts as UTC.
TEST(FeedDate, ReadsDatesAsSitesWriteThem) {
    for (const char* text :
         {"Wed, 05 Mar 2025 12:00:00 GMT", "5 march 25 4:00 PST", "Tues,05-Mar-2025 13:00 +0100",
          "Wed, 5 Mar 2025 17:30:00 +05:30", "Wed, 05 Mar 2025 14:00:00 GMT+2 (EET)",
          "March 5th, 2025 12:00 PM", "Wed Mar  5 12:00:00 2025", "Wed, 05 Mar 2025 12:00 XYZ",
          " 2025-03-05t12:00:00.123456789z ", "2025-03-05 07:00:00 -0500"}) {
        EXPECT_EQ(parse_feed_date(text), NOON) << text;
    }
    // A date without a time means midnight UTC, half a day before noon.
    EXPECT_EQ(parse_feed_date("2025-03-05"), NOON - SECONDS_PER_DAY / 2);
    for (const char* text : {"", "yesterday", "2025-02-30", "5 Mar", "5 Mar 99999999999 12:00"})
        EXPECT_EQ(parse_feed_date(text), std::nullopt) << text;
}

TEST(Stories, AgesCropsAndReadMarks) {
    // Units are rounded down, so 7199 seconds is 1 hour, and from seven days on the date is shown.
    // A story dated in the future counts as new.
    const std::pair<std::int64_t, std::string_view> ages[] = {
        {-600, "just now"},   {59, "just now"},       {60, "1 min ago"},
        {3599, "59 min ago"}, {7199, "1 hour ago"},   {7200, "2 hours ago"},
        {86400, "1 day ago"}, {604799, "6 days ago"}, {604800, "Mar  5, 2025"}};
    for (const auto& [age, text] : ages) EXPECT_EQ(age_text(NOON, NOON + age), text);

    // The box is 4:3, so a height of 300 shows 400 of the 800 across, from a quarter to three
    // quarters; the square shows 75 of its 100 rows.
    EXPECT_EQ(centre_crop({800, 300}, {104, 78}), (Rect{{0.25F, 0}, {0.75F, 1}}));
    EXPECT_EQ(centre_crop({100, 100}, {104, 78}), (Rect{{0, 0.125F}, {1, 0.875F}}));

    std::vector<std::string> read;
    while (read.size() < 1005) read.push_back(std::to_string(read.size()));
    EXPECT_FALSE(mark_story_read(read, "0"));
    // 1005 entries and the new one make 1006; the oldest six, 0 to 5, go to get down to 1000.
    EXPECT_TRUE(mark_story_read(read, "new"));
    EXPECT_EQ(fmt::format("{} {} {}", read.size(), read.front(), read.back()), "1000 6 new");
}

}  // namespace
}  // namespace kestil
