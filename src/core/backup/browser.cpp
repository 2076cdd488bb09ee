/*
 * Lists a folder, or the drives when the folder is empty, as rows, and moves selected rows into or
 * out of a profile's items. Selections are plain positions, so a set of indices means something
 * only for the list it was made on. Adding goes through row_path to turn a row back into a full
 * path.
 */
#include "core/backup/browser.h"

#include <algorithm>
#include <unordered_set>

#include "base/sorting.h"
#include "base/text.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace kestil {

void ListSelection::click(std::size_t row, bool shift, bool ctrl) {
    // The anchor stays put, so Shift clicks pivot on it: with anchor 5, clicking 2 selects 2 to 5,
    // and clicking 8 next selects 5 to 8.
    if (shift && anchor) return select_range(std::min(*anchor, row), std::max(*anchor, row) + 1);
    if (!ctrl) rows.clear();
    // With Ctrl this toggles the row. Without it the set is already empty, so the row is always
    // inserted.
    if (rows.erase(row) == 0) rows.insert(row);
    anchor = row;
}

void ListSelection::select_range(std::size_t begin, std::size_t end) {
    rows.clear();
    for (std::size_t row = begin; row < end; ++row) rows.insert(rows.end(), row);
}

FileBrowser browse_folder(std::string folder) {
    FileBrowser browser{.folder = std::move(folder)};
    std::vector<BrowserRow>& rows = browser.rows;
    if (browser.folder.empty()) {
        for (const Path& drive : platform::drive_roots())
            rows.push_back({drive.text(), BrowserRowKind::Drive});
        return browser;
    }
    const Path path(browser.folder);
    // If the listing fails, "-Back-" is still added below, so there is a way out of an unreadable
    // folder.
    if (const auto listing = platform::list_folder(path)) {
        for (const auto& [name, info] : *listing) {
            const bool is_folder = info.kind == platform::FileKind::Link
                                       ? platform::is_folder(path / name)
                                       : info.kind == platform::FileKind::Folder;
            rows.push_back({name, is_folder ? BrowserRowKind::Folder : BrowserRowKind::File});
        }
    }
    sort_ignoring_case(rows, &BrowserRow::name);
    // The partition must be stable to keep the name order within folders and within files.
    // "-Back-" goes in afterwards, so that it stays row 0.
    std::stable_partition(rows.begin(), rows.end(),
                          [](const BrowserRow& row) { return row.kind == BrowserRowKind::Folder; });
    rows.insert(rows.begin(), {"-Back-", BrowserRowKind::Back});
    return browser;
}

std::string row_path(const FileBrowser& browser, const BrowserRow& row) {
    if (row.kind == BrowserRowKind::Drive) return row.name;
    const Path folder(browser.folder);
    return (row.kind == BrowserRowKind::Back ? folder.parent() : folder / row.name).text();
}

void add_browser_rows(std::vector<ProfileItem>& items, const FileBrowser& browser,
                      const std::set<std::size_t>& indices) {
    std::unordered_set<std::string> listed;
    for (const ProfileItem& item : items) listed.insert(to_ascii_lower(item.path));
    for (const std::size_t index : indices) {
        if (index >= browser.rows.size() || browser.rows[index].kind == BrowserRowKind::Back)
            continue;
        const BrowserRow& row = browser.rows[index];
        std::string path = row_path(browser, row);
        // Inserting here also catches duplicates within the selection. Only ASCII letters are
        // folded.
        if (!listed.insert(to_ascii_lower(path)).second) continue;
        items.push_back({std::move(path), row.kind == BrowserRowKind::File
                                              ? ProfileItemKind::File
                                              : ProfileItemKind::Folder});
    }
}

void remove_items(std::vector<ProfileItem>& items, const std::set<std::size_t>& indices) {
    std::vector<ProfileItem> kept;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!indices.contains(i)) kept.push_back(std::move(items[i]));
    }
    items = std::move(kept);
}

}  // namespace kestil
