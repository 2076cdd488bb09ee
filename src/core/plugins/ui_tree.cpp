/*
 * Reads a plugin's JSON into a bounded tree of nodes and a map of values by control id, then
 * merges each new tree into what the controls already show. Reading goes in a fixed order: the
 * limits are checked first, because the later walks recurse without any bound of their own. Odd
 * members fall back to defaults, and only the limits or a root that is no object refuse a screen.
 * The screen object keeps the last tree's values beside the shown ones, and by comparing the two
 * it tells a real change by the plugin from a mere repeat.
 */
#include "core/plugins/ui_tree.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <string_view>

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include "base/text.h"

namespace kestil {
namespace {

constexpr std::size_t MOST_CONTROLS = 5000;
// The root is level 0, so a chain of 25 nodes passes and a 26th is refused.
constexpr std::size_t MOST_LEVELS = 24;
// Options beyond this are dropped, while too many controls or levels refuse the whole tree.
constexpr std::size_t MOST_OPTIONS = 500;
constexpr float LABEL_SIZE = 14;
constexpr float HEADING_SIZE = 22;
constexpr std::uint32_t UNKNOWN_CONTROL_COLOR = 0xA0A0A0;
// Texts typed into one field since it got the keyboard. At the bound the oldest goes.
constexpr std::size_t MOST_UNANSWERED_TEXTS = 256;

// Null when absent.
const Json& member(const Json& node, const char* key) {
    // Static, since a reference to it is returned. A node that is no object finds nothing either,
    // so a stray string among the children reads as a node without members.
    static const Json absent;
    const auto found = node.find(key);
    return found == node.end() ? absent : *found;
}

// A member of another type counts as an empty list, so callers can loop over the result unchecked.
const Json& elements(const Json& node, const char* key) {
    static const Json none;
    const Json& list = member(node, key);
    return list.is_array() ? list : none;
}

bool flag(const Json& node, const char* key, bool otherwise = false) {
    const Json& value = member(node, key);
    return value.is_boolean() ? value.get<bool>() : otherwise;
}

double number(const Json& node, const char* key, double otherwise) {
    const Json& value = member(node, key);
    return value.is_number() ? value.get<double>() : otherwise;
}

// None when the member is absent or no number, which leaves the default to the caller. A number
// out of range moves to the nearest bound: a text size of 100 becomes 60.
std::optional<float> clamped(const Json& node, const char* key, double low, double high) {
    if (!member(node, key).is_number()) return std::nullopt;
    return static_cast<float>(std::clamp(number(node, key, 0), low, high));
}

// Takes exactly "#" and six hex digits: "#FF8000" gives 0xFF8000. Parsing must reach the end of
// the text, so "#12345G", where it stops at the G, gives none.
std::optional<std::uint32_t> parse_color(std::string_view text) {
    std::uint32_t color = 0;
    const char* end = text.data() + text.size();
    if (text.size() != 7 || text[0] != '#' ||
        std::from_chars(text.data() + 1, end, color, 16).ptr != end) {
        return std::nullopt;
    }
    return color;
}

StyledText ui_rich_text(const Json& node, float default_size) {
    return {.text = ui_node_str(node, "text"),
            .size = clamped(node, "size", 8, 60).value_or(default_size),
            .bold = flag(node, "bold"),
            .italic = flag(node, "italic"),
            .color = parse_color(ui_node_str(node, "color"))};
}

node::Combo read_combo(const Json& json) {
    node::Combo combo;
    for (const Json& option : elements(json, "options")) {
        // Entries that are no text are skipped and do not count towards the bound.
        if (combo.options.size() == MOST_OPTIONS) break;
        if (option.is_string()) combo.options.push_back(option.get<std::string>());
    }
    return combo;
}

// None means that the type is no container; read_node then reads it as a control and ignores its
// children.
std::optional<node::Kind> read_container(const Json& json, std::string_view type) {
    const auto spacing = clamped(json, "spacing", 0, 60);
    if (type == "vbox" || type == "column") return node::Column{spacing};
    if (type == "hbox" || type == "row") return node::Row{spacing, flag(json, "wrap")};
    if (type == "group" || type == "frame") return node::Group{ui_node_str(json, "title")};
    if (type == "scroll") return node::Scroll{clamped(json, "height", 20, 4000)};
    return std::nullopt;
}

node::Kind read_control(const Json& json, std::string_view type) {
    if (type == "space") return node::Space{clamped(json, "size", 0, 400).value_or(8)};
    if (type == "separator") return node::Separator{};
    if (type == "label") return node::Label{ui_rich_text(json, LABEL_SIZE)};
    if (type == "heading") {
        node::Label heading{ui_rich_text(json, HEADING_SIZE)};
        // A heading is bold even if the plugin sends "bold": false.
        heading.text.bold = true;
        return heading;
    }
    if (type == "link") return node::Link{ui_rich_text(json, LABEL_SIZE), ui_node_str(json, "url")};
    if (type == "button") return node::Button{ui_rich_text(json, LABEL_SIZE)};
    if (type == "checkbox") return node::Checkbox{ui_rich_text(json, LABEL_SIZE)};
    if (type == "slider") {
        return node::Slider{number(json, "min", 0), number(json, "max", 100),
                            std::max(number(json, "step", 0), 0.), ui_node_str(json, "text")};
    }
    if (type == "combo") return read_combo(json);
    if (type == "text" || type == "multiline") {
        // At least 1 for a multiline field, so that 0 can mark the one-line kind. A fraction is
        // cut off below: 2.7 rows become 2.
        const float rows = type == "text" ? 0 : clamped(json, "rows", 1, 60).value_or(4);
        return node::Field{clamped(json, "width", 20, 2000), static_cast<int>(rows),
                           ui_node_str(json, "hint"), flag(json, "password")};
    }
    if (type == "progress") {
        return node::Progress{clamped(json, "value", 0, 1).value_or(0), ui_node_str(json, "text")};
    }
    // A type that matched nothing still takes its place on the screen, as a grey label naming it.
    return node::Label{
        {.text = fmt::format("(unknown control \"{}\")", type), .color = UNKNOWN_CONTROL_COLOR}};
}

// Recurses as deep as the JSON goes, so the tree must have passed check_ui_tree_limits.
UiNode read_node(const Json& json) {
    const std::string type = ui_node_str(json, "t");
    UiNode node{.id = ui_node_str(json, "id"), .enabled = flag(json, "enabled", true)};
    if (auto container = read_container(json, type)) {
        node.kind = std::move(*container);
        for (const Json& child : elements(json, "children"))
            node.children.push_back(read_node(child));
    } else {
        node.kind = read_control(json, type);
    }
    return node;
}

// `count` is shared by the whole walk and bounds the total, while `depth` belongs to one branch.
// Children are followed under every type, even those that read_node ignores, because
// collect_control_values follows them too.
Result<void> check_ui_tree_limits(const Json& node, std::size_t depth, std::size_t& count) {
    if (++count > MOST_CONTROLS) return Error{fmt::format("more than {} controls", MOST_CONTROLS)};
    if (depth > MOST_LEVELS) return Error{fmt::format("nested more than {} levels", MOST_LEVELS)};
    for (const Json& child : elements(node, "children")) {
        if (auto checked = check_ui_tree_limits(child, depth + 1, count); !checked) return checked;
    }
    return {};
}

ControlValue control_value(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>();
    if (value.is_string()) return value.get<std::string>();
    return {};
}

// Gathers the controls that a user can change. One without a text as its id is left out, and of
// two with the same id the later in the walk wins, a parent coming before its children.
void collect_control_values(const Json& node, TreeValues& values) {
    const std::string type = ui_node_str(node, "t");
    const bool has_value = type == "text" || type == "multiline" || type == "checkbox" ||
                           type == "slider" || type == "combo";
    if (has_value && member(node, "id").is_string()) {
        const Json& value = member(node, "value");
        // An absent value is kept as nothing, with the JSON text "null", so that the control still
        // has an entry.
        values[ui_node_str(node, "id")] = {control_value(value), value.dump()};
    }
    for (const Json& child : elements(node, "children")) collect_control_values(child, values);
}

// What a node's texts take. The other kinds hold numbers only.
struct KindHeapBytes {
    std::size_t operator()(const node::Group& group) const { return heap_bytes(group.title); }
    std::size_t operator()(const node::Label& label) const { return heap_bytes(label.text.text); }
    std::size_t operator()(const node::Link& link) const {
        return heap_bytes(link.text.text) + heap_bytes(link.url);
    }
    std::size_t operator()(const node::Button& button) const {
        return heap_bytes(button.text.text);
    }
    std::size_t operator()(const node::Checkbox& box) const { return heap_bytes(box.text.text); }
    std::size_t operator()(const node::Slider& slider) const { return heap_bytes(slider.text); }
    std::size_t operator()(const node::Combo& combo) const {
        // Capacity rather than size, since the vector's spare room takes memory as well.
        std::size_t bytes = heap_block_bytes(combo.options.capacity() * sizeof(std::string));
        for (const std::string& option : combo.options) bytes += heap_bytes(option);
        return bytes;
    }
    std::size_t operator()(const node::Field& field) const { return heap_bytes(field.hint); }
    std::size_t operator()(const node::Progress& bar) const { return heap_bytes(bar.text); }
    // Chosen only for kinds without an overload above. A new kind that holds text needs its own,
    // or its text goes uncounted without any compile error.
    template <typename Numbers>
    std::size_t operator()(const Numbers& /*kind*/) const {
        return 0;
    }
};

// A child's own record lies in its parent's block of children, so the recursion adds only what the
// child points to.
std::size_t node_heap_bytes(const UiNode& node) {
    std::size_t bytes = heap_bytes(node.id) + std::visit(KindHeapBytes{}, node.kind) +
                        heap_block_bytes(node.children.capacity() * sizeof(UiNode));
    for (const UiNode& child : node.children) bytes += node_heap_bytes(child);
    return bytes;
}

}  // namespace

std::size_t held_bytes(const UiTree& tree) {
    // A map's entry also holds its links and colour.
    constexpr std::size_t MAP_ENTRY_LINKS = 4 * sizeof(void*);
    std::size_t bytes = node_heap_bytes(tree.root);
    for (const auto& [id, value] : tree.values) {
        bytes += heap_block_bytes(MAP_ENTRY_LINKS + sizeof(TreeValues::value_type)) +
                 heap_bytes(id) + heap_bytes(value.json);
        if (const auto* text = std::get_if<std::string>(&value.value)) bytes += heap_bytes(*text);
    }
    return bytes;
}

std::string ui_node_str(const Json& node, const char* key) {
    const Json& value = member(node, key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

Result<UiTree> read_ui_tree(const Json& tree) {
    if (!tree.is_object()) return Error{"the screen must be an object"};
    std::size_t count = 0;
    // Must come before read_node and collect_control_values, whose recursion relies on it.
    if (const auto checked = check_ui_tree_limits(tree, 0, count); !checked) {
        return Error{checked.error()};
    }
    UiTree read{.root = read_node(tree)};
    collect_control_values(tree, read.values);
    return read;
}

// Compares each value with the plugin's previous one, not just with the shown one. Say the plugin
// gave 50 and the user chose 70: another 50 leaves 70 in place, but a 60 replaces it. Controls
// that are gone lose their shown value, so one that comes back later starts from what the plugin
// gives.
void PluginScreen::apply_ui_tree(UiTree tree) {
    std::erase_if(control_values,
                  [&](const auto& entry) { return !tree.values.contains(entry.first); });
    // Held back implies that `typing_` is set and has an entry in `tree_values_`; typing_in relies
    // on this.
    if (typing_ && !tree.values.contains(*typing_)) held_back_ = false;
    for (const auto& [id, given] : tree.values) {
        const auto before = tree_values_.find(id);
        const auto shown = control_values.find(id);
        if (shown == control_values.end()) {
            control_values[id] = given.value;
        } else if (before != tree_values_.end() && before->second.json == given.json) {
            // The plugin has not changed it, so what the user entered stays.
        } else if (is_late_echo(id, given.value, shown->second)) {
            // The text on the screen stays, but the echo still enters `tree_values_` below, where
            // typing_in finds it.
            held_back_ = true;
        } else {
            if (typing_ == id) held_back_ = false;
            shown->second = given.value;
        }
    }
    // Only after the loop, which compares against the previous tree's values.
    tree_values_ = std::move(tree.values);
    ui_tree = std::move(tree.root);
}

// With "a", "ab" and "abc" typed and "abc" shown, "ab" from the plugin is late. "ABC" was never
// typed, so it is the plugin's own change and is shown at once. A text equal to the shown one is
// not late: the plugin has caught up.
bool PluginScreen::is_late_echo(const std::string& id, const ControlValue& value,
                                const ControlValue& shown) const {
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr && typing_ == id && value != shown &&
           std::ranges::find(typed_, std::hash<std::string_view>{}(*text)) != typed_.end();
}

// Texts are remembered only for the field last named to typing_in, so that call must come first.
// The hash is taken before `value` is moved from, as `text` points into it.
void PluginScreen::enter(const std::string& id, ControlValue value) {
    if (const auto* text = std::get_if<std::string>(&value); text != nullptr && typing_ == id) {
        if (typed_.size() == MOST_UNANSWERED_TEXTS) typed_.pop_front();
        typed_.push_back(std::hash<std::string_view>{}(*text));
    }
    control_values[id] = std::move(value);
}

// Naming the same field again changes nothing, so the remembered texts survive repeated calls.
void PluginScreen::typing_in(std::optional<std::string> id) {
    if (id == typing_) return;
    // The user has left the field: what the plugin last gave it shows now.
    if (held_back_) control_values[*typing_] = tree_values_.at(*typing_).value;
    held_back_ = false;
    typed_.clear();
    // Last, since the held-back value above is stored under the old id.
    typing_ = std::move(id);
}

}  // namespace kestil
