// UTF-8 text. A "character" is one Unicode scalar value; an "offset" counts bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestil {

inline constexpr char32_t REPLACEMENT_CHARACTER = 0xFFFD;

char32_t next_multibyte_char(std::string_view text, std::size_t& offset);

// Decodes the character at `offset`, which must lie inside the text, and steps over it.
// Bytes that are not UTF-8 give U+FFFD.
inline char32_t next_char(std::string_view text, std::size_t& offset) {
    const auto byte = static_cast<unsigned char>(text[offset]);
    if (byte >= 0x80) return next_multibyte_char(text, offset);
    ++offset;
    return byte;
}

// The character that ends at `offset`, which must be above 0, and moves `offset` to its start.
char32_t previous_char(std::string_view text, std::size_t& offset);

void append_char(std::string& text, char32_t character);

// Counting and indexing take the text to be well-formed, which is what makes them fast.
std::size_t count_chars(std::string_view text);

// Where character number `index` begins; the text's size when it has no such character.
std::size_t char_offset(std::string_view text, std::size_t index);
std::string_view first_chars(std::string_view text, std::size_t count);

bool is_utf8(std::string_view bytes);
std::string utf8_lossy(std::string_view bytes);
// Line by line: a line that is not UTF-8 is read as Latin-1, so that one line typed in another
// code page leaves the others as they were written.
std::string utf8_or_latin1(std::string_view bytes);
std::string from_latin1(std::string_view bytes);
// An unpaired surrogate gives U+FFFD, and an odd last byte is dropped.
std::string from_utf16(std::string_view bytes, bool big_endian = false);

std::string_view without_byte_order_marks(std::string_view text);

// The Unicode White_Space property, which is also what the trim functions remove.
bool is_white_space(char32_t character);
bool is_alphanumeric(char32_t character);
std::string_view trim(std::string_view text);
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);

// Full Unicode lower-casing: one character can become several.
std::string to_lower(std::string_view text);
// As to_lower, onto the end of `lower`.
void append_lower(std::string& lower, std::string_view text);
inline char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string to_ascii_lower(std::string_view text);
bool equal_ignore_ascii_case(std::string_view a, std::string_view b);
bool less_ignore_case(std::string_view a, std::string_view b);

// What the heap takes for a block of `size` bytes: a header and rounding of 16 bytes, as the heaps
// of both systems add.
std::size_t heap_block_bytes(std::size_t size);
// The memory that a text takes beyond its own record, where a short one is kept.
std::size_t heap_bytes(const std::string& text);

// Splits at line feeds. A carriage return before a line feed is dropped, and a final line feed
// adds no empty line.
std::vector<std::string_view> split_lines(std::string_view text);

}  // namespace kestil
