/*
 * Turns the text of a JSON Feed into a ParsedFeed. The document must have an items array and a
 * version that names the format; then the items are read one by one. The member lookups yield
 * nothing for a missing or mistyped member, so one odd item does not fail the whole feed. The
 * views they return point into the parsed document and are good only while it lives.
 */
#include <nlohmann/json.hpp>

#include "base/json.h"
#include "core/news/feed_date.h"
#include "core/news/feed_parser.h"

namespace kestil {
namespace {

// A member that is missing or of another type counts as empty.
std::string_view text_member(const Json& object, const char* key) {
    const auto member = object.find(key);
    if (member == object.end() || !member->is_string()) return {};
    return member->get_ref<const std::string&>();
}

const Json* list_member(const Json& object, const char* key) {
    const auto member = object.find(key);
    return member != object.end() && member->is_array() ? &*member : nullptr;
}

ParsedEntry read_item(const Json& item) {
    ParsedEntry entry;
    const auto id = item.find("id");
    // A numeric id is kept as its JSON text, so 42 becomes "42".
    entry.id = id != item.end() && id->is_number() ? id->dump() : text_member(item, "id");
    for (const char* key : {"url", "external_url"}) offer_link(entry.link, text_member(item, key));
    entry.title = text_member(item, "title");
    entry.summary = text_member(item, "summary");
    entry.content = text_member(item, "content_html");
    // Content is searched and converted as HTML later, so plain text has to be turned into HTML
    // before it can stand in.
    if (entry.content.empty())
        entry.content = plain_text_as_html(text_member(item, "content_text"));
    entry.published = parse_feed_date(text_member(item, "date_published"));
    entry.updated = parse_feed_date(text_member(item, "date_modified"));

    for (const char* key : {"image", "banner_image"})
        offer_picture(entry.picture, text_member(item, key));
    if (const Json* attachments = list_member(item, "attachments")) {
        for (const Json& file : *attachments)
            offer_picture(entry.picture, text_member(file, "url"), text_member(file, "mime_type"));
    }
    return entry;
}

}  // namespace

Result<ParsedFeed> parse_json_feed(std::string_view text, std::size_t max_entries) {
    const Result<Json> document = parse_json(text);
    if (!document) return Error{document.error()};
    const Json* items = list_member(*document, "items");
    if (!items || text_member(*document, "version").find("jsonfeed.org") == std::string_view::npos)
        return Error{"it is JSON, but no JSON Feed"};

    ParsedFeed feed;
    for (const char* key : {"home_page_url", "feed_url"})
        offer_link(feed.link, text_member(*document, key));
    for (const Json& item : *items) {
        // The count goes on after the reading stops: 80 items with a limit of 60 give 60 entries
        // and an entry_count of 80.
        if (feed.entry_count++ < max_entries) feed.entries.push_back(read_item(item));
    }
    return feed;
}

}  // namespace kestil
