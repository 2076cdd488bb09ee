// The shared widgets. Captions are data: no character in them is markup. A `name` is the identity
// of a widget that remembers something, and is not shown.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "gui/popups.h"
#include "gui/text_field.h"
#include "gui/ui.h"

namespace kestil::gui {

// Labels wrap at the container's width, except in a row that does not wrap.
Response label(Ui& ui, std::string_view text, const TextStyle& style = {});
Response label(Ui& ui, const RichText& text);
Response label(Ui& ui, const TextLayout& layout, Sense sense = Sense::hover);

// Clickable text under the pointing hand, underlined while the pointer is over it.
Response link(Ui& ui, std::string_view text, TextStyle style = {.color = LINK_COLOR});

struct ButtonOptions {
    TextStyle text{};
    Vec2 min_size{};
    bool enabled = true;
    std::string_view tooltip{};
};

Response button(Ui& ui, std::string_view caption, const ButtonOptions& options = {});
// A button that has no face until it is hovered or selected: a tab, or a row of a list.
Response selectable(Ui& ui, bool selected, std::string_view caption,
                    const ButtonOptions& options = {});
Response checkbox(Ui& ui, bool& ticked, std::string_view caption,
                  const ButtonOptions& options = {});
Response radio(Ui& ui, bool selected, std::string_view caption);

// A drop-down list over a list of texts; true when a row was clicked.
template <typename Texts>
bool choose_from(Ui& ui, std::string_view name, float width, const Texts& rows,
                 std::size_t& chosen) {
    bool clicked = false;
    drop_down(ui, name, rows[chosen], width, [&] {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!selectable(ui, i == chosen, rows[i]).clicked) continue;
            chosen = i;
            clicked = true;
        }
    });
    return clicked;
}

// A line across a column, or an upright one in a row.
void separator(Ui& ui);
Response image(Ui& ui, const Texture& texture, Vec2 size);
void progress_bar(Ui& ui, float fraction, std::string_view text = {}, float width = UNLIMITED,
                  float height = 20);

// Lays out `count` rows of one height without spacing, and draws only those in view.
void visible_rows(Ui& ui, std::size_t count, float row_height, FunctionRef<void(std::size_t)> row);

struct NumberOptions {
    double min = 0;
    double max = 100;
    double step = 0;   // 0: continuous
    double speed = 1;  // of a number field, per point dragged
    std::function<std::string(double)> format{};
    std::string_view suffix{};  // a unit, which is left out while the number is typed
    float width = 0;            // of a number field; 0: as its text needs
};

// A number that is changed by dragging it sideways, or by a click and typing.
Response number_field(Ui& ui, std::string_view name, double& value, const NumberOptions& options);
Response number_field(Ui& ui, std::string_view name, int& value, NumberOptions options);
// A track with a number field after it.
Response slider(Ui& ui, std::string_view name, double& value, const NumberOptions& options);

// For the widgets' own sources.
void paint_face(Ui& ui, const Response& response);
// Senses a click, or Space or Enter while it has the keyboard focus.
Response pressable(Ui& ui, Rect rect, Id id);

}  // namespace kestil::gui
