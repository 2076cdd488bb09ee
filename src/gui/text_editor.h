// The state and the editing rules of one text field, apart from its drawing. The text itself stays
// with its owner. All places are character indices.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/input.h"
#include "gui/text_layout.h"

namespace kestil::gui {

// Where the latest change of the text took place, in characters.
struct TextChange {
    std::size_t at = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
    // Of an undo or a redo: the marks of the characters it put back (see `mark_last_change`).
    std::optional<std::string_view> marks;
};

class TextEditor {
public:
    static constexpr std::size_t MOST_UNDO_STEPS = 1000;
    // Of text and marks, in all the steps together. The oldest go first, but the newest stays.
    static constexpr std::size_t MOST_HISTORY_BYTES = 8 << 20;

    std::size_t caret() const { return caret_; }
    std::size_t selection_start() const { return std::min(anchor_, caret_); }
    std::size_t selection_end() const { return std::max(anchor_, caret_); }
    bool has_selection() const { return anchor_ != caret_; }
    std::string_view selected_text(std::string_view text) const;

    void select(std::size_t anchor, std::size_t caret);
    void move_caret(std::size_t place, bool extend) { select(extend ? anchor_ : place, place); }
    void select_word(const TextLayout& layout, std::size_t place);
    void select_line(const TextLayout& layout, std::size_t place);
    void limit_to(std::size_t char_count);

    // Acts on an arrow, Home, End or a page key; false for any other key.
    bool navigate(const TextLayout& layout, KeyPressed key, float page_height);

    // Each of these tells whether the text changed.
    bool replace_selection(std::string& text, std::string_view insertion);
    // As `replace_selection`, but a word typed in one go is undone in one step.
    bool type(std::string& text, std::string_view typed);
    bool erase(std::string& text, const TextLayout& layout, bool forwards, bool whole_word);
    bool undo(std::string& text);
    bool redo(std::string& text);
    const TextChange& last_change() const { return change_; }

    // For an owner that keeps something beside each character, such as its format, so that undo
    // and redo bring it back with the text: what it kept for the characters that the latest
    // change took out and put in.
    void mark_last_change(std::string_view removed, std::string_view inserted);
    // A change of the marks alone, of the characters from `start` to `end`, as a step of its own.
    void record_marks(std::string_view text, std::size_t start, std::size_t end,
                      std::string removed, std::string inserted);

    // Kept here for the widget.
    Rect area;
    float scroll_x = 0;
    double caret_moved_at = 0;
    bool caret_moved = false;  // since it was last scrolled into view
    bool dragging = false;

private:
    struct Edit {
        std::size_t offset;  // in bytes
        std::string removed;
        std::string inserted;
        std::string removed_marks;
        std::string inserted_marks;
    };

    void forget_history_if_changed(std::string_view text);
    void push(Edit edit);
    void keep_history_bounded();
    bool revert(std::string& text, std::vector<Edit>& from, std::vector<Edit>& to);

    std::size_t anchor_ = 0;
    std::size_t caret_ = 0;
    std::optional<float> column_x_;  // where Up and Down aim while they pass shorter rows
    bool typing_ = false;
    std::vector<Edit> undo_;
    std::vector<Edit> redo_;
    std::size_t text_hash_ = 0;  // of the text that the history leads to
    TextChange change_;
};

}  // namespace kestil::gui
