/*
 * Runs one text field for one frame. A `Field` lives for a single call, while caret, selection,
 * history and scroll position live on in the `TextEditor`. In `run` the keys act on a fresh
 * layout, a changed text is laid out again, and then come size, pointer, scrolling and painting,
 * so an edit shows in the same frame. Places are character indices shared by text and layout, so
 * whatever replaces characters for display must do so one for one.
 */
#include "gui/text_field.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"

namespace kestil::gui {
namespace {

constexpr Vec2 PADDING{6, 3};
constexpr float NARROWEST_FILL = 60;
constexpr char32_t PASSWORD_DOT = 0x2022;
// Added to the highlight where a line feed is selected, so that an empty line shows as selected
// too.
constexpr float SELECTED_LINE_END_WIDTH = 5;
constexpr double BLINK_SECONDS = 0.53;
// Like the system's caret it then stays lit, so that an idle window is never redrawn.
constexpr double BLINKING_ENDS_AFTER = 5;

// Line ends become line feeds, or blanks in a field of one line.
std::string pasted_text(std::string_view clipboard, bool multiline) {
    const std::string valid = utf8_lossy(clipboard);
    std::string text;
    for (std::size_t i = 0; i < valid.size(); ++i) {
        // Of "\r\n" just the line feed is kept, so "a\r\nb" gives one line end, not two.
        if (valid[i] == '\r' && i + 1 < valid.size() && valid[i + 1] == '\n') continue;
        const bool line_end = valid[i] == '\r' || valid[i] == '\n';
        text += !line_end ? valid[i] : multiline ? '\n' : ' ';
    }
    return text;
}

// One frame of one field.
class Field {
public:
    Field(Ui& ui, std::string_view name, std::string& text, const TextFieldOptions& options)
        : ui_(ui),
          name_(name),
          text_(text),
          options_(options),
          editor_(options.editor != nullptr ? *options.editor : text_editor(ui, name)),
          width_(width_to_take(ui, options.width)) {}

    Response run() {
        Focus& focus = ui_.window().focus();
        const Id id = ui_.id(name_);
        // Needed before the keys, as arrows and word deletion work on the layout. It also brings
        // the caret back into a text that the owner shortened.
        lay_out();
        if (std::exchange(ui_.window().memory().focus_next_field, false)) {
            focus.give_to(id);
            editor_.select(0, layout_->chars.size());
        }
        // Done before the space is allocated, so that a field that grows by this key gets its new
        // height at once.
        const bool changed = ui_.style().enabled && focus.is_on(id) && take_keyboard();

        Response response = ui_.interact(ui_.allocate(size()), id, Sense::drag);
        // `origin` reads this area, so it is set before the pointer and the caret are placed.
        editor_.area = response.rect;
        if (response.pressed || response.secondary_clicked) focus.give_to(id);
        ui_.enrol_for_focus(response);
        response.changed = changed;
        response.submitted = submitted_;
        if (response.hovered || response.held) ui_.window().set_cursor(Cursor::text);
        take_pointer(response);
        follow_caret(response);
        if (ui_.is_visible(response.rect)) paint(response);
        return response;
    }

private:
    bool multiline() const { return options_.rows > 0; }
    float text_width() const { return width_ - 2 * PADDING.x; }

    Vec2 size() const {
        const float row = line_height(options_.text.size, ui_.window().pixels_per_point());
        // One line keeps its height whatever it holds. With `rows` at 3, a single row still gets
        // the height of 3, and 5 rows outgrow it.
        const float text_height =
            multiline() ? std::max(layout_->size.y, row * static_cast<float>(options_.rows)) : row;
        return {width_, std::max({text_height + 2 * PADDING.y, options_.min_height,
                                  ui_.style().min_widget_height})};
    }

    // Where the layout's corner lies.
    Vec2 origin() const {
        const Rect area = editor_.area;
        // Subtracting this turns a position in the window into one in the layout, and adding it
        // goes back.
        return {
            area.min.x + PADDING.x - editor_.scroll_x,
            multiline() ? area.min.y + PADDING.y : area.center().y - layout_->rows[0].height / 2};
    }

