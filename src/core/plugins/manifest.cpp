#include "core/plugins/manifest.h"

#include <algorithm>
#include <set>

#include <fmt/core.h>

#include "base/json.h"
#include "base/text.h"
#include "core/store/store_file.h"
#include "platform/files.h"

namespace kestil {
namespace {

constexpr std::size_t LONGEST_NAME = 40;

std::optional<Platform> read_platform(JsonReader& in) {
    if (in.take_null()) return std::nullopt;
    Platform platform;
    in.read_record("Platform", {required_json_field("command", platform.command),
                                json_field("args", platform.args)});
    return platform;
}

Result<Manifest> read_manifest(const Path& dir) {
    const Result<std::string> text = platform::read_file(dir / "plugin.json");
    if (!text || !is_utf8(*text)) return Error{"No plugin.json in this folder."};
    return parse_manifest(*text);
}

// A key is the folder's name. Names that are not UTF-8 have U+FFFD in place of their bad bytes, so
// two of them can come out alike, or like a real name: each one after the first, by its bytes, is
// told apart by a number. Names that are text, which a stored key names, are kept as they are,
// unless the system has already put U+FFFD into two of them alike.
void give_unique_keys(std::vector<PluginEntry>& plugins, const std::vector<std::string>& names) {
    std::set<std::string> taken;
    std::vector<std::size_t> unreadable;
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        if (is_utf8(names[i]) && taken.insert(names[i]).second) {
            plugins[i].key = names[i];
        } else {
            unreadable.push_back(i);
        }
    }
    std::ranges::stable_sort(unreadable, {},
                             [&](std::size_t i) -> const std::string& { return names[i]; });
    for (const std::size_t i : unreadable) {
        const std::string lossy = utf8_lossy(names[i]);
        std::string key = lossy;
        for (int number = 2; taken.contains(key); ++number)
            key = fmt::format("{} ({})", lossy, number);
        plugins[i].key = key;
        taken.insert(std::move(key));
    }
}

}  // namespace

Path plugins_folder() {
    return plugins_folder(data_dir());
}

Path plugins_folder(const Path& data_folder) {
    return data_folder / "Plugins";
}

Result<Manifest> parse_manifest(std::string_view text) {
    JsonReader in(without_byte_order_marks(text));
    Manifest manifest;
    in.read_record("Manifest", {
                                   required_json_field("name", manifest.name),
                                   json_field("tab", manifest.tab),
                                   json_field("version", manifest.version),
                                   json_field("description", manifest.description),
                                   json_field("author", manifest.author),
                                   required_json_field("command", manifest.command),
                                   json_field("args", manifest.args),
                                   json_field("windows", manifest.windows, read_platform),
                               });
    if (const auto read = in.finish(); !read) return Error{"plugin.json: " + read.error()};

    manifest.name = std::string(trim(manifest.name));
    if (manifest.name.empty() || count_chars(manifest.name) > LONGEST_NAME) {
        return Error{R"(plugin.json: "name" must be 1 to 40 characters.)"};
    }
    manifest.tab = std::string(trim(manifest.tab));
    if (manifest.tab.empty()) manifest.tab = manifest.name;
    if (trim(manifest.command).empty()) return Error{R"(plugin.json: "command" is missing.)"};
    return manifest;
}

std::vector<PluginEntry> scan_plugins(const Path& folder) {
    std::vector<PluginEntry> plugins;
    const auto listing = platform::list_folder(folder);
    if (!listing) return plugins;
    std::vector<std::string> names;
    for (const platform::FolderEntry& entry : *listing) {
        const Path dir = folder / entry.name;
        if (!platform::is_folder(dir)) continue;
        plugins.push_back({{}, dir, read_manifest(dir)});
        names.push_back(entry.name);
    }
    give_unique_keys(plugins, names);
    std::stable_sort(
        plugins.begin(), plugins.end(),
        [](const PluginEntry& a, const PluginEntry& b) { return less_ignore_case(a.key, b.key); });
    return plugins;
}

platform::Command plugin_command(const Manifest& manifest, const Path& dir) {
    auto [program, args] = platform::RUNS_ON_WINDOWS && manifest.windows
                               ? *manifest.windows
                               : Platform{manifest.command, manifest.args};
    if (program.find_first_of("/\\") != std::string::npos && platform::exists(dir / program)) {
        program = (dir / program).text();
    }
    return {.program = std::move(program),
            .arguments = std::move(args),
            .working_folder = dir,
            .no_console_window = true};
}

}  // namespace kestil
