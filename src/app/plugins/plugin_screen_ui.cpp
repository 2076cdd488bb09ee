/*
 * Draws a plugin's widget tree and gathers what the user did with it in one frame. Each node is
 * visited by kind, and containers recurse into their children. The values of controls live in the
 * screen, not in the tree: a widget starts from the stored value, and an edit is both written back
 * there and queued as a message for the plugin. The renderer lasts for one call, and its output
 * goes to the caller, who sends the messages and opens the links.
 */
#include "app/plugins/plugin_screen_ui.h"

#include <algorithm>

#include "core/plugins/protocol.h"
#include "gui/widgets.h"

namespace kestil {
namespace {

constexpr float COMBO_WIDTH = 120;
constexpr float NARROWEST_SHARE = 80;
// Stands in when a scroll node gives no height, so that the area sets no limit of its own.
constexpr float NO_HEIGHT_LIMIT = 1e9F;

// Bold text in the default colour turns black, while another plain colour, such as that of links,
// is kept. A colour set by the plugin wins over both.
gui::TextStyle style_of(const StyledText& text, gui::Color plain = gui::TEXT_COLOR) {
    gui::TextStyle style{.size = text.size.value_or(gui::TEXT_SIZE),
                         .color = text.bold && plain == gui::TEXT_COLOR ? gui::BLACK : plain,
                         .family = text.bold ? gui::Family::strong : gui::Family::proportional,
                         .italic = text.italic};
    if (const auto color = text.color) {
        // The colour is packed as 0xRRGGBB: 0xFF8000 gives 255, 128, 0.
        style.color = gui::rgb(*color >> 16 & 255, *color >> 8 & 255, *color & 255);
    }
    return style;
}

// Whether the node's width depends on the room it is given.
bool is_flexible(const UiNode& node) {
    // A field with a set width counts as fixed. Other nodes count as flexible as soon as they have
    // a child, even if that child is fixed.
    if (const auto* field = std::get_if<node::Field>(&node.kind)) return !field->width;
    return !node.children.empty() || std::holds_alternative<node::Progress>(node.kind) ||
           std::holds_alternative<node::Scroll>(node.kind);
}

class ScreenRenderer {
public:
    ScreenRenderer(gui::Ui& ui, PluginScreen& screen) : ui_(ui), screen_(screen) {}

    // A node is known by its place in the tree, so a screen that keeps its shape keeps its focus,
    // scroll positions and open lists.
    void render_plugin_ui(const UiNode& node, std::size_t place) {
        // The visit picks the `draw` overload for the node's kind, so a new kind does not compile
        // until it has one.
        ui_.scope(gui::Id().with(place),
                  [&] { std::visit([&](const auto& kind) { draw(node, kind); }, node.kind); });
    }

    PluginUiOutput output;
    // The id of the field that has the focus in this frame, empty when none has.
    std::optional<std::string> typing_in;

private:
    // Falls back to `otherwise` when nothing is stored, and also when the stored value has another
    // type. If an id that held a slider's number now belongs to a checkbox, the box starts
    // unticked and the number stays until an edit replaces it.
    template <typename T>
    T value_of(const UiNode& node, T otherwise) const {
        const auto entry = screen_.control_values.find(node.id);
        if (entry == screen_.control_values.end()) return otherwise;
        const T* value = std::get_if<T>(&entry->second);
        return value != nullptr ? *value : otherwise;
    }

    void push_ui_event(const UiNode& node, std::string_view event, const ControlValue& value = {}) {
        output.event_messages.push_back(event_message(node.id, event, value));
    }

    // The message is built first, because the value is then moved into the screen. Storing it
    // makes the next frame show the edit without waiting for the plugin.
    void change(const UiNode& node, ControlValue value) {
        push_ui_event(node, "change", value);
        screen_.enter(node.id, std::move(value));
    }

    // A child's place is its index, so a child put in ahead of others shifts the scopes of those
    // behind it.
    void render_ui_children(const UiNode& node) {
        for (std::size_t i = 0; i < node.children.size(); ++i)
            render_plugin_ui(node.children[i], i);
    }

    // The flexible children share what the others leave, so that none pushes the rest out of sight.
    void render_ui_row(const UiNode& node) {
        const auto& children = node.children;
        auto flexible = std::count_if(children.begin(), children.end(), is_flexible);
        if (flexible == 0) return render_ui_children(node);

        // The fixed children further right are not measured yet, so their total comes from the
        // last time the row was drawn. When it changes, the shares catch up one frame later.
        const gui::Id id = ui_.id("fixed width");
        const float fixed_width = ui_.window().recall_size(id).x;
        const float gap = ui_.style().spacing.x;
        float fixed_so_far = 0;
        for (std::size_t i = 0; i < children.size(); ++i) {
            const Rect room = ui_.available();
            if (!is_flexible(children[i])) {
                render_plugin_ui(children[i], i);
                fixed_so_far += ui_.available().min.x - room.min.x;
                continue;
            }
            // What is still to come of the fixed width is set aside, and the rest is split. With
            // room 400, gap 10, two flexible children and then a fixed one that takes 100 with its
            // gap, the first gets (400 - 100 + 10) / 2 - 10 = 145. That leaves 245, and the second
            // gets 245 - 100 + 10 - 10 = 145 too. The `max` keeps fixed children that have grown
            // since from counting as extra room.
            const float spare = room.width() - std::max(fixed_width - fixed_so_far, 0.F) + gap;
            const float share = spare / static_cast<float>(flexible--) - gap;
            // In a cramped row the least width wins, and the row may then need more than its room.
            ui_.column(std::max(share, NARROWEST_SHARE), [&] { render_plugin_ui(children[i], i); });
        }
        ui_.window().remember_size(id, {fixed_so_far, 0});
    }