    void lay_out() {
        std::string masked;
        std::string_view shown = text_;
        if (options_.password) {
            // One dot for each character, however many bytes it has, so place 2 in the dots is
            // place 2 in the text.
            for (std::size_t i = count_chars(text_); i > 0; --i) append_char(masked, PASSWORD_DOT);
            shown = masked;
        } else if (!multiline() && shown.find('\n') != std::string_view::npos) {
            masked = text_;
            std::replace(masked.begin(), masked.end(), '\n', ' ');
            shown = masked;
        }
        const Wrapping wrapping{multiline() ? text_width() : UNLIMITED};
        Window& window = ui_.window();
        layout_ = options_.sections ? &window.context().lay_out(shown, options_.sections(),
                                                                wrapping, window.pixels_per_point())
                                    : &window.lay_out(shown, options_.text, wrapping);
        editor_.limit_to(layout_->chars.size());
    }

    bool take_keyboard() {
        FrameInput& input = ui_.input();
        if (!input.key && input.text.empty()) return false;
        bool changed = input.key && take_key(*input.key);
        if (!input.text.empty()) changed = editor_.type(text_, std::exchange(input.text, {}));
        if (!changed) return false;
        // The owner has to learn of the change first, since `lay_out` asks it for sections that
        // fit the new text.
        if (options_.on_change) options_.on_change(editor_.last_change());
        lay_out();
        return true;
    }

    // Tells whether the text changed.
    bool take_key(KeyPressed press) {
        // The names bind by position, so they must keep the order in which the modifiers are
        // declared.
        const auto [ctrl, shift, alt] = press.modifiers;
        if (editor_.navigate(*layout_, press, ui_.visible_rect().height())) return false;
        switch (press.key) {
            case Key::backspace: return editor_.erase(text_, *layout_, false, ctrl);
            case Key::del: return shift ? cut() : editor_.erase(text_, *layout_, true, ctrl);
            case Key::x: return cut();
            case Key::v: return paste();
            case Key::c: copy(); return false;
            case Key::insert:
                if (ctrl) copy();
                return shift && paste();
            case Key::a: editor_.select(0, layout_->chars.size()); return false;
            case Key::z: return shift ? editor_.redo(text_) : editor_.undo(text_);
            case Key::y: return editor_.redo(text_);
            case Key::enter:
                if (multiline()) return editor_.replace_selection(text_, "\n");
                // Both the response and the window's memory tell of the submission. The text is as
                // before, hence false.
                submitted_ = ui_.window().memory().field_submitted = true;
                ui_.window().focus().clear();
                return false;
            default: return false;
        }
    }

    // Tells whether something was copied. `cut` relies on it: a password is not copied, and so not
    // removed either.
    bool copy() {
        if (options_.password || !editor_.has_selection()) return false;
        ui_.context().display().set_clipboard_text(std::string(editor_.selected_text(text_)));
        return true;
    }

    bool cut() { return copy() && editor_.replace_selection(text_, ""); }

    bool paste() {
        const std::string pasted =
            pasted_text(ui_.context().display().clipboard_text(), multiline());
        // With an empty insertion `replace_selection` would delete the selection, which an empty
        // clipboard must not do.
        return !pasted.empty() && editor_.replace_selection(text_, pasted);
    }

    void take_pointer(const Response& response) {
        const FrameInput& input = ui_.input();
        if (!response.held || !input.pointer) return;
        const std::size_t place = layout_->caret_nearest(*input.pointer - origin());
        if (response.pressed) editor_.dragging = response.press_count == 1;

        if (response.press_count == 2) {
            editor_.select_word(*layout_, place);
        } else if (response.press_count > 2) {
            editor_.select_line(*layout_, place);
        } else if (editor_.dragging) {
            // The press puts anchor and caret in one place, or with Shift keeps the anchor. Later
            // frames move just the caret, so a press at 3 pulled to 7 selects 3 to 7.
            editor_.move_caret(place, !response.pressed || input.modifiers.shift);
        }
    }

    void follow_caret(const Response& response) {
        const Rect caret = layout_->caret(editor_.caret());
        if (!multiline()) {
            // The least scrolling that shows the caret: with a text width of 268, a caret at 300
            // and no scrolling yet, it is 300 - 268 = 32.
            const float wanted =
                std::max(std::min(editor_.scroll_x, caret.min.x), caret.min.x - text_width());
            // Text 290 wide scrolls by 22 at most, so no gap opens behind its end after a
            // deletion.
            const float spare = std::max(layout_->size.x - text_width(), 0.F);
            editor_.scroll_x = response.focused ? std::clamp(wanted, 0.F, spare) : 0;
        }
        if (!response.focused) return;
        ui_.window().set_caret_area(caret.moved(origin()));
        // Just a caret that moved is scrolled into view, so a resting one can be scrolled away
        // from. The new time also restarts the blinking in its lit phase.
        if (std::exchange(editor_.caret_moved, false)) {
            editor_.caret_moved_at = ui_.time();
            ui_.scroll_into_view(caret.moved(origin()).shrunk({0, -PADDING.y}));
        }
    }

