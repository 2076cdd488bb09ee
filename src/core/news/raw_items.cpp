#include "core/news/raw_items.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"
#include "core/news/html_text.h"

namespace kestil {
namespace {

constexpr std::string_view ITEM_START = "<item";
constexpr std::string_view CDATA_START = "<![CDATA[";
constexpr std::string_view CDATA_END = "]]>";

// `lower` is `block` with its ASCII letters in lower case.
std::optional<std::string> xml_tag_text(std::string_view block, std::string_view lower,
                                        std::string_view tag) {
    const std::string opening = fmt::format("<{}>", tag);
    const std::size_t found = lower.find(opening);
    if (found == lower.npos) return std::nullopt;
    const std::size_t start = found + opening.size();
    const std::size_t end = lower.find(fmt::format("</{}>", tag), start);
    if (end == lower.npos) return std::nullopt;

    std::string_view text = trim(block.substr(start, end - start));
    if (text.starts_with(CDATA_START) && text.ends_with(CDATA_END)) {
        text.remove_prefix(CDATA_START.size());
        text.remove_suffix(CDATA_END.size());
        text = trim(text);
    }
    // The text of a url element holds no closing url tag, so this goes two calls deep at most.
    if (text.find('<') != text.npos) return xml_tag_text(text, to_ascii_lower(text), "url");
    return decode_html_entities(text);
}

}  // namespace

std::vector<RawItem> scan_raw_items(std::string_view bytes) {
    const std::string text = utf8_lossy(bytes);
    const std::string lower = to_ascii_lower(text);
    std::vector<RawItem> items;
    for (std::size_t start = lower.find(ITEM_START); start != lower.npos;) {
        const std::size_t name_end = start + ITEM_START.size();
        const char after_name = name_end < text.size() ? text[name_end] : '>';
        // Another element's name, such as RSS 1.0's "items" list beside the first item: the search
        // goes on right after it, or the item that follows would be taken for part of it.
        if (std::string_view("> \t\n\f\r").find(after_name) == std::string_view::npos) {
            start = lower.find(ITEM_START, name_end);
            continue;
        }
        const std::size_t end = std::min(lower.find("</item>", start), lower.size());
        const auto block = std::string_view(text).substr(start, end - start);
        const auto lower_block = std::string_view(lower).substr(start, end - start);
        items.push_back(
            {xml_tag_text(block, lower_block, "link"), xml_tag_text(block, lower_block, "image")});
        start = lower.find(ITEM_START, end);
    }
    return items;
}

}  // namespace kestil
