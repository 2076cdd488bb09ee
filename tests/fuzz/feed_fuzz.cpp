/*
 * Bytes that read as a feed must give titled stories in UTF-8, whose addresses are web addresses.
 */
#include "base/text.h"
#include "core/news/address.h"
#include "core/news/stories.h"
#include "fuzz.h"

void fuzz(std::string_view bytes) {
    using namespace kestil;
    const Result<LoadedFeed> feed = read_feed(bytes);
    if (!feed) return;
    require(!feed->home || is_web_address(*feed->home));
    for (const Story& story : feed->stories) {
        require(!story.title.empty() && count_chars(story.description) <= 261);
        // A missing link is an empty text, whereas a missing image is no value at all.
        require(story.link.empty() || is_web_address(story.link));
        require(!story.image || is_web_address(*story.image));
        for (const std::string* text : {&story.id, &story.title, &story.link, &story.description})
            require(is_utf8(*text));
        // The fixed present time keeps a failing input repeatable.
        if (story.published) require(!age_text(*story.published, 1'800'000'000).empty());
    }
}
