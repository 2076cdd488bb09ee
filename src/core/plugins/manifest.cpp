#include "core/plugins/manifest.h"

#include <algorithm>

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

}  // namespace

Path plugins_folder() {
    return data_dir() / "Plugins";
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
    for (const platform::FolderEntry& entry : *listing) {
        const Path dir = folder / entry.name;
        if (platform::is_folder(dir))
            plugins.push_back({utf8_lossy(entry.name), dir, read_manifest(dir)});
    }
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
