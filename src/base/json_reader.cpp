/*
 * Reads JSON by recursive descent straight from the text, without a separate token list. The typed
 * reads look at the next byte with peek, then let the scan methods consume the token, while
 * read_elements and read_members drive the lists and hand each member to a callback. All of them
 * share the offset and the first fault. After a fault peek gives nothing, so the loops end and the
 * calls unwind without checks of their own, and finish reports what went wrong. Values read before
 * that may be half filled.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "base/json.h"
#include "base/text.h"

namespace kestil {
namespace {

// Bounds the recursion of reading, and of destroying what was read.
constexpr int MAX_DEPTH = 127;

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

bool begins_number(std::optional<char> c) {
    return c && (*c == '-' || is_digit(*c));
}

// Succeeds only if the whole text is used up, which is how number kinds are told apart: "1.5" and
// "1e3" are no integers, and "-1" is no unsigned one.
template <typename T>
std::optional<T> convert(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Tells a number that is too large for its type from one that is too small.
bool is_huge(std::string_view number) {
    // Needed because from_chars reports both cases with the same error. The position of the first
    // nonzero digit relative to the point gives the size: for "1e400" these are 0 and 1, and 400 >
    // 0 - 1 means huge. For "0.001e-400" they are 4 and 1, and -400 > 3 is false. Comparing with
    // about 1 is enough, as numbers that fail to convert are far from it.
    const std::string_view digits = number.substr(0, number.find_first_of("eE"));
    const auto point = static_cast<std::int64_t>(std::min(digits.find('.'), digits.size()));
    const auto first_digit = static_cast<std::int64_t>(digits.find_first_of("123456789"));
    if (digits.size() == number.size()) return first_digit < point;

    std::string_view exponent = number.substr(digits.size() + 1);
    if (exponent.starts_with('+')) exponent.remove_prefix(1);
    const auto shift = convert<std::int64_t>(exponent);
    // An exponent too long even for 64 bits is judged by its sign alone.
    return shift ? *shift > first_digit - point : !exponent.starts_with('-');
}

// The nearest value, or an infinity.
template <typename Float>
Float to_floating(std::string_view number) {
    if (const auto value = convert<Float>(number)) return *value;
    const Float magnitude = is_huge(number) ? std::numeric_limits<Float>::infinity() : 0;
    return number.starts_with('-') ? -magnitude : magnitude;
}

std::string describe(const Json& scalar) {
    if (scalar.is_string()) return "string " + json_quoted(scalar.get_ref<const std::string&>());
    if (scalar.is_boolean()) return fmt::format("boolean `{}`", scalar.dump());
    if (scalar.is_number_integer()) return fmt::format("integer `{}`", scalar.dump());
    if (scalar.is_null()) return "null";
    return fmt::format("floating point `{}`", json_number_text(scalar.get<double>()));
}

}  // namespace

Result<Json> parse_json(std::string_view text) {
    JsonReader in(text);
    Json value;
    in.read(value);
    // Also refuses a second value after the first; whatever was read before a fault is dropped.
    if (const auto finished = in.finish(); !finished) return Error{finished.error()};
    return value;
}

// Values

void JsonReader::read(std::string& value) {
    if (peek() != '"') return fail_type("a string");
    value = scan_string();
}

void JsonReader::read(bool& value) {
    const auto first = peek();
    if (first != 't' && first != 'f') return fail_type("a boolean");
    value = first == 't';
    // The first letter has already set the target, so a misspelt word leaves it changed, but with
    // a fault recorded.
    scan_word(value ? "true" : "false");
}

template <typename T>
void JsonReader::read_integer(T& value, std::string_view type_name) {
    if (!begins_number(peek())) return fail_type(type_name);
    const Json number = scan_scalar();
    // scan_scalar yields an integer only for text without fraction or exponent, so 3.0 is refused,
    // and so are -0 and whole numbers beyond 64 bits, which come back as floating point. After a
    // fault it yields null, which ends here too and leaves the target alone.
    if (!number.is_number_integer()) {
        return fail(fmt::format("invalid type: {}, expected {}", describe(number), type_name));
    }
    // Each sign has its own stored type, and comparing in that type avoids a wrap: 300 for a u8 is
    // an invalid value, not 44.
    const bool fits = number.is_number_unsigned() ? std::in_range<T>(number.get<std::uint64_t>())
                                                  : std::in_range<T>(number.get<std::int64_t>());
    if (!fits) {
        return fail(fmt::format("invalid value: {}, expected {}", describe(number), type_name));
    }
    value = number.get<T>();
}

void JsonReader::read(std::uint8_t& value) {
    read_integer(value, "u8");
}

void JsonReader::read(std::uint32_t& value) {
    read_integer(value, "u32");
}

void JsonReader::read(std::uint64_t& value) {
    read_integer(value, "u64");
}

void JsonReader::read(std::int64_t& value) {
    read_integer(value, "i64");
}

void JsonReader::read_index(std::uint64_t& value) {
    read_integer(value, "usize");
}

void JsonReader::read(float& value) {
    if (!begins_number(peek())) return fail_type("f32");
    // Converts the digits directly to float, not by way of double, which could round twice. It
    // also lets 1e400 become the largest float where scan_scalar would report a fault.
    const std::string_view number = scan_number();
    constexpr float LARGEST = std::numeric_limits<float>::max();
    if (!fault_) value = std::clamp(to_floating<float>(number), -LARGEST, LARGEST);
}

void JsonReader::read(std::vector<std::string>& values) {
    values.clear();
    read_elements([&] { read(values.emplace_back()); });
}

// Recurses once per level, which enter limits. For a repeated key value[key] finds the earlier
// member again, so the later value overwrites it.
void JsonReader::read(Json& value) {
    const auto first = peek();
    if (first == '[') {
        value = Json::array();
        read_elements([&] { read(value.emplace_back()); });
    } else if (first == '{') {
        value = Json::object();
        read_members([&](const std::string& key) { read(value[key]); });
    } else {
        value = scan_scalar();
    }
}

// Decides by the first byte alone: "nope" also returns true, with the fault recorded by scan_word.
bool JsonReader::take_null() {
    if (peek() != 'n') return false;
    scan_word("null");
    return true;
}

// Loops with its own stack of closing brackets, so nesting costs no recursion and MAX_DEPTH does
// not apply. In {"a":[1]} the stack grows to "}]"; after the 1, the inner loop meets both
// brackets, pops them and ends the skip. After a fault has_member is false, which empties the
// stack as well.
void JsonReader::skip() {
    std::string closers;  // Of the arrays and objects that are open, innermost last.
    do {
        const auto first = peek();
        bool just_opened = first == '[' || first == '{';
        if (just_opened) {
            closers += first == '[' ? ']' : '}';
            ++offset_;
        } else if (begins_number(first)) {
            // Only the form of a number is checked here, so a skipped 1e999 is no fault.
            scan_number();
        } else {
            scan_scalar();
        }
        while (!closers.empty() && !has_member(closers.back(), just_opened)) {
            closers.pop_back();
            // The container just closed was itself a member of the one around it, so a comma or a
            // closing bracket must come next.
            just_opened = false;
        }
        if (closers.ends_with('}')) scan_key();
    } while (!closers.empty());
}

Result<void> JsonReader::finish() {
    skip_white_space();
    // Has no effect after an earlier fault, since fail keeps the first.
    if (offset_ < text_.size()) fail("trailing characters");
    if (fault_) return *fault_;
    return {};
}

// Arrays, objects and records

void JsonReader::read_elements(const std::function<void()>& read_element) {
    if (peek() != '[') return fail_type("a sequence");
    enter();
    for (bool first = true; has_member(']', first); first = false) read_element();
    // Matches the increment in enter, which happens even when the limit is exceeded.
    --depth_;
}

// The caller must have seen the opening brace, because enter steps over one byte without looking
// at it.
void JsonReader::read_members(const std::function<void(const std::string&)>& read_value) {
    enter();
    for (bool first = true; has_member('}', first); first = false) read_value(scan_key());
    --depth_;
}

void JsonReader::read_fixed(Fields fields) {
    const std::string expected = fmt::format("an array of length {}", fields.size());
    if (peek() != '[') return fail_type(expected);
    read_by_position(fields, expected);
}

void JsonReader::read_record(std::string_view name, Fields fields) {
    const auto first = peek();
    if (first == '{') return read_by_key(fields);
    if (first != '[') return fail_type(fmt::format("struct {}", name));
    read_by_position(fields, fmt::format("struct {} with {} elements", name, fields.size()));
}

void JsonReader::read_by_position(Fields fields, std::string_view expected) {
    const JsonField* next = fields.begin();
    read_elements([&] {
        if (next == fields.end()) return fail("trailing characters");
        (next++)->read(*this);
    });
    // A short array is accepted as long as the fields left over are optional; their targets stay
    // as they were. read_tuple marks its fields as required and so insists on the exact length.
    if (std::any_of(next, fields.end(), [](const JsonField& field) { return field.required; })) {
        fail(fmt::format("invalid length {}, expected {}", next - fields.begin(), expected));
    }
}

void JsonReader::read_by_key(Fields fields) {
    std::vector<bool> seen(fields.size());
    // Finds a field's flag by its place in the list. The result is the proxy of vector<bool>, so
    // assigning to it changes the vector.
    const auto seen_flag = [&](const JsonField& field) {
        return seen[static_cast<std::size_t>(&field - fields.begin())];
    };
    read_members([&](const std::string& key) {
        const auto* field = std::ranges::find(fields, key, &JsonField::key);
        if (field == fields.end()) return skip();
        // A repeated key is a fault in a record, unlike in a Json value. Unknown keys are not
        // tracked and may repeat.
        if (seen_flag(*field)) return fail(fmt::format("duplicate field `{}`", key));
        seen_flag(*field) = true;
        field->read(*this);
    });
    for (const JsonField& field : fields) {
        if (field.required && !seen_flag(field)) fail(fmt::format("missing field `{}`", field.key));
    }
}

// Steps over the opening bracket.
void JsonReader::enter() {
    // Permits 127 open levels and refuses the next before stepping into it.
    if (++depth_ > MAX_DEPTH) return fail("recursion limit exceeded");
    ++offset_;
}

// Steps over the comma before a member, or over the closing bracket when there is none.
bool JsonReader::has_member(char closing, bool first) {
    const auto next = peek(closing == ']' ? "a list" : "an object");
    if (!next) return false;
    if (next == closing) {
        ++offset_;
        return false;
    }
    if (first) return true;

    // After a member there must be a comma, and after the comma another member: "[1 2]" fails in
    // this line and "[1,]" in the next.
    if (!take(",")) fail(fmt::format("expected `,` or `{}`", closing));
    if (peek() == closing) fail("trailing comma");
    return !fault_;
}

// Tokens

// With the colon after it.
std::string JsonReader::scan_key() {
    if (peek() != '"') {
        fail("key must be a string");
        return {};
    }
    std::string key = scan_string();
    // The peek is there to skip white space before the colon, which take does not do, and to
    // report the end of the text as such.
    if (peek("an object") && !take(":")) fail("expected `:`");
    return key;
}

Json JsonReader::scan_scalar() {
    const auto first = peek();
    if (first == '"') return scan_string();
    if (first == 't' || first == 'f') {
        scan_word(first == 't' ? "true" : "false");
        return first == 't';
    }
    if (!begins_number(first)) {
        if (!take_null()) fail("expected value");
        return nullptr;
    }

    const std::string_view number = scan_number();
    if (fault_) return nullptr;
    // Tries unsigned, then signed, then floating point, so that whole numbers keep all their
    // digits where 64 bits hold them. The test is on the optional, not on the number, so a plain 0
    // returns here.
    if (const auto natural = convert<std::uint64_t>(number)) return *natural;
    // Minus zero is not an integer.
    if (const auto negative = convert<std::int64_t>(number).value_or(0)) return negative;
    // A number too large for a double is a fault, while one too small becomes zero.
    if (const auto real = to_floating<double>(number); std::isfinite(real)) return real;
    fail("number out of range");
    return nullptr;
}

// The caller must have seen the opening quote. Each round copies a run of plain bytes and then
// deals with the one byte that stopped it.
std::string JsonReader::scan_string() {
    std::string text;
    ++offset_;
    while (!fault_) {
        const std::size_t start = offset_;
        while (offset_ < text_.size() && text_[offset_] != '"' && text_[offset_] != '\\' &&
               static_cast<unsigned char>(text_[offset_]) >= ' ') {
            ++offset_;
        }
        const std::string_view plain = text_.substr(start, offset_ - start);
        text += plain;

        // The end of the text is tested first because take fails there. A run can be checked for
        // UTF-8 by itself: the bytes that stop it are ASCII and never lie inside a longer
        // character. What remains for the last branch is a control character.
        if (offset_ == text_.size()) {
            fail("EOF while parsing a string");
        } else if (!is_utf8(plain)) {
            fail("invalid unicode code point");
        } else if (take("\"")) {
            break;
        } else if (take("\\")) {
            append_char(text, scan_escape());
        } else {
            fail("control character (\\u0000-\\u001F) found while parsing a string");
        }
    }
    return text;
}

// After the backslash.
char32_t JsonReader::scan_escape() {
    // The two strings run in parallel: "n" is at index 5 in the first, and a line feed at index 5
    // in the second. Keep their order the same.
    constexpr std::string_view LETTERS = "\"\\/bfnrt";
    constexpr std::u32string_view MEANINGS = U"\"\\/\b\f\n\r\t";
    if (take("u")) return scan_unicode_escape();
    if (take(LETTERS)) return MEANINGS[LETTERS.find(text_[offset_ - 1])];
    fail_inside("a string", "invalid escape");
    return 0;
}

char32_t JsonReader::scan_unicode_escape() {
    const char32_t high = scan_hex_digits();
    if (high < 0xD800 || high > 0xDFFF) return high;

    if (high < 0xDC00 && !(take("\\") && take("u"))) {
        fail_inside("a string", "unexpected end of hex escape");
        return 0;
    }
    const char32_t low = high < 0xDC00 ? scan_hex_digits() : 0;
    if (low < 0xDC00 || low > 0xDFFF) {
        fail("lone leading surrogate in hex escape");
        return 0;
    }
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}

char32_t JsonReader::scan_hex_digits() {
    const char* digits = text_.data() + offset_;
    for (int i = 0; i < 4; ++i) {
        if (take("0123456789abcdefABCDEF")) continue;
        fail_inside("a string", "invalid escape");
        return 0;
    }
    std::uint32_t unit = 0;
    std::from_chars(digits, digits + 4, unit, 16);
    return unit;
}

std::string_view JsonReader::scan_number() {
    constexpr std::string_view DIGITS = "0123456789";
    const auto scan_digits = [&] {
        if (!take(DIGITS)) fail_inside("a value", "invalid number");
        while (offset_ < text_.size() && is_digit(text_[offset_])) ++offset_;
    };

    const std::size_t start = offset_;
    take("-");
    // A leading zero must stand alone, so "01" is refused. The fraction and the exponent each need
    // at least one digit, so "1." is refused too.
    if (!take("0")) {
        scan_digits();
    } else if (take(DIGITS)) {
        fail("invalid number");
    }
    if (take(".")) scan_digits();
    if (take("eE")) {
        take("+-");
        scan_digits();
    }
    return text_.substr(start, offset_ - start);
}

void JsonReader::scan_word(std::string_view word) {
    // Does not look at what follows the word: in "truex" the x is left for the next check of a
    // comma, a bracket or the end.
    for (const char& letter : word) {
        if (!take({&letter, 1})) return fail_inside("a value", "expected ident");
    }
}

// Steps over the next byte if it is one of these.
bool JsonReader::take(std::string_view any_of) {
    // Skips no white space, so it can be used inside tokens; between tokens call peek first.
    if (offset_ == text_.size() || any_of.find(text_[offset_]) == std::string_view::npos)
        return false;
    ++offset_;
    return true;
}

void JsonReader::skip_white_space() {
    while (take(" \n\r\t")) {
    }
}

// The next token's first byte. None after a fault, and the end of the text is one.
std::optional<char> JsonReader::peek(std::string_view inside) {
    // An empty result is unequal to every character, so callers can compare without testing it.
    if (fault_) return std::nullopt;
    skip_white_space();
    if (offset_ < text_.size()) return text_[offset_];
    fail(fmt::format("EOF while parsing {}", inside));
    return std::nullopt;
}

// Faults

void JsonReader::fail(std::string_view message) {
    // Later messages are mostly consequences of the first, so they are dropped.
    if (fault_) return;
    // Points at the byte that reading stopped at, or at the text's last.
    const std::string_view before = text_.substr(0, offset_);
    const auto line = std::ranges::count(before, '\n') + 1;
    const std::size_t line_start = line == 1 ? 0 : before.rfind('\n') + 1;
    const std::size_t column = std::min(offset_ + 1, text_.size()) - line_start;
    fault_ = Error{fmt::format("{} at line {} column {}", message, line, column)};
}

// A token that the text's end cuts short is reported as that.
void JsonReader::fail_inside(std::string_view inside, std::string_view message) {
    if (offset_ == text_.size()) return fail(fmt::format("EOF while parsing {}", inside));
    fail(message);
}

void JsonReader::fail_type(std::string_view expected) {
    // A scalar is scanned in full to quote it in the message; if it is malformed, its own fault
    // comes first and stays.
    const auto first = peek();
    const std::string found = first == '['   ? "sequence"
                              : first == '{' ? "map"
                                             : describe(scan_scalar());
    fail(fmt::format("invalid type: {}, expected {}", found, expected));
}

}  // namespace kestil
