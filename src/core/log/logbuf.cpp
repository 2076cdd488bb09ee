#include "core/log/logbuf.h"

#include <span>
#include <tuple>

#include <fmt/core.h>

#include "base/text.h"
#include "core/store/store_file.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace kestil {
namespace {

constexpr std::size_t LINES_KEPT_AT_START = 3000;
constexpr std::size_t MAX_LINES = 6000;
constexpr std::size_t LINES_DROPPED_AT_ONCE = 3000;
// A plugin can write lines of a megabyte each.
constexpr std::size_t MAX_BYTES = 8 << 20;

void drop_oldest_lines(LogBuffer& log) {
    std::size_t count = 0;
    while (log.lines.size() - count > MAX_LINES) count += LINES_DROPPED_AT_ONCE;
    std::size_t bytes = 0;
    for (const std::string& line : std::span(log.lines).subspan(count)) bytes += line.size();
    while (bytes > MAX_BYTES && count + 1 < log.lines.size()) bytes -= log.lines[count++].size();
    log.lines.erase(log.lines.begin(), log.lines.begin() + static_cast<std::ptrdiff_t>(count));
    log.dropped += count;
}

std::string file_text(std::span<const std::string> lines) {
    std::string text;
    for (const std::string& line : lines) text.append(line).append("\n");
    return text;
}

std::size_t find_link(std::string_view line) {
    for (std::size_t at = line.find("http"); at != std::string_view::npos;
         at = line.find("http", at + 1)) {
        const std::string_view rest = line.substr(at);
        if (rest.starts_with("http://") || rest.starts_with("https://")) return at;
    }
    return line.size();
}

std::size_t find_white_space(std::string_view line) {
    std::size_t end = 0;
    for (std::size_t next = 0; next < line.size() && !is_white_space(next_char(line, next));)
        end = next;
    return end;
}

}  // namespace

Path log_path(const Path& folder) {
    return folder / "kestil-desk.log";
}

LogBuffer load_log(const Path& file) {
    LogBuffer log{{}, file};
    const auto bytes = platform::read_file(file);
    if (!bytes) return log;

    const std::string text = utf8_lossy(*bytes);
    std::vector<std::string_view> lines = split_lines(text);
    std::erase_if(lines, [](std::string_view line) { return trim_start(line).empty(); });
    const auto newest = std::span(lines).last(std::min(lines.size(), LINES_KEPT_AT_START));
    log.lines.assign(newest.begin(), newest.end());

    if (newest.size() < lines.size())
        std::ignore = platform::write_file(file, file_text(log.lines));
    return log;
}

void log_push(LogBuffer& log, std::string_view message) {
    log_push_each(log, {std::string(message)});
}

void log_push_each(LogBuffer& log, const std::vector<std::string>& messages) {
    if (messages.empty()) return;
    const std::string stamp = log_timestamp();
    const std::size_t first_new = log.lines.size();
    for (const std::string& message : messages) {
        const std::string text = utf8_lossy(message);
        const std::vector<std::string_view> lines = split_lines(text);
        log.lines.push_back(fmt::format("{}  {}", stamp, lines.empty() ? "" : lines.front()));
        for (std::size_t i = 1; i < lines.size(); ++i) {
            log.lines.push_back(fmt::format("    {}", lines[i]));
        }
    }

    const std::string text = file_text(std::span(log.lines).subspan(first_new));
    if (!platform::append_file(log.file, text) && platform::create_folders(log.file.parent())) {
        std::ignore = platform::append_file(log.file, text);
    }
    drop_oldest_lines(log);
}

void clear_log(LogBuffer& log) {
    log.dropped += log.lines.size();
    log.lines.clear();
    std::ignore = platform::write_file(log.file, "");
    log_push(log, "Log has been cleared.");
}

std::string log_timestamp() {
    return format_time(platform::local_now(), "%Y-%m-%d %I:%M:%S%p");
}

void crash_hook(std::string_view description) {
    std::ignore = platform::append_file(
        log_path(data_dir()),
        fmt::format("{}: Kestil crashed: {}\n", log_timestamp(), description));
}

std::vector<LogPiece> log_line_pieces(std::string_view line) {
    std::vector<LogPiece> pieces;
    while (!line.empty()) {
        const std::size_t link_start = find_link(line);
        const bool is_link = link_start == 0;
        const std::size_t length = is_link ? find_white_space(line) : link_start;
        pieces.push_back({line.substr(0, length), is_link});
        line.remove_prefix(length);
    }
    return pieces;
}

}  // namespace kestil
