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
constexpr std::string_view BREAK_INITIALS = "bpdl/";
constexpr std::pair<std::string_view, char32_t> NAMED_CHARACTERS[] = {
    {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}, {"nbsp", ' '}};

// Whether `text` begins with `word`, which is in lower case, ignoring the case of ASCII letters.
// Tags are short and many, so the text is compared in place rather than lower-cased whole.
bool begins_with_word(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (ascii_lower(text[i]) != word[i]) return false;
    }
    return true;
}

// Looks for one closing tag, in any case, from ever later places, without searching any stretch
// twice.
class ForwardSearch {
public:
    ForwardSearch(std::string_view text, std::string_view tag) : text_(text), tag_(tag) {}

    std::size_t from(std::size_t offset) {
        if (found_ && *found_ >= offset) return *found_;
        found_ = text_.find('<', offset);
        while (*found_ != NOWHERE && !begins_with_word(text_.substr(*found_), tag_))
            found_ = text_.find('<', *found_ + 1);
        return *found_;
    }

private:
    std::string_view text_;
    std::string_view tag_;
    std::optional<std::size_t> found_;
};

bool begins_tag(std::string_view rest) {
    if (rest.empty()) return false;
    const char first = ascii_lower(rest[0]);
    return (first >= 'a' && first <= 'z') || first == '!' || first == '/';
}

std::string without_tags(std::string_view html) {
    const std::size_t last_bracket = html.rfind('>');
    ForwardSearch script_end(html, "</script");
    ForwardSearch style_end(html, "</style");
    // The ">" that ends the tag, or the whole script or style, which `rest` begins.
    const auto tag_end = [&](std::size_t start, std::string_view rest) {
        // The first letter spares comparing names at every tag.
        const std::size_t closing = ascii_lower(rest[0]) != 's'        ? NOWHERE
                                    : begins_with_word(rest, "script") ? script_end.from(start)
                                    : begins_with_word(rest, "style")  ? style_end.from(start)
                                                                       : NOWHERE;
        const std::size_t from = closing == NOWHERE ? start : closing;
        return last_bracket == NOWHERE || from > last_bracket ? NOWHERE : html.find('>', from);
    };
    const auto is_this_tag = [](std::string_view rest) {
        return [rest](std::string_view name) { return begins_with_word(rest, name); };
    };

    // Text is copied a stretch at a time, from one "<" to the next.
    std::string text;
    text.reserve(html.size());
    for (std::size_t at = 0; at < html.size();) {
        const std::size_t mark = std::min(html.find('<', at), html.size());
        text.append(html.substr(at, mark - at));
        if (mark == html.size()) break;
        const std::string_view rest = html.substr(mark + 1);
        const std::size_t end = begins_tag(rest) ? tag_end(mark, rest) : NOWHERE;
        if (end == NOWHERE) {
            text += '<';
            at = mark + 1;
            continue;
        }
        if (BREAK_INITIALS.find(ascii_lower(rest[0])) != NOWHERE &&
            std::ranges::any_of(WORD_BREAKING_TAGS, is_this_tag(rest))) {
            text += ' ';
        }
        at = end + 1;
    }
    return text;
}

// Words are copied whole; only bytes that are not UTF-8 are written anew, as U+FFFD.
std::string with_single_blanks(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    std::size_t word = NOWHERE;  // where the word being read began
    const auto end_word = [&](std::size_t end) {
        if (word != NOWHERE) line.append(text.substr(word, end - word));
        word = NOWHERE;
    };
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t start = offset;
        const char32_t character = next_char(text, offset);
        const bool is_space = character < 0x80
                                  ? character == ' ' || (character >= '\t' && character <= '\r')
                                  : is_white_space(character);
        if (is_space) {
            end_word(start);
            continue;
        }
        if (word == NOWHERE) {
            if (!line.empty()) line += ' ';
            word = start;
        }
        if (character == REPLACEMENT_CHARACTER && text.substr(start, offset - start) != "\uFFFD") {
            end_word(start);
            append_char(line, character);
            word = offset;
        }
    }
    end_word(text.size());
    return line;
}

bool begins_reference(char c) {
    return c == '#' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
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

// Copies the text between references in one piece each, since a feed can hold megabytes of "&".
std::string decode_html_entities(std::string_view text) {
    std::string decoded;
    std::size_t copied = 0;  // the end of what `decoded` holds of the text
    for (std::size_t mark = text.find('&'); mark != NOWHERE; mark = text.find('&', mark + 1)) {
        const std::string_view name = text.substr(mark + 1, LONGEST_REFERENCE_NAME + 1);
        if (name.empty() || !begins_reference(name[0])) continue;
        const std::size_t length = name.find(';');
        const auto character =
            length == NOWHERE ? std::nullopt : referenced_character(name.substr(0, length));
        if (!character) continue;
        decoded.append(text.substr(copied, mark - copied));
        append_char(decoded, *character);
        copied = mark + 1 + length + 1;
        mark = copied - 1;
    }
    return decoded.append(text.substr(copied));
}

std::optional<std::string> first_img_src(std::string_view html) {
    // Only the tags are lower-cased, since the html can be megabytes of text around them.
    const auto next_img = [&](std::size_t from) {
        for (std::size_t at = from; at + 4 <= html.size(); ++at) {
            if (html[at] == '<' && equal_ignore_ascii_case(html.substr(at, 4), "<img")) return at;
        }
        return NOWHERE;
    };
    // An "<img" inside a tag that has no src can have none either, so whole tags are stepped over.
    for (std::size_t start = next_img(0); start != NOWHERE;) {
        const std::string tag = to_ascii_lower(html.substr(start, html.find('>', start) - start));
        for (const std::string_view opening : {"src=\"", "src='"}) {
            const std::size_t attribute = tag.find(opening);
            if (attribute == NOWHERE) continue;
            const std::size_t value = attribute + opening.size();
            const std::size_t end = tag.find(opening.back(), value);
            if (end != NOWHERE)
                return decode_html_entities(html.substr(start + value, end - value));
        }
        start = next_img(start + tag.size());
    }
    return std::nullopt;
}

}  // namespace kestil
