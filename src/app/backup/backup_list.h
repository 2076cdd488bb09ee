// The list widget of the Backup tab's browser and of its item list.
#pragma once

#include <optional>
#include <string_view>

#include "core/backup/browser.h"
#include "gui/ui.h"

namespace kestil {

struct BackupListRow {
    std::string_view name;
    BrowserRowKind kind;
};

struct BackupListRows {
    std::size_t count;
    FunctionRef<BackupListRow(std::size_t)> at;
};

// Gives the row that was double-clicked, if any.
std::optional<std::size_t> framed_backup_list(gui::Ui& ui, std::string_view name, Vec2 size,
                                              BackupListRows rows, ListSelection& selection);

}  // namespace kestil
