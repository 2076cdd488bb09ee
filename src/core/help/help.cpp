#include "core/help/help.h"

#include <tuple>

#include "base/text.h"
#include "platform/files.h"

namespace kestil {
namespace {

HelpBlock block_of(std::string_view line) {
    constexpr struct {
        std::string_view marker;
        HelpBlockKind kind;
    } MARKERS[] = {
        {"### ", HelpBlockKind::SubHeading}, {"## ", HelpBlockKind::Section},
        {"# ", HelpBlockKind::Title},        {"- ", HelpBlockKind::Bullet},
        {"> ", HelpBlockKind::Note},
    };
    for (const auto& [marker, kind] : MARKERS) {
        if (line.starts_with(marker)) return {kind, std::string(line.substr(marker.size()))};
    }
    return {HelpBlockKind::Paragraph, std::string(line)};
}

}  // namespace

std::vector<HelpBlock> parse_help_md(std::string_view text) {
    std::vector<HelpBlock> blocks;
    for (std::string_view line : split_lines(without_byte_order_marks(text))) {
        line = trim_end(line);
        if (!line.empty()) blocks.push_back(block_of(line));
    }
    return blocks;
}

std::vector<HelpSpan> help_spans(std::string_view text) {
    std::vector<HelpSpan> spans;
    HelpSpan span;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const bool bold = text.substr(i).starts_with("**");
        if (i < text.size() && !bold && text[i] != '`') continue;
        span.text = text.substr(start, i - start);
        if (!span.text.empty()) spans.push_back(span);
        (bold ? span.bold : span.code) ^= true;
        if (bold) ++i;
        start = i + 1;
    }
    return spans;
}

std::optional<std::vector<HelpBlock>> read_help_file(const Path& file) {
    const Result<std::string> text = platform::read_file(file);
    if (!text || !is_utf8(*text)) return std::nullopt;
    std::vector<HelpBlock> blocks = parse_help_md(*text);
    if (blocks.empty()) return std::nullopt;
    return blocks;
}

Result<bool> create_help_file(const Path& file, std::string_view text) {
    std::ignore = platform::create_folders(file.parent());
    Result<platform::File> created = platform::create_new_file(file);
    if (!created) return platform::exists(file) ? Result<bool>(false) : Error{created.error()};

    const Result<void> written = created->write(text);
    if (written) return true;
    // Half a page would be taken for the user's own from now on.
    created->close();
    std::ignore = platform::remove_file(file);
    return Error{written.error()};
}

}  // namespace kestil
