// Where the system keeps things. Each call asks anew, and none creates a folder.
#pragma once

#include <optional>
#include <vector>

#include "platform/path.h"

namespace kestil::platform {

// On Linux: XDG_DOCUMENTS_DIR, XDG_DESKTOP_DIR, XDG_CONFIG_HOME and XDG_CACHE_HOME, or their usual
// places below HOME.
enum class KnownFolder { Documents, Desktop, RoamingAppData, LocalAppData };

std::optional<Path> known_folder(KnownFolder folder);
std::vector<Path> drive_roots();
Path temp_folder();
std::optional<Path> executable_path();
std::optional<Path> executable_folder();

}  // namespace kestil::platform
