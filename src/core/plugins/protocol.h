// The lines that a plugin and the program exchange. docs/plugins.md tells them for plugin writers.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/plugins/ui_tree.h"

namespace kestil {

namespace plugin {

// Also a line of standard error, or a complaint about what the plugin sent.
struct Log {
    std::string text;
};
struct Open {
    std::string target;
};
struct Notify {
    std::optional<std::string> title;  // none: the plugin's tab caption
    std::string text;
    int seconds = 0;
};
// Nothing more will be read from its standard output.
struct End {
    bool kill = false;
};

}  // namespace plugin

using PluginEvent = std::variant<UiTree, plugin::Log, plugin::Open, plugin::Notify, plugin::End>;

// What keeping the event takes in memory, by which a plugin's unread events are bounded.
std::size_t held_bytes(const PluginEvent& event);

// What a line of standard output asks for; none for a blank line or a message we do not know.
std::optional<PluginEvent> read_plugin_line(std::string_view line);

// The program's own messages, without their line feed.
std::string hello_message();
std::string visible_message(bool visible);
std::string event_message(std::string_view id, std::string_view event, const ControlValue& value);
std::string shutdown_message();

std::string exit_text(int exit_code);

}  // namespace kestil
