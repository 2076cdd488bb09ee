#include "core/log/logbuf.h"

#include <algorithm>
#include <functional>
#include <span>
#include <tuple>

#include <fmt/core.h>

#include "base/text.h"
#include "core/store/store_file.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace kestil {
namespace {

// What start-up keeps of a file that has more.
constexpr std::size_t LINES_KEPT_AT_START = 3000;
constexpr std::size_t MAX_LINES = 6000;
constexpr std::size_t LINES_DROPPED_AT_ONCE = 3000;
// A plugin can write lines of a megabyte each. Start-up reads no more than this of the file's end.
constexpr std::size_t MAX_BYTES = 8 << 20;
// Start-up reads the file backwards in pieces of this size.
constexpr std::size_t TAIL_PIECE = 256 << 10;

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

bool is_blank(std::string_view line) {
    return trim_start(line).empty();
}

struct FileTail {
    std::string bytes;  // Whole lines only.
    bool whole_file = false;
};

std::size_t count_non_blank(std::string_view text) {
    const std::vector<std::string_view> lines = split_lines(text);
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), std::not_fn(is_blank)));
}

// The end of the file, back to where it has more non-blank lines than are kept, or MAX_BYTES.
Result<FileTail> read_tail(const Path& path) {
    auto file = platform::File::open(path, platform::OpenMode::Read);
    if (!file) return Error{file.error()};
    const auto end = file->seek(0, platform::SeekFrom::End);
    if (!end) return Error{end.error()};

    FileTail tail;
    std::uint64_t start = *end;
    std::size_t lines = 0;
    // Lines from here on are counted. What comes before the first line feed may be the end of a
    // longer line, so it is counted only once the piece before it has been read.
    std::size_t counted_from = 0;
    while (start > 0 && lines <= LINES_KEPT_AT_START && tail.bytes.size() < MAX_BYTES) {
        const std::size_t size = std::min<std::uint64_t>(TAIL_PIECE, start);
        start -= size;
        std::string piece(size, '\0');
        if (auto moved = file->seek(static_cast<std::int64_t>(start)); !moved) {
            return Error{moved.error()};
        }
        for (std::size_t got = 0; got < size;) {
            const auto read = file->read(piece.data() + got, size - got);
            if (!read) return Error{read.error()};
            if (*read == 0) return Error{"the file became shorter while it was read"};
            got += *read;
        }
        tail.bytes.insert(0, piece);
        counted_from += size;
        const std::size_t feed = tail.bytes.find('\n');
        const std::size_t first_line = start == 0                  ? 0
                                       : feed == std::string::npos ? tail.bytes.size()
                                                                   : feed + 1;
        lines += count_non_blank(
            std::string_view(tail.bytes).substr(first_line, counted_from - first_line));
        counted_from = first_line;
    }
    tail.whole_file = start == 0;
    tail.bytes.erase(0, std::min(counted_from, tail.bytes.size()));
    return tail;
}

// Through a temporary file, so that a crash or a full disk leaves the old file whole. The file
// keeps every line still in memory: the list is cut at other moments than the file, and a cut to
// fewer lines would take from the file what the Log tab still shows.
void cut_file_back(LogBuffer& log) {
    const std::string text = file_text(log.lines);
    if (platform::write_file_whole(log.file, text)) {
        log.file_lines = log.lines.size();
        log.file_trim_at = LOG_FILE_MOST_LINES;
        log.file_bytes = text.size();
        log.file_bytes_trim_at = LOG_FILE_MOST_BYTES;
    } else {
        // Not at every line while the disk is full.
        log.file_trim_at = log.file_lines + LINES_KEPT_AT_START;
        log.file_bytes_trim_at = log.file_bytes + MAX_BYTES;
    }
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
    const auto tail = read_tail(file);
    if (!tail) return log;

    const std::string text = utf8_lossy(tail->bytes);
    std::vector<std::string_view> lines = split_lines(text);
    log.file_lines = lines.size();
    log.file_bytes = tail->bytes.size();
    std::erase_if(lines, is_blank);
    const auto newest = std::span(lines).last(std::min(lines.size(), LINES_KEPT_AT_START));
    log.lines.assign(newest.begin(), newest.end());

    if (newest.size() < lines.size() || !tail->whole_file) cut_file_back(log);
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

    const std::span new_lines = std::span(log.lines).subspan(first_new);
    const std::string text = file_text(new_lines);
    auto appended = platform::append_file(log.file, text);
    if (!appended && platform::create_folders(log.file.parent())) {
        appended = platform::append_file(log.file, text);
    }
    if (appended) {
        log.file_lines += new_lines.size();
        log.file_bytes += text.size();
    }
    drop_oldest_lines(log);
    if (log.file_lines > log.file_trim_at || log.file_bytes > log.file_bytes_trim_at) {
        cut_file_back(log);
    }
}

void clear_log(LogBuffer& log) {
    log.dropped += log.lines.size();
    log.lines.clear();
    const auto emptied = platform::write_file(log.file, "");
    if (emptied) {
        log.file_lines = 0;
        log.file_trim_at = LOG_FILE_MOST_LINES;
        log.file_bytes = 0;
        log.file_bytes_trim_at = LOG_FILE_MOST_BYTES;
    }
    log_push(log, emptied
                      ? "Log has been cleared."
                      : fmt::format("Could not clear {}: {}", log.file.text(), emptied.error()));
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
