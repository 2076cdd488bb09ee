// The depth-first walk that backups make of a folder tree.
#pragma once

#include <iterator>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/files.h"

namespace kestil {

struct WalkEntry {
    Path path;
    std::string name;  // inside the archive
    platform::FileInfo info;
};

// Visits `top`, then what each folder holds right after it, in the order that `list` gives. The
// pending entries live on the heap, so a tree of any depth costs no stack. `visit` gives whether
// to look inside a folder; `list` gives a folder's entries.
template <typename Visit, typename List>
void walk_depth_first(WalkEntry top, Visit visit, List list) {
    std::vector<WalkEntry> pending;
    pending.push_back(std::move(top));
    while (!pending.empty()) {
        const WalkEntry entry = std::move(pending.back());
        pending.pop_back();
        if (!visit(entry)) continue;
        std::vector<WalkEntry> inside = list(entry);
        pending.insert(pending.end(), std::make_move_iterator(inside.rbegin()),
                       std::make_move_iterator(inside.rend()));
    }
}

// The folder that archives are written into is never walked into, or every run would pack the
// runs before it.
inline bool is_same_folder(const Path& a, const Path& b) {
    return !b.empty() && Path(to_lower(a.text())) == Path(to_lower(b.text()));
}

}  // namespace kestil
