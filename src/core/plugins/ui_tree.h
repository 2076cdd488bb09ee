// A plugin's screen. Its JSON is checked and read into these nodes once, on the plugin's reader
// thread, so that a frame finds every default and limit already applied.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json.h"

namespace kestil {

struct StyledText {
    std::string text;
    std::optional<float> size{};  // none: that of the program's own labels
    bool bold = false;
    bool italic = false;
    std::optional<std::uint32_t> color{};  // 0xRRGGBB
};

namespace node {

struct Column {
    std::optional<float> spacing;
};
struct Row {
    std::optional<float> spacing;
    bool wrap;
};
struct Group {
    std::string title;
};
struct Scroll {
    std::optional<float> height;
};
struct Space {
    float size;
};
struct Separator {};
struct Label {
    StyledText text;
};
struct Link {
    StyledText text;
    std::string url;
};
struct Button {
    StyledText text;
};
struct Checkbox {
    StyledText text;
};
struct Slider {
    double min;  // as given: it may be the larger one
    double max;
    double step;
    std::string text;
};
struct Combo {
    std::vector<std::string> options;
};
struct Field {
    std::optional<float> width;
    int rows;  // 0 for a field of one line
    std::string hint;
    bool password;
};
struct Progress {
    float value;
    std::string text;
};

using Kind = std::variant<Column, Row, Group, Scroll, Space, Separator, Label, Link, Button,
                          Checkbox, Slider, Combo, Field, Progress>;

}  // namespace node

struct UiNode {
    node::Kind kind;
    std::string id;
    bool enabled = true;
    std::vector<UiNode> children;
};

// Nothing stands for every JSON value that no control can show.
using ControlValue = std::variant<std::monostate, bool, double, std::string>;
using ControlValues = std::map<std::string, ControlValue>;

struct TreeValue {
    ControlValue value;
    std::string json;  // by which two are compared: 50 and 50.0 differ
};
using TreeValues = std::map<std::string, TreeValue>;

struct UiTree {
    UiNode root;
    TreeValues values;
};

// Refuses a tree that is no object or is beyond the limits; a malformed node is never an error.
Result<UiTree> read_ui_tree(const Json& tree);

// What the tree takes in memory besides its own record: a small screen can hold a hundred times
// the bytes of its line.
std::size_t held_bytes(const UiTree& tree);

// The member's text; empty when it is absent or no text.
std::string ui_node_str(const Json& node, const char* key);

// The last accepted tree, and what its controls show now.
class PluginScreen {
public:
    // What the user entered stays until the plugin gives that control another value.
    void apply_ui_tree(UiTree tree);
    // A value that the user gave a control, and that the plugin is being told.
    void enter(const std::string& id, ControlValue value);
    // The text field that has the keyboard, if any.
    void typing_in(std::optional<std::string> id);

    std::optional<UiNode> ui_tree;
    ControlValues control_values;

private:
    bool is_late_echo(const std::string& id, const ControlValue& value,
                      const ControlValue& shown) const;

    TreeValues tree_values_;
    // A plugin that echoes each keystroke lags behind a quick typist. While the user types on, its
    // late echoes, known by the texts typed into that field since it got the keyboard, are held
    // back; once the user leaves the field, the plugin's last word for it shows. The texts are
    // kept as hashes, since a field can hold megabytes.
    std::optional<std::string> typing_;
    std::deque<std::size_t> typed_;
    bool held_back_ = false;  // the plugin's last word for `typing_` is not shown
};

}  // namespace kestil
