#include "core/notes/notes.h"

#include <algorithm>
#include <utility>

#include "base/text.h"

namespace kestil {

Note new_note(std::string title, std::string text) {
    std::vector<NoteCharFormat> attrs(count_chars(text));
    return {std::move(title), std::move(text), std::move(attrs)};
}

void fix_notebook(Store& store) {
    if (!store.notes.empty() || store.notebook.empty()) {
        store.notebook.insert(store.notebook.begin(),
                              new_note("Note 1", std::exchange(store.notes, {})));
    }
    for (Note& note : store.notebook) note.attrs.resize(count_chars(note.text));
    store.note_sel = std::min<std::uint64_t>(store.note_sel, store.notebook.size() - 1);
}

}  // namespace kestil
