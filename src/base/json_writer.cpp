/*
 * Builds indented JSON text in one string as the calls come in. Every value and key passes through
 * begin_value, which puts the comma and the new line in front of it; the value after a key stays
 * on the key's line. One flag for "has members" serves all levels, because opening a bracket
 * clears it and closing one sets it. The writer does not check that calls are balanced or that
 * keys are present.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/core.h>

#include "base/json.h"
#include "base/text.h"

namespace kestil {
namespace {

constexpr std::size_t INDENT = 2;

// The powers of ten that are written without an exponent.
constexpr int LEAST_PLAIN_EXPONENT = -6;
constexpr int GREATEST_PLAIN_EXPONENT = 12;

// Takes the shortest digits from to_chars and places the point itself: 0.000015 arrives as
// "1.5e-05", becomes "15", then "0000015", and gets its point after the first digit. The value
// must be finite, as infinity and NaN have no exponent to parse.
template <typename Float>
std::string shortest_text(Float value) {
    char buffer[32];
    const std::string scientific(buffer, std::to_chars(buffer, std::end(buffer), std::abs(value),
                                                       std::chars_format::scientific)
                                             .ptr);
    const std::size_t e = scientific.find('e');
    const int exponent = std::stoi(scientific.substr(e + 1));
    // Taken from the sign bit, so minus zero is written as "-0.0".
    const std::string_view sign = std::signbit(value) ? "-" : "";

    std::string digits = scientific.substr(0, e);
    if (exponent < LEAST_PLAIN_EXPONENT || exponent > GREATEST_PLAIN_EXPONENT) {
        return fmt::format("{}{}e{:+}", sign, digits, exponent);
    }
    std::erase(digits, '.');
    if (exponent < 0) digits.insert(0, static_cast<std::size_t>(-exponent), '0');
    const auto whole_digits = static_cast<std::size_t>(std::max(exponent, 0)) + 1;
    // Fills up with zeros so that a digit follows the point: 10 has the digit "1", becomes "100"
    // and then "10.0".
    digits.resize(std::max(digits.size(), whole_digits + 1), '0');
    return fmt::format("{}{}", sign, digits.insert(whole_digits, "."));
}

}  // namespace

std::string json_quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : utf8_lossy(text)) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\b': quoted += "\\b"; break;
            case '\t': quoted += "\\t"; break;
            case '\n': quoted += "\\n"; break;
            case '\f': quoted += "\\f"; break;
            case '\r': quoted += "\\r"; break;
            default:
                // Without the cast, bytes above 127 would be negative where char is signed and
                // would be escaped as control characters.
                if (static_cast<unsigned char>(c) < ' ') {
                    quoted += fmt::format("\\u{:04x}", int{c});
                } else {
                    quoted += c;
                }
        }
    }
    quoted += '"';
    return quoted;
}

std::string json_number_text(float value) {
    return shortest_text(value);
}

std::string json_number_text(double value) {
    return shortest_text(value);
}

JsonWriter& JsonWriter::key(std::string_view name) {
    text(name);
    out_ += ": ";
    // Set only after the key is written, since text itself calls begin_value, which clears it.
    after_key_ = true;
    return *this;
}

void JsonWriter::null() {
    begin_value();
    out_ += "null";
}

void JsonWriter::boolean(bool value) {
    begin_value();
    out_ += value ? "true" : "false";
}

void JsonWriter::integer(std::int64_t value) {
    begin_value();
    out_ += std::to_string(value);
}

void JsonWriter::unsigned_integer(std::uint64_t value) {
    begin_value();
    out_ += std::to_string(value);
}

void JsonWriter::number(float value) {
    constexpr float LARGEST = std::numeric_limits<float>::max();
    begin_value();
    out_ += json_number_text(std::isnan(value) ? 0.0F : std::clamp(value, -LARGEST, LARGEST));
}

void JsonWriter::text(std::string_view value) {
    begin_value();
    out_ += json_quoted(value);
}

void JsonWriter::open(char bracket) {
    begin_value();
    out_ += bracket;
    ++depth_;
    has_members_ = false;
}

void JsonWriter::close(char bracket) {
    // Lowered before the new line, so that the bracket lines up with the line that opened it. An
    // empty object stays "{}".
    --depth_;
    if (has_members_) new_line();
    out_ += bracket;
    has_members_ = true;
}

void JsonWriter::begin_value() {
    // The exchange comes first so that the flag is cleared on every call. At depth 0 nothing
    // precedes the value.
    if (std::exchange(after_key_, false) || depth_ == 0) return;
    if (std::exchange(has_members_, true)) out_ += ',';
    new_line();
}

void JsonWriter::new_line() {
    out_ += '\n';
    out_.append(depth_ * INDENT, ' ');
}

}  // namespace kestil
