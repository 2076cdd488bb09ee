#pragma once

#include <optional>
#include <vector>

#include "core/help/help.h"

namespace kestil {

struct HelpState {
    // Read when the tab is first shown, and again only after Reload.
    std::optional<std::vector<HelpBlock>> help_blocks;
    // The number of the section to scroll to, counted from 0.
    std::optional<std::size_t> help_scroll_target;
};

}  // namespace kestil
