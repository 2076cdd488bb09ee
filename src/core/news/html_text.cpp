#include "core/news/html_text.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "base/text.h"

namespace kestil {
namespace {

constexpr std::size_t NOWHERE = std::string_view::npos;
constexpr std::size_t LONGEST_REFERENCE_NAME = 9;
constexpr std::string_view WORD_BREAKING_TAGS[] = {"br", "p", "/p", "div", "li"};
constexpr std::pair<std::string_view, char32_t> NAMED_CHARACTERS[] = {
    {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}};

// Looks for one needle from ever later places, without searching any stretch twice.
class ForwardSearch {
public:
    ForwardSearch(std::string_view text, std::string_view needle) : text_(text), needle_(needle) {}

    std::size_t from(std::size_t offset) {
        if (!found_ || *found_ < offset) found_ = text_.find(needle_, offset);
        return *found_;
    }

private:
    std::string_view text_;
    std::string_view needle_;
    std::optional<std::size_t> found_;
};

bool begins_tag(std::string_view rest) {
    return !rest.empty() &&
           ((rest[0] >= 'a' && rest[0] <= 'z') || rest[0] == '!' || rest[0] == '/');
}

std::string without_tags(std::string_view html) {
    const std::string lower = to_ascii_lower(html);
    const std::size_t last_bracket = lower.rfind('>');
    ForwardSearch script_end(lower, "</script");
    ForwardSearch style_end(lower, "</style");
    // The ">" that ends the tag, or the whole script or style, which `rest` begins.
    const auto tag_end = [&](std::size_t start, std::string_view rest) {
        const std::size_t closing = rest.starts_with("script")  ? script_end.from(start)
                                    : rest.starts_with("style") ? style_end.from(start)
                                                                : NOWHERE;
        const std::size_t from = closing == NOWHERE ? start : closing;
        return last_bracket == NOWHERE || from > last_bracket ? NOWHERE : lower.find('>', from);
    };

    std::string text;
    for (std::size_t at = 0; at < html.size(); ++at) {
        const std::string_view rest = std::string_view(lower).substr(at + 1);
        const std::size_t end = html[at] == '<' && begins_tag(rest) ? tag_end(at, rest) : NOWHERE;
        if (end == NOWHERE) {
            text += html[at];
            continue;
        }
        const auto is_this_tag = [&](std::string_view name) { return rest.starts_with(name); };
        if (std::ranges::any_of(WORD_BREAKING_TAGS, is_this_tag)) text += ' ';
        at = end;
    }
    return text;
}

std::string with_single_blanks(std::string_view text) {
    std::string line;
    bool after_space = false;
    for (std::size_t offset = 0; offset < text.size();) {
        const char32_t character = next_char(text, offset);
        const bool is_space = is_white_space(character);
        if (!is_space && after_space && !line.empty()) line += ' ';
        if (!is_space) append_char(line, character);
        after_space = is_space;
    }
    return line;
}

std::optional<char32_t> referenced_character(std::string_view name) {
    for (const auto& [known, character] : NAMED_CHARACTERS) {
        if (name == known) return character;
    }
    if (!name.starts_with('#')) return std::nullopt;
    const bool hexadecimal = name.starts_with("#x") || name.starts_with("#X");
    name.remove_prefix(hexadecimal ? 2 : 1);
    if (name.starts_with('+')) name.remove_prefix(1);

    std::uint32_t code = 0;
    const char* end = name.data() + name.size();
    const auto read = std::from_chars(name.data(), end, code, hexadecimal ? 16 : 10);
    const bool is_scalar = code < 0xD800 || (code > 0xDFFF && code <= 0x10FFFF);
    if (read.ec != std::errc() || read.ptr != end || !is_scalar) return std::nullopt;
    return code;
}

}  // namespace

std::string html_to_text(std::string_view html) {
    return with_single_blanks(decode_html_entities(without_tags(html)));
}

std::string decode_html_entities(std::string_view text) {
    std::string decoded;
    for (std::size_t mark = text.find('&'); mark != NOWHERE; mark = text.find('&')) {
        decoded += text.substr(0, mark);
        text.remove_prefix(mark + 1);
        const std::size_t length = text.substr(0, LONGEST_REFERENCE_NAME + 1).find(';');
        const auto character =
            length == NOWHERE ? std::nullopt : referenced_character(text.substr(0, length));
        append_char(decoded, character.value_or('&'));
        if (character) text.remove_prefix(length + 1);
    }
    return decoded.append(text);
}

std::optional<std::string> first_img_src(std::string_view html) {
    const std::string lower = to_ascii_lower(html);
    // An "<img" inside a tag that has no src can have none either, so whole tags are stepped over.
    for (std::size_t start = lower.find("<img"); start != NOWHERE;) {
        const auto tag = std::string_view(lower).substr(start, lower.find('>', start) - start);
        for (const std::string_view opening : {"src=\"", "src='"}) {
            const std::size_t attribute = tag.find(opening);
            if (attribute == NOWHERE) continue;
            const std::size_t value = attribute + opening.size();
            const std::size_t end = tag.find(opening.back(), value);
            if (end != NOWHERE)
                return decode_html_entities(html.substr(start + value, end - value));
        }
        start = lower.find("<img", start + tag.size());
    }
    return std::nullopt;
}

}  // namespace kestil
