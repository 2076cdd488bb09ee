/*
 * Decodes a feed document and picks its reader by how the text begins: "{" means JSON, an HTML
 * opening is refused, and the rest is tried as XML. The helpers below fill a link or picture only
 * while it is still empty. So the first usable offer wins.
 */
#include "core/news/feed_parser.h"

#include "base/text.h"
#include "core/news/address.h"
#include "core/news/feed_charset.h"

namespace kestil {
namespace {

constexpr std::string_view HTML_DOCTYPE = "<!doctype html";

}  // namespace

Result<ParsedFeed> parse_feed(std::string_view bytes, std::size_t max_entries) {
    std::string text = feed_to_utf8(bytes);
    // A view into text, so it must not be used once text has been moved.
    const std::string_view start = trim_start(text);
    if (start.empty()) return Error{"the document is empty"};
    if (start.starts_with('{')) return parse_json_feed(start, max_entries);
    const std::string opening = to_ascii_lower(start.substr(0, HTML_DOCTYPE.size()));
    if (opening == HTML_DOCTYPE || opening.starts_with("<html")) return Error{"it is a web page"};
    return parse_xml_feed(std::move(text), max_entries);
}

void offer_link(std::string& link, std::string_view address) {
    if (link.empty() && is_web_address(address)) link = trim(address);
}

void offer_picture(std::optional<std::string>& picture, std::string_view address,
                   std::string_view media_type) {
    // An address with no stated type is tried too; one that normalizes to none leaves the place
    // open for the next offer.
    if (!picture && (media_type.empty() || to_ascii_lower(media_type).starts_with("image/")))
        picture = normalize_picture_address(address);
}

std::string plain_text_as_html(std::string_view text) {
    std::string html;
    for (const char c : text) html += c == '<' ? "&lt;" : std::string_view(&c, 1);
    return html;
}

}  // namespace kestil
