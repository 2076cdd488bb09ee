#include "core/launcher/shortcut.h"

#include "base/byte_reader.h"
#include "base/text.h"
#include "platform/files.h"

namespace kestil {
namespace {

// Shortcuts are a few kilobytes. A larger file of that name is not read whole on the UI thread.
constexpr std::size_t LARGEST_SHORTCUT = 1 << 20;

constexpr std::uint64_t HEADER_SIZE = 0x4C;
constexpr std::uint64_t UNICODE_LINK_INFO_HEADER_SIZE = 0x24;

enum LinkFlags : std::uint8_t {
    HAS_ID_LIST = 0x01,
    HAS_LINK_INFO = 0x02,
    HAS_NAME = 0x04,
    HAS_RELATIVE_PATH = 0x08,
    HAS_WORKING_DIR = 0x10,
    HAS_ARGUMENTS = 0x20,
    HAS_ICON_LOCATION = 0x40,
    IS_UNICODE = 0x80,
};

std::string local_target(ByteReader& file, std::uint64_t link_info) {
    const bool has_local_path = (file.u32(link_info + 8) & 1) != 0;
    if (!has_local_path) return {};
    const bool unicode = file.u32(link_info + 4) >= UNICODE_LINK_INFO_HEADER_SIZE;
    const auto text_named_at = [&](std::uint64_t field) {
        return lnk_read_string(file.from(link_info + file.u32(link_info + field)), unicode);
    };
    return text_named_at(unicode ? 28 : 16) + text_named_at(unicode ? 32 : 24);
}

// None for a file larger than a shortcut can be, and for one that grows while it is read.
std::optional<std::string> read_shortcut_file(const Path& path) {
    Result<platform::File> file = platform::File::open(path, platform::OpenMode::Read);
    const Result<platform::FileInfo> info = file ? file->info() : Error{};
    if (!info || info->size > LARGEST_SHORTCUT) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(info->size) + 1, '\0');
    std::size_t size = 0;
    while (size < bytes.size()) {
        const Result<std::size_t> read = file->read(bytes.data() + size, bytes.size() - size);
        if (!read) return std::nullopt;
        if (*read == 0) break;
        size += *read;
    }
    if (size > info->size) return std::nullopt;
    bytes.resize(size);
    return bytes;
}

// None when the bytes are not a sound Shell Link; the target is empty when it names no local file.
// A link read only for its target may end in a structure that claims to run past the file. The
// shell took gigabytes for one whose LinkInfo claimed 4 GB, so for it, given `whole`, every
// structure must end within the file.
std::optional<Shortcut> parse_shortcut(std::string_view bytes, bool whole) {
    ByteReader file(bytes);
    const std::uint64_t flags = file.u32(20);
    if (file.u32(0) != HEADER_SIZE) return std::nullopt;

    std::uint64_t at = HEADER_SIZE;
    if ((flags & HAS_ID_LIST) != 0) at += 2 + file.u16(at);
    Shortcut shortcut;
    if ((flags & HAS_LINK_INFO) != 0) {
        shortcut.target = local_target(file, at);
        at += file.u32(at);
    }

    const bool unicode = (flags & IS_UNICODE) != 0;
    for (const LinkFlags string :
         {HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION}) {
        if ((flags & string) == 0) continue;
        const std::uint64_t size = file.u16(at) * (unicode ? 2 : 1);
        const std::string_view text = file.slice(at + 2, size);
        if (string == HAS_WORKING_DIR) shortcut.working_folder = lnk_read_string(text, unicode);
        if (string == HAS_ARGUMENTS) shortcut.arguments = lnk_read_string(text, unicode);
        at += 2 + size;
    }
    if (file.overran() || (whole && at > bytes.size())) return std::nullopt;
    return shortcut;
}

}  // namespace

std::string lnk_read_string(std::string_view bytes, bool unicode) {
    if (!unicode) return from_latin1(bytes.substr(0, bytes.find('\0')));
    std::size_t end = 0;
    while (end + 1 < bytes.size() && (bytes[end] != 0 || bytes[end + 1] != 0)) end += 2;
    return from_utf16(bytes.substr(0, end));
}

std::optional<Shortcut> read_shortcut(std::string_view bytes) {
    std::optional<Shortcut> shortcut = parse_shortcut(bytes, false);
    if (!shortcut || shortcut->target.empty()) return std::nullopt;
    return shortcut;
}

bool is_damaged_shortcut(const Path& path) {
    const std::optional<std::string> bytes = read_shortcut_file(path);
    return !bytes || !parse_shortcut(*bytes, true);
}

Item item_from_path(std::string_view path) {
    const Path file(path);
    Item item{.name = file.stem(), .cmdline = file.text(), .directory = file.parent().text()};
    if (!equal_ignore_ascii_case(file.extension(), "lnk")) return item;

    const std::optional<std::string> bytes = read_shortcut_file(file);
    if (const auto shortcut = bytes ? read_shortcut(*bytes) : std::nullopt) {
        item.cmdline = shortcut->target;
        item.directory = shortcut->working_folder.empty() ? Path(shortcut->target).parent().text()
                                                          : shortcut->working_folder;
        item.args = shortcut->arguments;
    }
    return item;
}

}  // namespace kestil
