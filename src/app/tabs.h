#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestil {

struct App;

enum class TabKind : std::uint8_t {
    Notebook,
    Help,
    Settings,
    Log,
    News,
    Backup,
    Calendar,
    Events,
    Plugin,
};

struct TabId {
    constexpr TabId(TabKind tab_kind, std::size_t plugin_index = 0)
        : kind(tab_kind), plugin(plugin_index) {}

    TabKind kind;
    std::size_t plugin;  // for a plugin's tab, its place in `App::plugins`

    friend bool operator==(TabId, TabId) = default;
};

struct TabRow {
    TabId tab;
    std::string_view caption;
};

// The built-in tabs in the order shown. The plugins' tabs follow them.
inline constexpr std::array<TabRow, 8> TAB_TABLE{{
    {TabKind::Notebook, "Notebook"},
    {TabKind::Settings, "Settings"},
    {TabKind::Help, "Help"},
    {TabKind::Log, "Log"},
    {TabKind::News, "News"},
    {TabKind::Backup, "Backup"},
    {TabKind::Calendar, "Calendar"},
    {TabKind::Events, "Events"},
}};

bool tab_visible(const App& app, TabId tab);

}  // namespace kestil
