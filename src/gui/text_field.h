#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/ui.h"

namespace kestil::gui {

struct TextFieldOptions {
    float width = 280;
    // Above 0 the field takes several lines: it wraps, and grows from this many rows on.
    int rows = 0;
    float min_height = 0;
    std::string_view hint{};
    bool password = false;
    bool framed = true;
    TextStyle text{};
    Color selection = SELECTION_FILL;
    // Also without the keyboard focus, for when the buttons around the field act on it.
    bool always_show_selection = false;
    // For rich text: the sections of the text as it now is, in place of `text`.
    std::function<std::vector<TextSection>()> sections{};
    // Called right after each change, before `sections` is asked again.
    std::function<void(const TextChange&)> on_change{};
    // The owner's, where the window's own would not follow what it belongs to.
    TextEditor* editor = nullptr;
};

// An editor with selection, clipboard, undo and input methods. `ui.id(name)` is its identity for
// the keyboard focus.
Response text_field(Ui& ui, std::string_view name, std::string& text,
                    const TextFieldOptions& options = {});

// The caret, selection and history of the field of that name.
TextEditor& text_editor(Ui& ui, std::string_view name);

// `width`, or with `UNLIMITED` what is left of the container, but never too little to be used.
float width_to_take(Ui& ui, float width);

}  // namespace kestil::gui
