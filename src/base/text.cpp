/*
 * Decodes, checks, counts, trims and lower-cases UTF-8, and converts Latin-1 and UTF-16 to it.
 * `next_char` handles ASCII itself and leaves other bytes to `decode_multibyte`, which `is_utf8`
 * uses too, so text that passes the check decodes without replacements. Counting and indexing
 * never decode: they look for bytes that are not continuations, eight at a time where they can.
 * Lower-casing takes categories and single-character mappings from utf8proc and adds the cases
 * that depend on neighbours or need two characters.
 */
#include "base/text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

#include <utf8proc.h>

namespace kestil {
namespace {

// Long texts are scanned a word at a time.
using Word = std::uint64_t;
// The top bit of each of the eight bytes, which is clear in ASCII.
constexpr Word HIGH_BITS = 0x8080'8080'8080'8080;

// `memcpy` may read from an unaligned address, where a cast pointer may not. Eight bytes must
// follow `offset`; the callers check that.
Word word_at(std::string_view text, std::size_t offset) {
    Word word = 0;
    std::memcpy(&word, text.data() + offset, sizeof word);
    return word;
}

std::size_t chars_beginning_in(Word word) {
    // A continuation byte is 10xxxxxx. The shift brings each byte's second bit under its top bit,
    // so that a 1 remains for each byte with the first set and the second clear. Six ASCII letters
    // and "é" fill a word with one continuation, giving 8 - 1 = 7 characters. Byte order does not
    // matter, as only the sum counts.
    const Word continuations = (word & ~(word << 1) & HIGH_BITS) >> 7;
    // The product's top byte is the sum of all bytes.
    return sizeof word - static_cast<std::size_t>((continuations * 0x0101'0101'0101'0101) >> 56);
}

bool is_continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// On a fault, steps over the longest start of a well-formed sequence, as Unicode recommends.
std::optional<char32_t> decode_multibyte(std::string_view text, std::size_t& offset) {
    // The lead is stepped over whatever it is, so a loop over bad bytes still moves on.
    const auto lead = static_cast<unsigned char>(text[offset++]);
    // 0x80 to 0xBF are continuations without a lead, 0xC0 and 0xC1 could only start overlong
    // forms, and from 0xF5 on the value would pass U+10FFFF.
    if (lead < 0xC2 || lead > 0xF4) return std::nullopt;

    // The second byte's range is what rules out overlong forms, surrogates and too large values.
    unsigned low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    unsigned high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    // The number of leading ones is the length in bytes. "€" is E2 82 AC: three ones, so the mask
    // 0x0F leaves 2; the next byte makes it 0x82 and the last 0x20AC.
    const int length = std::countl_one(lead);
    char32_t character = lead & (0x7FU >> length);
    for (int i = 1; i < length; ++i) {
        if (offset == text.size()) return std::nullopt;
        const auto byte = static_cast<unsigned char>(text[offset]);
        // The offending byte is not stepped over, since it may begin a character itself: E2 82 41
        // gives one fault and then "A".
        if (byte < low || byte > high) return std::nullopt;
        character = (character << 6) | (byte & 0x3FU);
        ++offset;
        // Only the second byte has a narrowed range.
        low = 0x80;
        high = 0xBF;
    }
    return character;
}

utf8proc_category_t category(char32_t character) {
    return utf8proc_category(static_cast<utf8proc_int32_t>(character));
}

// Relies on utf8proc numbering upper, lower and title case one after another.
bool is_cased(char32_t character) {
    const auto kind = category(character);
    return kind >= UTF8PROC_CATEGORY_LU && kind <= UTF8PROC_CATEGORY_LT;
}

// Characters to look through when searching for a letter's neighbours, so that an apostrophe or an
// accent does not end a word.
bool is_case_ignorable(char32_t character) {
    switch (category(character)) {
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_ME:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_SK: return true;
        default: return std::u32string_view(U"'.:·’").find(character) != std::u32string_view::npos;
    }
}

// Whether the letter between the two offsets follows a cased letter and is followed by none.
bool ends_word(std::string_view text, std::size_t start, std::size_t end) {
    // Starting from an ignorable character makes the loop run at least once. If it reaches the
    // edge of the text, what remains is still ignorable and so not cased: the last letter of
    // "ΟΔΟΣ" ends a word, but a lone "Σ" does not.
    char32_t before = U'\'';
    while (start > 0 && is_case_ignorable(before)) before = previous_char(text, start);
    char32_t after = U'\'';
    while (end < text.size() && is_case_ignorable(after)) after = next_char(text, end);
    return is_cased(before) && !is_cased(after);
}

}  // namespace

// Goes back over at most three continuation bytes and decodes forwards from there. If that does
// not end exactly at `offset`, the last byte alone is given up: after "A" and a stray 0x82,
// decoding from "A" ends one byte early, so 0x82 becomes U+FFFD.
char32_t previous_char(std::string_view text, std::size_t& offset) {
    std::size_t start = offset - 1;
    while (start > 0 && offset - start < 4 && is_continuation(text[start])) --start;
    std::size_t end = start;
    const char32_t character = next_char(text, end);
    if (end != offset) {
        --offset;
        return REPLACEMENT_CHARACTER;
    }
    offset = start;
    return character;
}

char32_t next_multibyte_char(std::string_view text, std::size_t& offset) {
    return decode_multibyte(text, offset).value_or(REPLACEMENT_CHARACTER);
}

void append_char(std::string& text, char32_t character) {
    if (character < 0x80) {
        text += static_cast<char>(character);
        return;
    }
    // Surrogates and values above U+10FFFF have no valid UTF-8 form, and writing them would make
    // text that `is_utf8` refuses.
    const bool is_scalar = character < 0xD800 || (character > 0xDFFF && character <= 0x10FFFF);
    if (!is_scalar) character = REPLACEMENT_CHARACTER;

    const int continuations = character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
    // Shifting 0xFF80 leaves one more leading one in the low byte for each byte that follows.
    // U+20AC needs two, so E0 | 2 gives E2, and the loop adds 82 and AC.
    text += static_cast<char>((0xFF80U >> continuations) | (character >> (6 * continuations)));
    for (int i = continuations - 1; i >= 0; --i) {
        text += static_cast<char>(0x80 | ((character >> (6 * i)) & 0x3F));
    }
}

std::size_t count_chars(std::string_view text) {
    std::size_t count = 0;
    std::size_t offset = 0;
    for (; offset + sizeof(Word) <= text.size(); offset += sizeof(Word)) {
        count += chars_beginning_in(word_at(text, offset));
    }
    for (; offset < text.size(); ++offset) count += is_continuation(text[offset]) ? 0 : 1;
    return count;
}

std::size_t char_offset(std::string_view text, std::size_t index) {
    std::size_t offset = 0;
    // A word begins at most eight characters, so with `index` at eight or more the wanted one
    // cannot begin inside it and the subtraction cannot go below 0.
    for (; index >= sizeof(Word) && offset + sizeof(Word) <= text.size(); offset += sizeof(Word)) {
        index -= chars_beginning_in(word_at(text, offset));
    }
    for (; offset < text.size(); ++offset) {
        // Continuations are passed over before the test for 0, because the word loop may have
        // stopped in the middle of a character.
        if (is_continuation(text[offset])) continue;
        if (index == 0) break;
        --index;
    }
    return offset;
}

std::string_view first_chars(std::string_view text, std::size_t count) {
    return text.substr(0, char_offset(text, count));
}

bool is_utf8(std::string_view bytes) {
    for (std::size_t offset = 0; offset < bytes.size();) {
        // After each character that is not ASCII the word test gets another chance, so a single
        // accent does not slow down the rest.
        if (offset + sizeof(Word) <= bytes.size() && (word_at(bytes, offset) & HIGH_BITS) == 0) {
            offset += sizeof(Word);
        } else if (static_cast<unsigned char>(bytes[offset]) < 0x80) {
            ++offset;
        } else if (!decode_multibyte(bytes, offset)) {
            return false;
        }
    }
    return true;
}

std::string utf8_lossy(std::string_view bytes) {
    if (is_utf8(bytes)) return std::string(bytes);
    std::string text;
    for (std::size_t offset = 0; offset < bytes.size();)
        append_char(text, next_char(bytes, offset));
    return text;
}

std::string utf8_or_latin1(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        // The line keeps its line feed. Without one `find` gives npos and the minimum picks the
        // last byte: for "ab" that is 1 + 1 = 2. The loop's condition keeps `size() - 1` from
        // wrapping.
        const std::size_t end = std::min(bytes.find('\n'), bytes.size() - 1) + 1;
        const std::string_view line = bytes.substr(0, end);
        text += is_utf8(line) ? std::string(line) : from_latin1(line);
        bytes.remove_prefix(end);
    }
    return text;
}

std::string from_latin1(std::string_view bytes) {
    std::string text;
    // Latin-1 values are Unicode numbers as they stand. The cast keeps bytes from 0x80 on from
    // turning negative and then into huge values.
    for (const char byte : bytes) append_char(text, static_cast<unsigned char>(byte));
    return text;
}

std::string from_utf16(std::string_view bytes, bool big_endian) {
    const std::size_t count = bytes.size() / 2;
    const auto unit = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        return big_endian ? first << 8 | second : second << 8 | first;
    };
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        char32_t character = unit(i);
        // The top six bits are 0x36 in a leading surrogate and 0x37 in a trailing one. D83D DE00
        // gives 0x10000 + (0x3D << 10 | 0x200) = U+1F600, and `++i` uses up the second unit.
        if (character >> 10 == 0x36 && i + 1 < count && unit(i + 1) >> 10 == 0x37) {
            character = 0x10000 + ((character & 0x3FF) << 10 | (unit(++i) & 0x3FF));
        } else if (character >> 11 == 0x1B) {
            // 0x1B in the top five bits covers both halves, so whatever arrives here has no
            // partner.
            character = REPLACEMENT_CHARACTER;
        }
        append_char(text, character);
    }
    return text;
}

