/*
 * Turns the bytes of a feed into UTF-8. A byte-order mark, or the zero byte beside the opening "<"
 * of UTF-16, settles the encoding first; otherwise the name in the XML declaration is looked up as
 * a code page. Where neither gives an answer, valid UTF-8 is kept and other bytes are read as
 * Western.
 */
#include "core/news/feed_charset.h"

#include <charconv>
#include <optional>

#include "base/text.h"
#include "platform/code_page.h"

namespace kestil {
namespace {

using namespace std::string_view_literals;

constexpr int WESTERN_CODE_PAGE = 1252;
constexpr std::size_t LONGEST_DECLARATION = 200;

// Sites that say Latin-1 or ASCII use the quotation marks of the Windows code page all the same.
constexpr std::pair<std::string_view, int> NAMED_CODE_PAGES[] = {
    {"iso88591", WESTERN_CODE_PAGE},
    {"latin1", WESTERN_CODE_PAGE},
    {"koi8r", platform::KOI8_R_CODE_PAGE},
    {"koi8u", platform::KOI8_U_CODE_PAGE},
    {"eucjp", platform::EUC_JP_CODE_PAGE},
    {"gb18030", platform::GB18030_CODE_PAGE},
    {"tis620", 874},
    {"shiftjis", 932},
    {"gb2312", 936},
    {"gbk", 936},
    {"euckr", 949},
    {"big5", 950}};

// Each is followed by a number, which is added.
constexpr std::pair<std::string_view, int> NUMBERED_CODE_PAGES[] = {
    {"windows", 0}, {"cp", 0}, {"iso8859", platform::ISO_8859_CODE_PAGES}};

// In lower case and without hyphens and underscores; empty when none is declared.
std::string declared_charset(std::string_view bytes) {
    std::string_view declaration = trim_start(bytes).substr(0, LONGEST_DECLARATION);
    if (!declaration.starts_with("<?xml")) return {};
    declaration = declaration.substr(0, declaration.find('>'));
    // Without the word "encoding" the search starts at npos and finds no quote, so the result is
    // empty. The value ends at the same kind of quote that opened it: encoding='ISO-8859-1'
    // becomes "iso88591".
    const std::size_t quote = declaration.find_first_of("\"'", declaration.find("encoding"));
    if (quote == declaration.npos) return {};
    const std::string_view value = declaration.substr(quote + 1);
    std::string name = to_ascii_lower(value.substr(0, value.find(declaration[quote])));
    std::erase_if(name, [](char c) { return c == '-' || c == '_'; });
    return name;
}

std::optional<int> code_page_named(std::string_view name) {
    for (const auto& [known, code_page] : NAMED_CODE_PAGES) {
        if (name == known) return code_page;
    }
    // The exact names come first, so "iso88591" does not get here, while "iso885915" gives 15 and
    // "windows1251" gives 0 + 1251. The number stays 0 when no digits follow or they do not fit 16
    // bits.
    for (const auto& [prefix, first] : NUMBERED_CODE_PAGES) {
        if (!name.starts_with(prefix)) continue;
        std::uint16_t number = 0;
        std::from_chars(name.data() + prefix.size(), name.data() + name.size(), number);
        if (number != 0) return first + number;
    }
    return std::nullopt;
}

}  // namespace

std::string feed_to_utf8(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) return from_utf16(bytes.substr(2), false);
    if (bytes.starts_with("\xFE\xFF")) return from_utf16(bytes.substr(2), true);
    // The sv suffix keeps the zero byte in the literal; as a plain C string it would be just "<"
    // and match ordinary XML as well.
    if (bytes.starts_with("<\0"sv)) return from_utf16(bytes, false);
    if (bytes.starts_with("\0<"sv)) return from_utf16(bytes, true);

    const std::string_view unmarked = without_byte_order_marks(bytes);
    const std::string charset = unmarked.size() < bytes.size() ? "utf8" : declared_charset(bytes);
    std::optional<int> code_page = code_page_named(charset);
    // A document declared as UTF-8 stays out of this even with bad bytes and goes to utf8_lossy,
    // as does one whose code page fails to decode.
    if (!code_page && charset != "utf8" && !is_utf8(bytes)) code_page = WESTERN_CODE_PAGE;
    auto text = code_page ? platform::decode_code_page(bytes, *code_page) : std::nullopt;
    return text ? std::move(*text) : utf8_lossy(unmarked);
}

}  // namespace kestil
