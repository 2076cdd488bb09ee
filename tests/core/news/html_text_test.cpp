/*
 * Runs markup through html_to_text, first_img_src and scan_raw_items, each of which must cope with
 * tags that are cut short.
 */
#include "core/news/html_text.h"

#include <gtest/gtest.h>

#include "core/news/raw_items.h"

namespace kestil {
namespace {

// References are decoded once, so &amp;lt; gives &lt; and not a bracket. A number may have eight
// digits but not nine, and surrogates or values above 0x10FFFF stay as written. Of the tags shown,
// p and br part words while b does not.
TEST(HtmlText, DropsTagsDecodesReferencesAndCollapsesSpace) {
    const struct {
        std::string_view html, text;
    } cases[] = {
        {"<P>One</p><p>Two<BR/>three<b>four</b></div>five", "One Two threefourfive"},
        {"a<script>if (x < y) z > 1</SCRIPT >b<style>p>i{}</style>c", "abc"},
        {"<script>code stays", "code stays"},
        {"<script>a</script", "<script>a</script"},
        {"1 < 2 <3 <!-- c --> x <b", "1 < 2 <3 x <b"},
        {"&lt;b&gt; &amp;lt; &quot;&apos;&#39;", "<b> &lt; \"''"},
        {"&#65;&#x41;&#X41;&#+65;&#x1F600;&#00000065;", "AAAA😀A"},
        {"&#xD800; &#x110000; &#; &#-1; &#000000065;",
         "&#xD800; &#x110000; &#; &#-1; &#000000065;"},
        {"&LT; &copy; A&B", "&LT; &copy; A&B"},
        {" \t a&nbsp;\u00A0\n b <i> </i>", "a b"},
        {"caf\xC3\xA9 \xFFx \xE2\x82 y", "caf\u00E9 \uFFFDx \uFFFD y"},
    };
    for (const auto& c : cases) EXPECT_EQ(html_to_text(c.html), c.text);
}

TEST(HtmlText, FindsTheFirstQuotedPicture) {
    EXPECT_EQ(first_img_src("<img src=bare><IMG alt='' SRC='A?b&amp;c'><img src=\"z\">"), "A?b&c");
    // data-src counts as a source too, and the tag need not be closed.
    EXPECT_EQ(first_img_src("<img src='second' data-src=\"first\""), "first");
    EXPECT_EQ(first_img_src("<img src=\"open> \" <a src=\"x\">"), std::nullopt);
}

// A pass that searched the rest anew at each mark would not end within hours.
TEST(HtmlText, GetsThroughMegabytesOfUnfinishedMarkup) {
    for (const std::string_view piece : {"<a", "<script", "<img", "&", "<item ", "<items"}) {
        std::string text;
        while (text.size() < 3'000'000) text += piece;
        text += "</script";
        // No piece holds a closing bracket, so no tag is complete and the text must come out at
        // its full length.
        EXPECT_EQ(html_to_text(text).size(), text.size()) << piece;
        EXPECT_EQ(first_img_src(text), std::nullopt);
        EXPECT_LE(scan_raw_items(text).size(), 1U);
    }
}

}  // namespace
}  // namespace kestil
