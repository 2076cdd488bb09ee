// The one JSON reader (RFC 8259, strict), and the writer of the indented form.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/result.h"

namespace kestil {

// Include <nlohmann/json.hpp> where values are looked into.
using Json = nlohmann::json;

// Reads a text of exactly one value. Numbers with a fraction or an exponent stay apart from
// integers; of a key given twice the last value counts.
Result<Json> parse_json(std::string_view text);

class JsonReader;

// One key of a record. Made by json_field and required_json_field below.
struct JsonField {
    std::string_view key;
    std::function<void(JsonReader&)> read;
    bool required = false;
};

// Pulls typed values from a text, converting none. The first fault sticks: from then on reads
// give nothing of use and lists end, so that callers need only look at finish().
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    void read(std::string& value);
    void read(bool& value);
    void read(std::uint8_t& value);
    void read(std::uint32_t& value);
    void read(std::uint64_t& value);
    void read(std::int64_t& value);
    void read(float& value);  // Limited to the finite range.
    void read(std::vector<std::string>& values);
    void read(Json& value);
    void read_index(std::uint64_t& value);  // Differs only in how a fault names the type.

    // Steps over a null; false when the next value is anything else.
    bool take_null();

    // Steps over one well-formed value, however deep it nests.
    void skip();

    // `read_element` takes a JsonReader& and gives the element.
    template <typename ReadElement>
    auto read_list(ReadElement read_element) {
        std::vector<decltype(read_element(*this))> list;
        read_elements([&] { list.push_back(read_element(*this)); });
        return list;
    }

    // An array of exactly as many values as there are targets.
    template <typename... T>
    void read_tuple(T&... targets) {
        read_fixed({JsonField{{}, [&targets](JsonReader& in) { in.read(targets); }, true}...});
    }

    // An object with the fields' keys in any order, or an array of their values in the fields'
    // order. Unknown keys are skipped; the targets of absent ones keep their values.
    void read_record(std::string_view name, std::initializer_list<JsonField> fields);

    // Checks that only white space is left, and gives the first fault with its line and column.
    Result<void> finish();

private:
    using Fields = std::initializer_list<JsonField>;

    template <typename T>
    void read_integer(T& value, std::string_view type_name);
    void read_elements(const std::function<void()>& read_element);
    void read_members(const std::function<void(const std::string&)>& read_value);
    void read_fixed(Fields fields);
    void read_by_position(Fields fields, std::string_view expected);
    void read_by_key(Fields fields);
    void enter();
    bool has_member(char closing, bool first);

    std::string scan_key();
    Json scan_scalar();
    std::string scan_string();
    char32_t scan_escape();
    char32_t scan_unicode_escape();
    char32_t scan_hex_digits();
    std::string_view scan_number();
    void scan_word(std::string_view word);
    bool take(std::string_view any_of);
    void skip_white_space();
    std::optional<char> peek(std::string_view inside = "a value");

    void fail(std::string_view message);
    void fail_inside(std::string_view inside, std::string_view message);
    void fail_type(std::string_view expected);

    std::string_view text_;
    std::size_t offset_ = 0;
    int depth_ = 0;
    std::optional<Error> fault_;
};

template <typename T>
JsonField json_field(std::string_view key, T& target) {
    return {key, [&target](JsonReader& in) { in.read(target); }};
}

// `read` takes a JsonReader& and gives the field's value.
template <typename T, typename Read>
JsonField json_field(std::string_view key, T& target, Read read) {
    return {key, [&target, read](JsonReader& in) { target = read(in); }};
}

template <typename T, typename ReadElement>
JsonField json_list_field(std::string_view key, std::vector<T>& target, ReadElement read_element) {
    return {key, [&target, read_element](JsonReader& in) { target = in.read_list(read_element); }};
}

template <typename T>
JsonField required_json_field(std::string_view key, T& target) {
    return {key, json_field(key, target).read, true};
}

// Writes one member a line, indented by two blanks a level, with no line end after the last.
class JsonWriter {
public:
    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }

    // The next value belongs to this key.
    JsonWriter& key(std::string_view name);

    void null();
    void boolean(bool value);
    void integer(std::int64_t value);
    void unsigned_integer(std::uint64_t value);
    void number(float value);           // NaN becomes 0 and an infinity the largest finite value.
    void text(std::string_view value);  // Bytes that are not UTF-8 become U+FFFD.

    std::string take() { return std::move(out_); }

private:
    void open(char bracket);
    void close(char bracket);
    void begin_value();
    void new_line();

    std::string out_;
    std::size_t depth_ = 0;
    bool has_members_ = false;
    bool after_key_ = false;
};

// In double quotes, with JSON's escapes.
std::string json_quoted(std::string_view text);

// The fewest digits that read back as the same finite value: 10.0, 0.000015, 1.5e-7, 1e+20.
std::string json_number_text(float value);
std::string json_number_text(double value);

}  // namespace kestil
