// Finding plugins: each is a folder with a plugin.json that names its program.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/path.h"
#include "platform/process.h"

namespace kestil {

// What replaces a manifest's own command on Windows.
struct Platform {
    std::string command;
    std::vector<std::string> args;
};

struct Manifest {
    std::string name;
    std::string tab;
    std::string version;
    std::string description;
    std::string author;
    std::string command;
    std::vector<std::string> args;
    std::optional<Platform> windows;
};

struct PluginEntry {
    std::string key;  // the folder's own name; no two entries share one
    Path dir;
    Result<Manifest> manifest;
};

Path plugins_folder();
Path plugins_folder(const Path& data_folder);

Result<Manifest> parse_manifest(std::string_view text);

// Sorted by key. It only reads, and a refused manifest does not stop it.
std::vector<PluginEntry> scan_plugins(const Path& folder);

platform::Command plugin_command(const Manifest& manifest, const Path& dir);

}  // namespace kestil
