// The program's one channel for status and errors. It belongs to the UI thread: workers send it
// their texts. It never reports failures of its own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/path.h"

namespace kestil {

// Beyond this many lines, or bytes, the file is cut back to the newest, as at start-up. A plugin's
// long lines would otherwise grow it by gigabytes, which each save's flush then waits for.
inline constexpr std::size_t LOG_FILE_MOST_LINES = 6000;
inline constexpr std::uint64_t LOG_FILE_MOST_BYTES = std::uint64_t{16} << 20;

struct LogBuffer {
    std::vector<std::string> lines;  // Oldest first, as in the file, without line ends.
    Path file;
    // Lines ever removed from the front, by clearing too. `dropped + index` names a line for good,
    // so a view can keep what it has measured.
    std::uint64_t dropped = 0;
    // Lines and bytes in the file as far as this buffer knows, and how many make it cut the file
    // back.
    std::size_t file_lines = 0;
    std::size_t file_trim_at = LOG_FILE_MOST_LINES;
    std::uint64_t file_bytes = 0;
    std::uint64_t file_bytes_trim_at = LOG_FILE_MOST_BYTES;
};

// Every line ever pushed, so it only grows: what a window that shows the log is drawn from.
inline std::uint64_t lines_pushed(const LogBuffer& log) {
    return log.dropped + log.lines.size();
}

// kestil-desk.log in `folder`.
Path log_path(const Path& folder);

// Reads the newest lines of earlier runs from the end of the file, and cuts the file back to them
// when it has more.
LogBuffer load_log(const Path& file);

// The lines are in the file when this returns. A file grown too long is cut back to its newest.
void log_push(LogBuffer& log, std::string_view message);
void log_push_each(LogBuffer& log, const std::vector<std::string>& messages);

// Empties the list and the file, and logs whether the file could be emptied.
void clear_log(LogBuffer& log);

// Local time, as in 2025-03-07 09:05:02PM.
std::string log_timestamp();

// For platform::install_crash_handler. Touches only the file in the data folder.
void crash_hook(std::string_view description);

struct LogPiece {
    std::string_view text;
    bool is_link = false;

    friend bool operator==(const LogPiece&, const LogPiece&) = default;
};

// Cuts a line into text and web addresses. The pieces point into `line`; none is empty.
std::vector<LogPiece> log_line_pieces(std::string_view line);

}  // namespace kestil