std::string_view without_byte_order_marks(std::string_view text) {
    constexpr std::string_view MARK = "\uFEFF";
    while (text.starts_with(MARK)) text.remove_prefix(MARK.size());
    return text;
}

bool is_white_space(char32_t character) {
    if (character < 0x80) return character == ' ' || (character >= '\t' && character <= '\r');
    return character == 0x85 || character == 0xA0 || character == 0x1680 ||
           (character >= 0x2000 && character <= 0x200A) || character == 0x2028 ||
           character == 0x2029 || character == 0x202F || character == 0x205F || character == 0x3000;
}

bool is_alphanumeric(char32_t character) {
    if (character < 0x80) {
        // Setting this bit maps A-Z onto a-z. Digits are compared unfolded, or the control
        // characters 0x10 to 0x19 would pass for them.
        const char32_t folded = character | 0x20;
        return (folded >= 'a' && folded <= 'z') || (character >= '0' && character <= '9');
    }
    const auto kind = category(character);
    const bool is_letter = kind >= UTF8PROC_CATEGORY_LU && kind <= UTF8PROC_CATEGORY_LO;
    const bool is_number = kind >= UTF8PROC_CATEGORY_ND && kind <= UTF8PROC_CATEGORY_NO;
    // Spacing marks are the vowels of the Indic scripts.
    return is_letter || is_number || kind == UTF8PROC_CATEGORY_MC;
}

