#include "core/launcher/icons.h"

#include <algorithm>
#include <functional>

#include <fmt/core.h>

#include "base/byte_reader.h"
#include "base/text.h"
#include "core/launcher/shortcut.h"
#include "platform/files.h"
#include "platform/shell.h"

namespace kestil {
namespace {

constexpr std::uint64_t APP_EXEC_LINK_TAG = 0x8000001B;

bool is_windowsapps_component(std::string_view name) {
    return equal_ignore_ascii_case(name, "windowsapps");
}

// None unless something follows it in the path.
std::optional<Path> package_folder(const Path& path) {
    const std::vector<std::string> names = path.components();
    const auto apps = std::find_if(names.begin(), names.end(), is_windowsapps_component);
    if (names.end() - apps < 3) return std::nullopt;
    Path folder(names.front());
    std::for_each(names.begin() + 1, apps + 2, [&](const auto& name) { folder = folder / name; });
    return folder;
}

// Names are compared, never matched against a pattern, so no character of a path is special.
struct LargestFile {
    std::function<bool(std::string_view)> wanted;
    std::optional<Path> path{};
    std::uint64_t size = 0;

    void search(const Path& folder, bool below_too) {
        const auto listing = platform::list_folder(folder);
        if (!listing) return;
        for (const auto& [name, info] : *listing) {
            if (info.kind == platform::FileKind::Folder && below_too) search(folder / name, true);
            if (info.kind != platform::FileKind::File || !wanted(name)) continue;
            if (!path || info.size > size) {
                path = folder / name;
                size = info.size;
            }
        }
    }
};

// A manifest names StoreLogo.png where the package holds StoreLogo.scale-200.png.
std::optional<Path> largest_variant(const Path& logo) {
    const std::string stem = logo.stem();
    const std::string ending = "." + logo.extension();
    LargestFile largest{[&](std::string_view name) {
        const std::string lower = to_lower(name);
        return name.starts_with(stem) && name.ends_with(ending) &&
               lower.find("contrast-white") == lower.npos &&
               lower.find("contrast-black") == lower.npos;
    }};
    largest.search(logo.parent(), false);
    return largest.path;
}

// A logo elsewhere could be on another machine, which would be asked for it as soon as the pad
// shows, and given the user's credentials.
bool stays_inside(const Path& folder, const Path& relative) {
    const auto names = relative.components();
    return (folder / relative).starts_with(folder) && std::ranges::find(names, "..") == names.end();
}

Result<Path> package_logo(const Path& folder) {
    const Path manifest = folder / "AppxManifest.xml";
    if (!platform::exists(manifest)) {
        Result<Path> found = package_folder_icon(folder);
        return found ? found : Error{"AppxManifest.xml does not exist and " + found.error()};
    }
    const Result<std::string> text = platform::read_file(manifest);
    if (!text || !is_utf8(*text)) return Error{"could not read AppxManifest.xml"};

    constexpr std::string_view OPENING = "<Logo>";
    const std::size_t start = text->find(OPENING);
    const std::size_t end = text->find("</Logo>", start);
    if (end == std::string::npos) return Error{"icon path not found in manifest"};
    std::string relative(trim(text->substr(start + OPENING.size(), end - start - OPENING.size())));
    std::replace(relative.begin(), relative.end(), '\\', platform::PATH_SEPARATOR);

    if (!stays_inside(folder, Path(relative))) return package_folder_icon(folder);
    Path logo = folder / relative;
    if (platform::exists(logo)) return logo;
    if (std::optional<Path> variant = largest_variant(logo)) return std::move(*variant);
    return package_folder_icon(folder);
}

}  // namespace

Result<RgbaPicture> icon_for_path(const Path& path, int pixels) {
    // An alias cannot be followed like a link, so its own attributes are asked for.
    if (!platform::own_file_info(path)) return Error{"no such file"};
    // The shell reads a shortcut for its target's icon, and a damaged one made it take gigabytes
    // for seconds. Only a shortcut that could not be read for its target comes this far.
    if (equal_ignore_ascii_case(path.extension(), "lnk") && is_damaged_shortcut(path))
        return Error{"the shortcut is damaged"};
    const Path program = resolve_app_exec_alias(path);
    return is_packaged_app_path(program) ? packaged_app_icon(program)
                                         : platform::shell_icon_rgba(program, pixels);
}

std::optional<std::string> app_exec_link_target(std::string_view data) {
    ByteReader link(data);
    const std::uint64_t length = link.u16(4);
    if (link.u32(0) != APP_EXEC_LINK_TAG || length < 4) return std::nullopt;

    // The package's name and the application's come first.
    const std::string strings = from_utf16(link.slice(12, length - 4));
    const std::size_t first_end = strings.find('\0');
    const std::size_t second_end =
        first_end == std::string::npos ? first_end : strings.find('\0', first_end + 1);
    if (second_end == std::string::npos) return std::nullopt;
    std::string target = strings.c_str() + second_end + 1;
    if (target.empty()) return std::nullopt;
    return target;
}

Path resolve_app_exec_alias(const Path& path) {
    const auto target = app_exec_link_target(platform::read_reparse_data(path));
    return target && platform::exists(Path(*target)) ? Path(*target) : path;
}

bool is_packaged_app_path(const Path& path) {
    return to_lower(path.text()).find("windowssubsystemforandroid") == std::string::npos &&
           package_folder(path);
}

Result<RgbaPicture> packaged_app_icon(const Path& path) {
    if (!platform::exists(path)) return Error{fmt::format("app path does not exist: {}", path)};
    const std::optional<Path> folder = package_folder(path);
    if (!folder) return Error{fmt::format("failed to get UWP package directory: {}", path)};
    const Result<Path> logo = package_logo(*folder);
    if (!logo) return Error{logo.error()};

    const Result<std::string> bytes = platform::read_file(*logo);
    Result<RgbaPicture> picture = bytes ? decode_picture(*bytes) : Error{};
    if (picture) return picture;
    return Error{fmt::format("failed to get icon image for {}: {}", path,
                             bytes ? "image decode failed: " + picture.error() : bytes.error())};
}

Result<Path> package_folder_icon(const Path& folder) {
    if (!platform::exists(folder))
        return Error{fmt::format("package folder not found: {}", folder)};
    LargestFile largest{[](std::string_view name) {
        if (!name.ends_with(".png") && !name.ends_with(".ico")) return false;
        name.remove_suffix(4);
        return name == "logo" || name == "icon" || name == "DesktopShortcut";
    }};
    largest.search(folder, true);
    if (!largest.path) return Error{"no icon found in package folder"};
    return *largest.path;
}

}  // namespace kestil
