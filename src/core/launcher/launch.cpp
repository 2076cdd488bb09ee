#include "core/launcher/launch.h"

#include <limits>

#include <fmt/core.h>

#include "base/text.h"
#include "platform/shell.h"

namespace kestil {
namespace {

// A program that has become 64-bit has moved.
std::string outside_x86_folder(std::string path) {
    constexpr std::string_view OLD = "Program Files (x86)";
    for (std::size_t at = 0; (at = path.find(OLD, at)) != std::string::npos; ++at) {
        path.replace(at, OLD.size(), "Program Files");
    }
    return path;
}

// Gives how much of `piece` the file filled, which is all of it but at the file's end.
std::optional<std::size_t> read_piece(platform::File& file, std::string& piece) {
    std::size_t size = 0;
    while (size < piece.size()) {
        const Result<std::size_t> read = file.read(piece.data() + size, piece.size() - size);
        if (!read) return std::nullopt;
        if (*read == 0) break;
        size += *read;
    }
    return size;
}

// Piece by piece, since the file on a pad can be of any size.
bool same_bytes(const Path& a, const Path& b) {
    constexpr std::size_t PIECE_SIZE = 64 * 1024;
    Result<platform::File> first = platform::File::open(a, platform::OpenMode::Read);
    Result<platform::File> second = platform::File::open(b, platform::OpenMode::Read);
    const auto size = [](const Result<platform::File>& file) {
        const Result<platform::FileInfo> info = file ? file->info() : Error{};
        return info ? std::optional(info->size) : std::nullopt;
    };
    const std::optional<std::uint64_t> first_size = size(first);
    if (!first_size || first_size != size(second)) return false;
    std::string these(PIECE_SIZE, '\0');
    std::string those(PIECE_SIZE, '\0');
    while (true) {
        const std::optional<std::size_t> filled = read_piece(*first, these);
        if (!filled || read_piece(*second, those) != filled ||
            these.compare(0, *filled, those, 0, *filled) != 0) {
            return false;
        }
        if (*filled < PIECE_SIZE) return true;
    }
}

std::optional<std::string> find_target(const std::string& cmdline) {
    if (is_web_target(cmdline) || platform::exists(Path(cmdline))) return cmdline;
    std::string moved = outside_x86_folder(cmdline);
    if (platform::exists(Path(moved))) return moved;
    return std::nullopt;
}

// One quoted word in which cmd finds nothing to act on. Inside quotes it would still expand %NAME%,
// so the quotes are hidden from it by carets, like every other sign.
std::string literal_for_cmd(std::string_view text) {
    std::string word = "^\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || byte < ' ') {
            // No file name holds these, and an address may spell them so.
            word += fmt::format("^%{:02X}", byte);
            continue;
        }
        if (std::string_view("%^&|<>()!:").find(c) != std::string_view::npos) word += '^';
        word += c;
    }
    if (text.ends_with('\\')) word += '\\';
    return word + "^\"";
}

Result<void> start_target(const std::string& target, const Item& item, const Starter& starter) {
    const std::string args(trim(item.args));
    const Path folder = platform::is_folder(Path(item.directory)) ? Path(item.directory) : Path();
    const bool is_program =
        !is_web_target(target) && equal_ignore_ascii_case(Path(target).extension(), "exe");
    // One that needs elevation fails here, and is started by the shell below.
    if (is_program && starter.start_program(
                          {.program = target, .verbatim_tail = args, .working_folder = folder})) {
        return {};
    }
    if (args.empty()) return starter.open(target);
    return starter.start_program(start_command(target, folder, args));
}

}  // namespace

bool is_web_target(std::string_view cmdline) {
    return cmdline.starts_with("http://") || cmdline.starts_with("https://") ||
           cmdline.starts_with("steam:");
}

bool is_web_link(std::string_view cmdline) {
    constexpr std::string_view URL_FILE = ".url";
    return is_web_target(cmdline) ||
           (cmdline.size() >= URL_FILE.size() &&
            equal_ignore_ascii_case(cmdline.substr(cmdline.size() - URL_FILE.size()), URL_FILE));
}

platform::Command start_command(std::string_view target, const Path& folder,
                                std::string_view args) {
    const std::string in_folder =
        folder.empty() ? "" : "/D " + literal_for_cmd(folder.text()) + " ";
    return {.program = platform::command_interpreter().text(),
            .verbatim_tail = fmt::format(R"(/V:OFF /C start "" {}{} {})", in_folder,
                                         literal_for_cmd(target), args),
            .no_console_window = true};
}

Result<void> start_item(const Item& item, const Starter& starter) {
    const std::optional<std::string> target = find_target(item.cmdline);
    const Result<void> started =
        target ? start_target(*target, item, starter) : Error{"Error: File Not Found"};
    if (started) return {};
    return Error{fmt::format("Launch Error on App: {} == {}", item.cmdline, started.error())};
}

std::string command_with_args(const Item& item) {
    return item.args.empty() ? item.cmdline : item.cmdline + " " + item.args;
}

bool is_same_icon(const Item& a, const Item& b) {
    return a.name == b.name && a.cmdline == b.cmdline && a.args == b.args;
}

void count_launch(std::vector<Pad>& pads, const Item& launched, std::int64_t unix_seconds) {
    for (Pad& pad : pads) {
        for (Item& item : pad.items) {
            if (!is_same_icon(item, launched)) continue;
            if (item.launches < std::numeric_limits<std::uint32_t>::max()) ++item.launches;
            item.last_launch = unix_seconds;
        }
    }
}

Result<Path> copy_to_desktop(const Path& file, const std::optional<Path>& desktop) {
    // "Name (2).ext" to "Name (99).ext" are tried after the file's own name.
    constexpr int MOST_NAMES = 99;
    if (!desktop || file.file_name().empty()) return Error{"no Desktop folder"};
    if (const Result<platform::FileInfo> source = platform::file_info(file); !source)
        return Error{source.error()};
    const std::string extension = file.extension().empty() ? "" : "." + file.extension();
    for (int number = 1; number <= MOST_NAMES; ++number) {
        Path copy =
            *desktop / (number == 1 ? file.file_name()
                                    : fmt::format("{} ({}){}", file.stem(), number, extension));
        if (platform::is_missing(copy)) {
            if (auto copied = platform::copy_file(file, copy); !copied)
                return Error{copied.error()};
            return copy;
        }
        // By content, since one file can go by many names.
        if (same_bytes(file, copy)) return copy;
    }
    return Error{fmt::format("no free name for {} on the Desktop", file.file_name())};
}

}  // namespace kestil
