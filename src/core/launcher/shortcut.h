// Shortcut (.lnk) files, in the Shell Link format. Only what an icon needs is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/store/store.h"
#include "platform/path.h"

namespace kestil {

struct Shortcut {
    std::string target;
    std::string working_folder;
    std::string arguments;
};

// None for damaged bytes, and for a shortcut without a local target.
std::optional<Shortcut> read_shortcut(std::string_view bytes);
// The file cannot be read, is not a sound shortcut, or has a structure that runs past its end. A
// shortcut without a local target is sound.
bool is_damaged_shortcut(const Path& path);

// A shortcut that can be read becomes an icon of its target; any other path an icon of itself.
Item item_from_path(std::string_view path);

// The text up to the first zero character, or all of it.
std::string lnk_read_string(std::string_view bytes, bool unicode);

}  // namespace kestil
