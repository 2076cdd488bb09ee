#include "platform/folders.h"

#include <cstdlib>
#include <filesystem>

namespace kestil::platform {
namespace {

std::optional<Path> path_in(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || *value == '\0') return std::nullopt;
    return Path(value);
}

std::optional<Path> path_in(const char* variable, std::string_view default_below_home) {
    if (auto chosen = path_in(variable)) return chosen;
    if (const auto home = path_in("HOME")) return *home / default_below_home;
    return std::nullopt;
}

}  // namespace

std::optional<Path> known_folder(KnownFolder folder) {
    switch (folder) {
        case KnownFolder::Documents: return path_in("XDG_DOCUMENTS_DIR", "Documents");
        case KnownFolder::Desktop: return path_in("XDG_DESKTOP_DIR", "Desktop");
        case KnownFolder::RoamingAppData: return path_in("XDG_CONFIG_HOME", ".config");
        case KnownFolder::LocalAppData: return path_in("XDG_CACHE_HOME", ".cache");
    }
    return std::nullopt;
}

Path temp_folder() {
    return path_in("TMPDIR").value_or(Path("/tmp"));
}

std::optional<Path> executable_path() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return Path(executable.native());
}

std::vector<Path> drive_roots() {
    return {Path("/")};
}

}  // namespace kestil::platform
