// The picture of a file: the shell's icon, or for a packaged application its logo.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/picture.h"
#include "platform/path.h"

namespace kestil {

// The size of the shell's large icon at the usual resolution.
inline constexpr int USUAL_ICON_PIXELS = 32;

// `pixels` is the size it is drawn at: the shell's icon comes at least that large where it has one,
// and a logo at its own size.
Result<RgbaPicture> icon_for_path(const Path& path, int pixels = USUAL_ICON_PIXELS);

// The program that an app execution alias stands for, from the alias's reparse data.
std::optional<std::string> app_exec_link_target(std::string_view data);
// That program if there is one, or else the path itself.
Path resolve_app_exec_alias(const Path& path);

// It lies inside a package's folder below WindowsApps.
bool is_packaged_app_path(const Path& path);
Result<RgbaPicture> packaged_app_icon(const Path& path);
// The largest logo or icon file anywhere in the package.
Result<Path> package_folder_icon(const Path& folder);

}  // namespace kestil
