// The Backup tab's file browser, and the selection that both its lists have.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/backup/profiles.h"

namespace kestil {

// It may hold indices beyond the list's end; they mean nothing.
struct ListSelection {
    std::set<std::size_t> rows;
    std::optional<std::size_t> anchor;  // the row last clicked without Shift
    // The widest name measured while in view, in points, so that it can be scrolled into view
    // whole. Measuring every row in every frame would cost milliseconds in a large folder.
    float widest_seen = 0;

    void click(std::size_t row, bool shift, bool ctrl);
    void select_range(std::size_t begin, std::size_t end);
};

enum class BrowserRowKind : std::uint8_t { Back, Drive, Folder, File };

struct BrowserRow {
    std::string name;
    BrowserRowKind kind;
};

struct FileBrowser {
    std::string folder;  // empty for the list of drives
    std::vector<BrowserRow> rows;
    ListSelection selection;
};

FileBrowser browse_folder(std::string folder);

// Where a row leads: for "-Back-" the folder above.
std::string row_path(const FileBrowser& browser, const BrowserRow& row);

// Appends those that are not listed yet.
void add_browser_rows(std::vector<ProfileItem>& items, const FileBrowser& browser,
                      const std::set<std::size_t>& indices);

void remove_items(std::vector<ProfileItem>& items, const std::set<std::size_t>& indices);

}  // namespace kestil