std::string_view trim(std::string_view text) {
    return trim_end(trim_start(text));
}

std::string_view trim_start(std::string_view text) {
    std::size_t start = 0;
    // `next` has already moved when the character is judged, so `start` follows only after white
    // space and stays put before the first other character.
    for (std::size_t next = 0; next < text.size() && is_white_space(next_char(text, next));) {
        start = next;
    }
    return text.substr(start);
}

std::string_view trim_end(std::string_view text) {
    std::size_t end = text.size();
    for (std::size_t previous = end;
         previous > 0 && is_white_space(previous_char(text, previous));) {
        end = previous;
    }
    return text.substr(0, end);
}

std::string to_lower(std::string_view text) {
    std::string lower;
    append_lower(lower, text);
    return lower;
}

void append_lower(std::string& lower, std::string_view text) {
    // May move the memory of `lower`, so `text` must not point into it.
    lower.reserve(lower.size() + text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        // Names are mostly ASCII: a run of it is lowered in place, without decoding.
        std::size_t run = offset;
        while (run < text.size() && static_cast<unsigned char>(text[run]) < 0x80) ++run;
        if (run > offset) {
            const std::size_t from = lower.size();
            lower.resize(from + run - offset);
            std::transform(text.begin() + static_cast<std::ptrdiff_t>(offset),
                           text.begin() + static_cast<std::ptrdiff_t>(run), lower.data() + from,
                           ascii_lower);
            offset = run;
            continue;
        }
        const std::size_t start = offset;
        const char32_t character = next_char(text, offset);
        // utf8proc maps one character to one, so the cases that need more are handled here: "İ"
        // becomes an i with a combining dot, and a sigma takes its final form at the end of a
        // word.
        if (character == U'İ') {
            lower += "i\u0307";
        } else if (character == U'Σ' && ends_word(text, start, offset)) {
            lower += "ς";
        } else {
            const auto simple = utf8proc_tolower(static_cast<utf8proc_int32_t>(character));
            append_char(lower, static_cast<char32_t>(simple));
        }
    }
}

std::string to_ascii_lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = ascii_lower(c);
    return lower;
}

bool equal_ignore_ascii_case(std::string_view a, std::string_view b) {
    // With both ends given, texts of different length compare unequal and neither is read past its
    // end.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return ascii_lower(x) == ascii_lower(y); });
}

bool less_ignore_case(std::string_view a, std::string_view b) {
    // Compares bytes, which for UTF-8 is the order of code points and not that of any language's
    // alphabet.
    return to_lower(a) < to_lower(b);
}

std::vector<std::string_view> split_lines(std::string_view text) {
    // The lines are views into `text`, whose memory must outlive them.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            text.remove_prefix(end + 1);
            if (line.ends_with('\r')) line.remove_suffix(1);
        }
        lines.push_back(line);
    }
    return lines;
}

std::size_t heap_block_bytes(std::size_t size) {
    constexpr std::size_t STEP = 16;
    // 17 bytes round up to 32, and the header makes 48.
    return size == 0 ? 0 : (size + STEP - 1) / STEP * STEP + STEP;
}

std::size_t heap_bytes(const std::string& text) {
    const auto* const record = reinterpret_cast<const char*>(&text);
    // `std::less` orders unrelated pointers, for which a plain `<` promises nothing. Characters
    // inside the string's own record take no heap; otherwise the terminating null adds one to the
    // capacity.
    const std::less<const char*> before;
    const bool inside =
        !before(text.data(), record) && before(text.data(), record + sizeof(std::string));
    return inside ? 0 : heap_block_bytes(text.capacity() + 1);
}

}  // namespace kestil