    void paint(const Response& response) {
        const Rect area = response.rect;
        if (options_.framed) {
            const bool lit = response.focused || response.hovered;
            ui_.painter().box(area, {.rounding = WIDGET_ROUNDING,
                                     .fill = ui_.style().field_fill,
                                     .outline = lit ? ACCENT : ui_.style().widget_outline});
        }
        ui_.window().describe(name_, area.clipped_to(ui_.visible_rect()));
        // The clip edge lies 3 outside the text, which leaves room for a caret at its very edge.
        // The selection goes below the text and the caret above it.
        ui_.clipped(area.shrunk({PADDING.x / 2, 0}), [&] {
            if (response.focused || options_.always_show_selection) paint_selection();
            if (text_.empty()) {
                const TextStyle style{.size = options_.text.size, .color = HINT_COLOR};
                const Wrapping fitted{.width = text_width(), .max_rows = multiline() ? 0U : 1U};
                ui_.painter().text(origin(), ui_.window().lay_out(options_.hint, style, fitted));
            }
            ui_.painter().text(origin(), *layout_);
            if (response.focused && ui_.window().is_focused()) paint_caret();
        });
    }

    void paint_selection() {
        const std::size_t start = editor_.selection_start();
        const std::size_t end = editor_.selection_end();
        if (start == end) return;
        // The visible area in the layout's coordinates, so that rows out of sight are left out.
        const Rect visible = ui_.visible_rect().moved(Vec2{} - origin());
        for (const auto& row : layout_->rows_between(visible.min.y, visible.max.y)) {
            if (row.end <= start || row.begin >= end) continue;
            // `row.end` is above `start` here, so `row.end - 1` cannot wrap below 0.
            const bool with_line_end = end >= row.end && layout_->chars[row.end - 1].code == '\n';
            const float right =
                layout_->x_in_row(row, end) + (with_line_end ? SELECTED_LINE_END_WIDTH : 0);
            const Rect band{{layout_->x_in_row(row, start), row.top},
                            {right, row.top + row.height}};
            ui_.painter().fill_rect(band.moved(origin()), options_.selection);
        }
    }

    void paint_caret() {
        const double lit_for = ui_.time() - editor_.caret_moved_at;
        if (lit_for < BLINKING_ENDS_AFTER) {
            // Asked for in the dark phase too, or the caret would stay dark. At 0.6 seconds the
            // next switch is 0.53 - 0.07 = 0.46 away, and nothing is drawn, as 0.6 lies between
            // 0.53 and 1.06. The last such frame falls after 5 seconds and finds the caret lit.
            ui_.context().request_frame_within(BLINK_SECONDS - std::fmod(lit_for, BLINK_SECONDS));
            if (std::fmod(lit_for, 2 * BLINK_SECONDS) >= BLINK_SECONDS) return;
        }
        const std::size_t before = editor_.caret();
        // The colour of the character before the caret, or at the start that of the first section,
        // so `styles` must not be empty.
        const Color color =
            layout_->styles[before > 0 ? layout_->chars[before - 1].section : 0].color;
        Rect caret = layout_->caret(before);
        // Blanks at the end of a row hang beyond the wrap width; the caret stays in sight.
        if (multiline()) caret.min.x = caret.max.x = std::min(caret.min.x, text_width());
        caret = caret.moved(origin());
        ui_.painter().line(caret.min, caret.max, {color});
    }

    Ui& ui_;
    std::string_view name_;
    std::string& text_;
    const TextFieldOptions& options_;
    TextEditor& editor_;
    float width_;
    // Null until the first `lay_out`, and set anew by each later one.
    const TextLayout* layout_ = nullptr;
    bool submitted_ = false;
};

}  // namespace

Response text_field(Ui& ui, std::string_view name, std::string& text,
                    const TextFieldOptions& options) {
    return Field(ui, name, text, options).run();
}

TextEditor& text_editor(Ui& ui, std::string_view name) {
    // Keyed by the id that the focus uses, so another name gets another editor.
    return ui.window().memory().editors[ui.id(name)];
}

float width_to_take(Ui& ui, float width) {
    // Where the container flows down, a width of 280 is cut to a wrap width of 200; elsewhere it
    // stays 280. `UNLIMITED` with 40 left still gives 60.
    if (width != UNLIMITED) return ui.flows_down() ? std::min(width, ui.wrap_width()) : width;
    return std::max(ui.available().width(), NARROWEST_FILL);
}

}  // namespace kestil::gui
