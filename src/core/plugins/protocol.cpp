#include "core/plugins/protocol.h"

#include <algorithm>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "base/text.h"

namespace kestil {
namespace {

constexpr std::size_t LONGEST_TEXT = 2000;
constexpr std::int64_t LONGEST_NOTIFICATION = 3600;

std::string short_text(const Json& message, const char* key) {
    return std::string(first_chars(ui_node_str(message, key), LONGEST_TEXT));
}

int seconds_of(const Json& message) {
    const auto seconds = message.find("seconds");
    if (seconds == message.end() || !seconds->is_number_integer()) return 0;
    // One beyond the signed range comes out negative here, and so counts as 0.
    return static_cast<int>(
        std::clamp<std::int64_t>(seconds->get<std::int64_t>(), 0, LONGEST_NOTIFICATION));
}

PluginEvent read_screen(const Json& message) {
    const auto json = message.find("tree");
    if (json == message.end()) return plugin::Log{R"(a "ui" message needs a "tree".)"};
    Result<UiTree> tree = read_ui_tree(*json);
    if (!tree) return plugin::Log{"ignored a screen: " + tree.error()};
    return std::move(*tree);
}

std::string compact(const Json& message) {
    return message.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::size_t held_bytes(const PluginEvent& event) {
    struct HeapBytes {
        std::size_t operator()(const UiTree& tree) const { return held_bytes(tree); }
        std::size_t operator()(const plugin::Log& log) const { return heap_bytes(log.text); }
        std::size_t operator()(const plugin::Open& open) const { return heap_bytes(open.target); }
        std::size_t operator()(const plugin::Notify& notify) const {
            return heap_bytes(notify.text) + (notify.title ? heap_bytes(*notify.title) : 0);
        }
        std::size_t operator()(const plugin::End& /*end*/) const { return 0; }
    };
    return sizeof event + std::visit(HeapBytes{}, event);
}

std::optional<PluginEvent> read_plugin_line(std::string_view line) {
    line = trim(line);
    if (line.empty()) return std::nullopt;
    const Result<Json> message = parse_json(line);
    if (!message) {
        return plugin::Log{fmt::format("sent something that is not JSON ({}).", message.error())};
    }
    const std::string type = ui_node_str(*message, "type");
    if (type == "ui") return read_screen(*message);
    if (type == "log") return plugin::Log{short_text(*message, "text")};
    if (type == "open") return plugin::Open{short_text(*message, "target")};
    if (type != "notify") return std::nullopt;

    plugin::Notify notify{.text = short_text(*message, "text"), .seconds = seconds_of(*message)};
    if (message->contains("title")) notify.title = short_text(*message, "title");
    return notify;
}

std::string hello_message() {
    return compact({{"type", "hello"}, {"protocol", 1}, {"app", "Kestil"}, {"version", "0.1.0"}});
}

std::string visible_message(bool visible) {
    return compact({{"type", "visible"}, {"value", visible}});
}

std::string event_message(std::string_view id, std::string_view event, const ControlValue& value) {
    Json message{{"type", "event"}, {"id", id}, {"event", event}};
    if (const auto* ticked = std::get_if<bool>(&value)) message["value"] = *ticked;
    if (const auto* number = std::get_if<double>(&value)) message["value"] = *number;
    if (const auto* text = std::get_if<std::string>(&value)) message["value"] = *text;
    return compact(message);
}

std::string shutdown_message() {
    return compact({{"type", "shutdown"}});
}

std::string exit_text(int exit_code) {
    // Windows' own failure codes have the top bit set, and are known by their hexadecimal form.
    if (exit_code >= 0) return fmt::format("exit code: {}", exit_code);
    return fmt::format("exit code: {:#x}", static_cast<std::uint32_t>(exit_code));
}

}  // namespace kestil
