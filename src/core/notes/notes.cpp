#include "core/notes/notes.h"

#include <algorithm>
#include <span>
#include <utility>

#include "base/text.h"

namespace kestil {
namespace {

constexpr std::string_view EM_DASH = "\u2014";
constexpr float BAR_MARGIN = 40;
constexpr float FEWEST_DASHES = 8;
constexpr float MOST_DASHES = 200;

template <typename Formats>
auto selected_formats(Formats& attrs, NoteSelection selection) {
    const std::size_t end = std::min(selection.end, attrs.size());
    const std::size_t start = std::min(selection.start, end);
    return std::span(attrs).subspan(start, end - start);
}

std::uint8_t shared_style(std::span<const NoteCharFormat> formats) {
    std::uint8_t style = 0xFF;
    for (const NoteCharFormat format : formats) style &= format.style;
    return style;
}

void change_formats(std::span<NoteCharFormat> formats, NoteFormatOp op) {
    const bool all_have_it = (shared_style(formats) & op.value) != 0;
    for (NoteCharFormat& format : formats) {
        switch (op.kind) {
            case NoteFormatOp::ToggleStyle:
                format.style = all_have_it ? format.style & ~op.value : format.style | op.value;
                break;
            case NoteFormatOp::SetColor: format.color = op.value; break;
            case NoteFormatOp::SetSize: format.size = op.value; break;
            case NoteFormatOp::ClearFormat: format = {}; break;
        }
    }
}

}  // namespace

Note new_note(std::string title, std::string text) {
    std::vector<NoteCharFormat> attrs(count_chars(text));
    return {std::move(title), std::move(text), std::move(attrs)};
}

void fix_notebook(Store& store) {
    if (!store.notes.empty() || store.notebook.empty()) {
        store.notebook.insert(store.notebook.begin(),
                              new_note("Note 1", std::exchange(store.notes, {})));
    }
    for (Note& note : store.notebook) {
        note.attrs.resize(count_chars(note.text));
        note.attrs.shrink_to_fit();  // What was cut must not stay taken.
    }
    store.note_sel = std::min<std::uint64_t>(store.note_sel, store.notebook.size() - 1);
}

std::string new_note_title(const std::vector<Note>& notebook) {
    for (std::size_t number = notebook.size() + 1;; ++number) {
        std::string title = "Note " + std::to_string(number);
        const auto has_it = [&](const Note& note) { return note.title == title; };
        if (std::none_of(notebook.begin(), notebook.end(), has_it)) return title;
    }
}

std::vector<NoteCharFormat> replace_note_formats(std::vector<NoteCharFormat>& attrs, NoteEdit edit,
                                                 std::vector<NoteCharFormat> formats) {
    const auto gone = selected_formats(attrs, {edit.at, edit.at + edit.removed});
    std::vector<NoteCharFormat> removed(gone.begin(), gone.end());
    formats.resize(edit.inserted);
    const auto place = attrs.begin() + (gone.data() - attrs.data());
    attrs.insert(attrs.erase(place, place + std::ssize(gone)), formats.begin(), formats.end());
    return removed;
}

std::vector<NoteCharFormat> carry_note_formats(std::vector<NoteCharFormat>& attrs, NoteEdit edit,
                                               std::optional<NoteCharFormat> style) {
    const std::size_t at = std::min(edit.at, attrs.size());
    const NoteCharFormat neighbour = attrs.empty() ? NoteCharFormat{} : attrs[at > 0 ? at - 1 : 0];
    return replace_note_formats(attrs, edit, std::vector(edit.inserted, style.value_or(neighbour)));
}

std::string note_format_bytes(std::span<const NoteCharFormat> formats) {
    std::string bytes;
    bytes.reserve(3 * formats.size());
    for (const auto [style, color, size] : formats) {
        for (const std::uint8_t byte : {style, color, size}) bytes += static_cast<char>(byte);
    }
    return bytes;
}

std::vector<NoteCharFormat> note_formats_from_bytes(std::string_view bytes) {
    std::vector<NoteCharFormat> formats;
    formats.reserve(bytes.size() / 3);
    for (std::size_t i = 0; i + 3 <= bytes.size(); i += 3) {
        const auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes[i + at]); };
        formats.push_back({byte(0), byte(1), byte(2)});
    }
    return formats;
}

NoteSelection selection_inside(const Note& note, NoteSelection selection) {
    const auto inside = selected_formats(note.attrs, selection);
    const auto start = static_cast<std::size_t>(inside.data() - note.attrs.data());
    return {start, start + inside.size()};
}

bool apply_note_format(Note& note, NoteCursor& cursor, NoteFormatOp op) {
    if (const auto selected = selected_formats(note.attrs, cursor.note_selection);
        !selected.empty()) {
        change_formats(selected, op);
        return true;
    }
    const std::size_t at = std::min(cursor.note_selection.start, note.attrs.size());
    NoteCharFormat style =
        cursor.typing_style.value_or(at > 0 ? note.attrs[at - 1] : NoteCharFormat{});
    change_formats({&style, 1}, op);
    cursor.typing_style = style;
    return false;
}

NoteCharFormat current_note_format(const Note& note, const NoteCursor& cursor) {
    if (const auto selected = selected_formats(note.attrs, cursor.note_selection);
        !selected.empty()) {
        return {shared_style(selected), selected.front().color, selected.front().size};
    }
    if (cursor.typing_style) return *cursor.typing_style;
    if (note.attrs.empty()) return {};
    return note
        .attrs[std::clamp<std::size_t>(cursor.note_selection.start, 1, note.attrs.size()) - 1];
}

std::string note_bar_text(std::string_view text, std::size_t at, float width, float dash_width) {
    const std::string_view before = first_chars(text, at);
    std::string bar = before.empty() || before.ends_with('\n') ? "" : "\n";
    const float fitting = (width - BAR_MARGIN) / std::max(dash_width, 1.F);
    const float dashes = fitting > FEWEST_DASHES ? std::min(fitting, MOST_DASHES) : FEWEST_DASHES;
    for (int i = 0; i < static_cast<int>(dashes); ++i) bar += EM_DASH;
    return bar + '\n';
}

}  // namespace kestil
