// From a feed document to stories, and what the cards say about them.
#pragma once

#include <string_view>

#include "base/geometry.h"
#include "core/news/news.h"

namespace kestil {

// An error's text is a sentence for the user.
Result<LoadedFeed> read_feed(std::string_view bytes);

// `filter` is trimmed and in lower case.
bool story_matches_filter(const Story& story, std::string_view filter);

// "5 min ago", or from a week on the date. Both times are Unix seconds.
std::string age_text(std::int64_t published, std::int64_t now);

// The middle part of a picture that fills a box of these proportions, in shares of its size.
Rect centre_crop(Vec2 picture, Vec2 box);

// False when the story was among the read ones already. Only the newest are kept.
bool mark_story_read(std::vector<std::string>& read, const std::string& id);

}  // namespace kestil
