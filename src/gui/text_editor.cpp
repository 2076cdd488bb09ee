/*
 * Applies caret moves, selections and edits to a text that the caller passes in, and keeps the
 * steps that undo and redo replay. Caret moves end in `select`, which also ends a run of typing
 * and forgets the column that Up and Down aim for. Edits go through `replace_selection`, and
 * `revert` plays its steps back in either direction. Steps hold byte offsets, so they fit only the
 * exact text they lead to, which a hash checks.
 */
#include "gui/text_editor.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "base/text.h"

namespace kestil::gui {
namespace {

enum class CharClass { blank, line_end, word, sign };

CharClass class_at(const TextLayout& layout, std::size_t index) {
    const char32_t c = layout.chars[index].code;
    if (c == '\n') return CharClass::line_end;
    if (is_white_space(c)) return CharClass::blank;
    return is_alphanumeric(c) || c == '_' ? CharClass::word : CharClass::sign;
}

std::size_t skip_forwards(const TextLayout& layout, std::size_t place, CharClass kind) {
    while (place < layout.chars.size() && class_at(layout, place) == kind) ++place;
    return place;
}

std::size_t skip_backwards(const TextLayout& layout, std::size_t place, CharClass kind) {
    while (place > 0 && class_at(layout, place - 1) == kind) --place;
    return place;
}

// One character, or as Windows moves by words: to the start of the next or the previous one.
std::size_t step(const TextLayout& layout, std::size_t place, bool forwards, bool whole_word) {
    // By words, "ab  cd" goes from 0 over the word to 2 and over the blanks to 4. A line feed is
    // no blank, so in "ab \ncd" the move stops at 3.
    if (forwards) {
        if (place >= layout.chars.size()) return layout.chars.size();
        const CharClass kind = class_at(layout, place);
        if (!whole_word || kind == CharClass::line_end) return place + 1;
        return skip_forwards(layout, skip_forwards(layout, place, kind), CharClass::blank);
    }
    if (place == 0) return 0;
    if (!whole_word || class_at(layout, place - 1) == CharClass::line_end) return place - 1;
    // The same way back: in "ab  cd" place 4 goes to 2 and then to 0. Blanks that begin a line end
    // the move at its start.
    place = skip_backwards(layout, place, CharClass::blank);
    if (place == 0 || class_at(layout, place - 1) == CharClass::line_end) return place;
    return skip_backwards(layout, place, class_at(layout, place - 1));
}

}  // namespace

std::string_view TextEditor::selected_text(std::string_view text) const {
    text.remove_prefix(char_offset(text, selection_start()));
    return first_chars(text, selection_end() - selection_start());
}

void TextEditor::select(std::size_t anchor, std::size_t caret) {
    anchor_ = anchor;
    caret_ = caret;
    // `navigate` sets the column again after this, and `type` reads `typing_` before it, so both
    // outlast their own caret moves.
    column_x_.reset();
    typing_ = false;
    caret_moved = true;
}

void TextEditor::select_word(const TextLayout& layout, std::size_t place) {
    // Behind a line's last character the run before it is taken: in "ab cd" place 5 selects 3 to
    // 5. An empty line leaves the selection alone.
    const bool at_line_end =
        place >= layout.chars.size() || class_at(layout, place) == CharClass::line_end;
    if (at_line_end && place == 0) return;
    const CharClass kind = class_at(layout, at_line_end ? place - 1 : place);
    if (kind == CharClass::line_end) return;
    select(skip_backwards(layout, place, kind), skip_forwards(layout, place, kind));
}

// A line runs between line feeds, whatever rows it wraps into, and its line feed stays unselected.
void TextEditor::select_line(const TextLayout& layout, std::size_t place) {
    std::size_t start = place;
    while (start > 0 && layout.chars[start - 1].code != '\n') --start;
    while (place < layout.chars.size() && layout.chars[place].code != '\n') ++place;
    select(start, place);
}

void TextEditor::limit_to(std::size_t char_count) {
    if (caret_ > char_count) typing_ = false;
    anchor_ = std::min(anchor_, char_count);
    caret_ = std::min(caret_, char_count);
}

bool TextEditor::navigate(const TextLayout& layout, KeyPressed key, float page_height) {
    const bool extend = key.modifiers.shift;
    const bool ctrl = key.modifiers.ctrl;
    const Rect at = layout.caret(caret_);
    const auto move_to_height = [&](float y) {
        // The column is written back last because `move_caret` clears it. The caret thus returns
        // to x 200 after passing a row only 50 wide.
        const float x = column_x_.value_or(at.min.x);
        move_caret(layout.caret_nearest({x, y}), extend);
        column_x_ = x;
    };
    const auto move_sideways = [&](bool forwards) {
        const std::size_t edge = forwards ? selection_end() : selection_start();
        // With 2 to 5 selected, a plain Left goes to 2 and not one step from the caret.
        const bool collapse = has_selection() && !extend && !ctrl;
        move_caret(collapse ? edge : step(layout, caret_, forwards, ctrl), extend);
    };
    switch (key.key) {
        case Key::left: move_sideways(false); break;
        case Key::right: move_sideways(true); break;
        case Key::up: move_to_height(at.min.y - 1); break;
        case Key::down: move_to_height(at.max.y + 1); break;
        case Key::page_up: move_to_height(at.center().y - page_height); break;
        case Key::page_down: move_to_height(at.center().y + page_height); break;
        case Key::home: move_caret(ctrl ? 0 : layout.row_of(caret_).begin, extend); break;
        case Key::end:
            move_caret(ctrl ? layout.chars.size() : layout.row_end(layout.row_of(caret_)), extend);
            break;
        default: return false;
    }
    return true;
}

// The owner may have changed the text behind our back, and then the recorded offsets are wrong.
void TextEditor::forget_history_if_changed(std::string_view text) {
    if (std::hash<std::string_view>{}(text) == text_hash_) return;
    undo_.clear();
    redo_.clear();
}

bool TextEditor::replace_selection(std::string& text, std::string_view insertion) {
    const std::string_view selected = selected_text(text);
    if (selected.empty() && insertion.empty()) return false;
    forget_history_if_changed(text);

    const auto offset = static_cast<std::size_t>(selected.data() - text.data());
    change_ = {count_chars(std::string_view(text).substr(0, offset)), count_chars(selected),
               count_chars(insertion)};
    push({offset, std::string(selected), std::string(insertion)});
    // The step's own copy is inserted, so `insertion` may point into `text`. `push` never drops
    // the newest step, so `back` is this one.
    text.replace(offset, selected.size(), undo_.back().inserted);
    text_hash_ = std::hash<std::string_view>{}(text);
    move_caret(change_.at + change_.inserted, false);
    return true;
}

bool TextEditor::type(std::string& text, std::string_view typed) {
    const bool goes_on = typing_;
    if (!replace_selection(text, typed)) return false;
    // Typing "cat " leaves one step: each letter's step is popped and its text joins the one
    // before. The blank ends the run, so the next word starts anew. A lone step has nothing
    // earlier to join.
    if (goes_on && undo_.size() > 1) {
        undo_.pop_back();
        undo_.back().inserted += typed;
    }
    typing_ = !typed.ends_with(' ');
    return true;
}

bool TextEditor::erase(std::string& text, const TextLayout& layout, bool forwards,
                       bool whole_word) {
    // The piece to delete is selected first. Where `step` cannot move, the selection stays empty
    // and nothing changes.
    if (!has_selection()) move_caret(step(layout, caret_, forwards, whole_word), true);
    return replace_selection(text, "");
}

bool TextEditor::revert(std::string& text, std::vector<Edit>& from, std::vector<Edit>& to) {
    forget_history_if_changed(text);
    if (from.empty()) return false;
    Edit edit = std::move(from.back());
    from.pop_back();
    // For {1, "b", "xy"}, undo puts "b" over the 2 bytes at 1. The swap below makes that {1, "xy",
    // "b"}, which this same line then redoes.
    text.replace(edit.offset, edit.inserted.size(), edit.removed);
    text_hash_ = std::hash<std::string_view>{}(text);
    change_ = {count_chars(std::string_view(text).substr(0, edit.offset)),
               count_chars(edit.inserted), count_chars(edit.removed)};
    move_caret(change_.at + change_.inserted, false);
    std::swap(edit.removed, edit.inserted);
    std::swap(edit.removed_marks, edit.inserted_marks);
    to.push_back(std::move(edit));
    // Taken after the push, as moving a step can move its characters. The view lasts until the
    // history changes.
    change_.marks = to.back().inserted_marks;
    return true;
}

bool TextEditor::undo(std::string& text) {
    return revert(text, undo_, redo_);
}

bool TextEditor::redo(std::string& text) {
    return revert(text, redo_, undo_);
}

// Typing merges into the step before it, and its marks follow on from that step's.
void TextEditor::mark_last_change(std::string_view removed, std::string_view inserted) {
    // This must directly follow the edit it belongs to: after an undo, the newest step here is an
    // earlier one.
    if (undo_.empty()) return;
    undo_.back().removed_marks += removed;
    undo_.back().inserted_marks += inserted;
    keep_history_bounded();
}

void TextEditor::record_marks(std::string_view text, std::size_t start, std::size_t end,
                              std::string removed, std::string inserted) {
    forget_history_if_changed(text);
    text_hash_ = std::hash<std::string_view>{}(text);
    const std::size_t offset = char_offset(text, start);
    // The same characters count as removed and inserted, so undo leaves the text alike and hands
    // back the old marks.
    const std::string chars(first_chars(text.substr(offset), end - start));
    push({offset, chars, chars, std::move(removed), std::move(inserted)});
    // Otherwise the next typed letter would merge into this step.
    typing_ = false;
}

void TextEditor::push(Edit edit) {
    undo_.push_back(std::move(edit));
    // Undone steps hold offsets into a text that this edit leaves behind.
    redo_.clear();
    keep_history_bounded();
}

void TextEditor::keep_history_bounded() {
    const auto bytes = [](const Edit& edit) {
        return edit.removed.size() + edit.inserted.size() + edit.removed_marks.size() +
               edit.inserted_marks.size();
    };
    std::size_t total = 0;
    // Redo steps count towards the bytes, but only undo steps are dropped.
    for (const Edit& edit : undo_) total += bytes(edit);
    for (const Edit& edit : redo_) total += bytes(edit);
    std::size_t oldest = 0;
    while (undo_.size() - oldest > 1 &&
           (undo_.size() - oldest > MOST_UNDO_STEPS || total > MOST_HISTORY_BYTES)) {
        total -= bytes(undo_[oldest++]);
    }
    undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(oldest));
}

}  // namespace kestil::gui
