// Reads RSS 0.9x, 1.0 and 2.0, Atom 0.3 and 1.0 and JSON Feed into the little that the cards need.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace kestil {

// What the document lacks is empty. All texts are well-formed UTF-8.
struct ParsedEntry {
    std::string id;
    std::string link;  // A web address.
    // These three are HTML.
    std::string title;
    std::string summary;
    std::string content;
    // The first usable one of its thumbnails, media contents and enclosures.
    std::optional<std::string> picture;
    std::optional<std::int64_t> published;
    std::optional<std::int64_t> updated;
};

struct ParsedFeed {
    std::string link;  // A web address.
    std::vector<ParsedEntry> entries;
    std::size_t entry_count = 0;  // Those that were not read included.
};

// Each reads the first `max_entries` entries and only counts the rest. `parse_feed` finds out the
// format and the character set; the other two take UTF-8.
Result<ParsedFeed> parse_feed(std::string_view bytes, std::size_t max_entries);
Result<ParsedFeed> parse_xml_feed(std::string text, std::size_t max_entries);
Result<ParsedFeed> parse_json_feed(std::string_view text, std::size_t max_entries);

// For the readers of the formats.
void offer_link(std::string& link, std::string_view address);
void offer_picture(std::optional<std::string>& picture, std::string_view address,
                   std::string_view media_type = {});
// Only what would be taken for a tag is escaped: sites put references into plain text, too.
std::string plain_text_as_html(std::string_view text);

}  // namespace kestil