    void draw(const UiNode& node, const node::Column& column) {
        ui_.column([&] {
            ui_.style().spacing.y = column.spacing.value_or(ui_.style().spacing.y);
            render_ui_children(node);
        });
    }

    void draw(const UiNode& node, const node::Row& row) {
        ui_.group(row.wrap ? gui::Flow::right_wrapping : gui::Flow::right, [&] {
            ui_.style().spacing.x = row.spacing.value_or(ui_.style().spacing.x);
            // A wrapping row shares nothing out, as children that do not fit can go to the next
            // line.
            row.wrap ? render_ui_children(node) : render_ui_row(node);
        });
    }

    void draw(const UiNode& node, const node::Group& group) {
        ui_.frame(gui::GROUP_FRAME, [&] {
            if (!group.title.empty()) label(ui_, group.title, gui::strong());
            render_ui_children(node);
        });
    }

    void draw(const UiNode& node, const node::Scroll& scroll) {
        const gui::ScrollOptions options{.width = width_to_take(ui_, gui::UNLIMITED),
                                         .height = scroll.height.value_or(NO_HEIGHT_LIMIT),
                                         .shrink = true};
        ui_.scroll_area("scroll", options, [&] { render_ui_children(node); });
    }

    void draw(const UiNode& /*node*/, const node::Space& space) { ui_.space(space.size); }

    void draw(const UiNode& /*node*/, const node::Separator& /*line*/) {
        if (ui_.flows_down()) ui_.claim_width();
        separator(ui_);
    }

    void draw(const UiNode& /*node*/, const node::Label& shown) {
        label(ui_, shown.text.text, style_of(shown.text));
    }

    void draw(const UiNode& /*node*/, const node::Link& shown) {
        const bool clicked =
            link(ui_, shown.text.text, style_of(shown.text, gui::LINK_COLOR)).clicked;
        if (clicked && !shown.url.empty()) output.link_targets.push_back(shown.url);
    }

    void draw(const UiNode& node, const node::Button& shown) {
        const gui::ButtonOptions options{.text = style_of(shown.text), .enabled = node.enabled};
        // A button without an id sends nothing, as the message names its sender by that id.
        if (button(ui_, shown.text.text, options).clicked && !node.id.empty()) {
            push_ui_event(node, "click");
        }
    }

    void draw(const UiNode& node, const node::Checkbox& shown) {
        bool ticked = value_of(node, false);
        const gui::ButtonOptions options{.text = style_of(shown.text), .enabled = node.enabled};
        if (checkbox(ui_, ticked, shown.text.text, options).changed) change(node, ticked);
    }

    void draw(const UiNode& node, const node::Slider& shown) {
        // The limits may come in either order, but `clamp` needs the lower one first. With min 10
        // and max 0 the range is 0 to 10, and a slider without a stored value starts at 10.
        const auto [low, high] = std::minmax(shown.min, shown.max);
        const gui::NumberOptions range{.min = low, .max = high, .step = shown.step};
        double value = std::clamp(value_of(node, shown.min), low, high);
        gui::Response response;
        ui_.row([&] {
            ui_.style().enabled = node.enabled;
            // Goes back to the default gap, so that the spacing of a surrounding plugin row does
            // not pull the slider and its text apart.
            ui_.style().spacing.x = gui::Style{}.spacing.x;
            response = slider(ui_, node.id, value, range);
            if (!shown.text.empty()) label(ui_, shown.text);
        });
        // Stored on each change, also in mid-drag, because the next frame reads the value back
        // from the screen.
        if (response.changed) screen_.enter(node.id, value);
        // A drag is reported once, at its end.
        if ((response.changed && !response.dragged) || response.drag_ended) {
            push_ui_event(node, "change", value);
        }
    }

    void draw(const UiNode& node, const node::Combo& combo) {
        // A copy, so the comparisons below still hold after `change` has replaced the stored text.
        // Picking the option already chosen sends nothing.
        const std::string current = value_of(node, std::string());
        const auto options = [&] {
            for (const std::string& option : combo.options) {
                const bool selected = option == current;
                if (selectable(ui_, selected, option).clicked && !selected) change(node, option);
            }
        };
        ui_.enabled(node.enabled, [&] { drop_down(ui_, node.id, current, COMBO_WIDTH, options); });
    }

    void draw(const UiNode& node, const node::Field& field) {
        std::string text = value_of(node, std::string());
        const gui::TextFieldOptions options{.width = field.width.value_or(gui::UNLIMITED),
                                            .rows = field.rows,
                                            .hint = field.hint,
                                            .password = field.password};
        gui::Response response;
        ui_.enabled(node.enabled, [&] { response = text_field(ui_, node.id, text, options); });
        if (response.focused) {
            typing_in = node.id;
            // The screen hears of the focus before the edit below is entered, not just at the end
            // of the frame.
            screen_.typing_in(node.id);
        }
        if (response.changed) change(node, text);
        // Comes after the change, so the plugin gets the new text before it is told of the submit.
        if (response.submitted) push_ui_event(node, "submit", text);
    }

    void draw(const UiNode& /*node*/, const node::Progress& progress) {
        progress_bar(ui_, progress.value, progress.text);
    }

    gui::Ui& ui_;
    PluginScreen& screen_;
};

}  // namespace

PluginUiOutput render_plugin_ui_root(gui::Ui& ui, PluginScreen& screen) {
    ScreenRenderer renderer(ui, screen);
    renderer.render_plugin_ui(*screen.ui_tree, 0);
    // Passed on even when empty, so that the screen learns when no field has the focus any more.
    screen.typing_in(std::move(renderer.typing_in));
    // Without the move the output would be copied, since a member of a local object is not moved
    // by a plain return.
    return std::move(renderer.output);
}

}  // namespace kestil
