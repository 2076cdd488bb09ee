// The markup of help.md: one block a line, with ** for bold and backticks for code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/path.h"

namespace kestil {

enum class HelpBlockKind : std::uint8_t { Title, Section, SubHeading, Bullet, Note, Paragraph };

struct HelpBlock {
    HelpBlockKind kind;
    std::string text;

    friend bool operator==(const HelpBlock&, const HelpBlock&) = default;
};

std::vector<HelpBlock> parse_help_md(std::string_view text);

struct HelpSpan {
    std::string_view text;
    bool bold = false;
    bool code = false;

    friend bool operator==(const HelpSpan&, const HelpSpan&) = default;
};

// A block's text without its markers. The spans point into `text`; none is empty.
std::vector<HelpSpan> help_spans(std::string_view text);

// The user's own page; none when the file is missing, blank or not UTF-8.
std::optional<std::vector<HelpBlock>> read_help_file(const Path& file);

// False when something is already there, which is then left as it is.
Result<bool> create_help_file(const Path& file, std::string_view text);

}  // namespace kestil
