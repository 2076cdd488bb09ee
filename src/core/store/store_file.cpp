/*
 * Finds the folder of kestil.json, reads the Store from there and writes it back. On loading,
 * adopt_legacy_store picks the file and may first copy older settings into place; read_store then
 * checks and parses it, and fix_notebook runs on what was read. All writing meets in
 * write_store_text, whether the text comes from a Store, from a legacy file or straight from a
 * caller.
 */
#include "core/store/store_file.h"

#include <fmt/core.h>

#include "base/text.h"
#include "core/notes/notes.h"
#include "core/store/store_json.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace kestil {
namespace {

// When the system cannot name the folder, the path falls back to Kestil under the working
// directory, so callers need no error case.
Path own_folder_in(platform::KnownFolder folder) {
    return platform::known_folder(folder).value_or(Path(".")) / "Kestil";
}

// Written like a save, so that a copy cut short is never taken for the settings.
Result<void> copy_legacy_store(const Path& legacy_file, const Path& folder) {
    const auto text = platform::read_file(legacy_file);
    if (!text) return Error{text.error()};
    return write_store_text(*text, folder);
}

// Gives the file to read the Store from.
Path adopt_legacy_store(const Path& folder, const Path& legacy_file,
                        std::vector<std::string>& messages) {
    Path file = store_path(folder);
    // A file that merely cannot be looked at just now must not be replaced by old settings.
    if (!platform::is_missing(file) || !platform::is_file(legacy_file)) return file;

    // A failed copy does not stop the load: the settings are read from the legacy file instead,
    // and as long as kestil.json stays missing, the next load tries the copy again.
    if (const auto copied = copy_legacy_store(legacy_file, folder); !copied) {
        messages.push_back(fmt::format("Could not copy settings to {}: {}. Using {} for now.",
                                       file.text(), copied.error(), legacy_file.text()));
        return legacy_file;
    }
    messages.push_back(fmt::format("Settings copied from {} to {} (the old file was left in place)",
                                   legacy_file.text(), file.text()));
    return file;
}

Result<Store> read_store(const Path& file) {
    const auto text = platform::read_file(file);
    // Only a missing file counts as a first start with defaults. Any other failed read stays an
    // error, which makes load_store turn saving off.
    if (!text) return platform::is_missing(file) ? Result<Store>(Store{}) : Error{text.error()};
    if (!is_utf8(*text)) return Error{"the file is not valid UTF-8"};
    return read_store_json(*text);
}

}  // namespace

Path data_dir() {
    return own_folder_in(platform::KnownFolder::Documents);
}

Path legacy_store_path() {
    return store_path(own_folder_in(platform::KnownFolder::RoamingAppData));
}

Path store_path(const Path& folder) {
    return folder / "kestil.json";
}

Result<void> write_store_text(std::string_view text, const Path& folder) {
    if (auto created = platform::create_folders(folder); !created) return created;
    const Path file = store_path(folder);
    // The temporary file is kestil.tmp, in the same folder as the file it replaces.
    return platform::write_file_whole(file, text, file.with_extension("tmp"));
}

Result<void> write_store(const Store& store, const Path& folder) {
    return write_store_text(write_store_json(store), folder);
}

LoadedStore load_store(const Path& folder, const Path& legacy_file) {
    LoadedStore loaded;
    // Adoption adds its messages before the read can fail, so a failed copy is logged ahead of the
    // read error that may follow it.
    if (auto store = read_store(adopt_legacy_store(folder, legacy_file, loaded.messages))) {
        loaded.store = std::move(*store);
        fix_notebook(loaded.store);
    } else {
        loaded.saving_enabled = false;
        loaded.messages.push_back(fmt::format(
            "LoadConfig File I/O Error: {}. Changes will not be saved.", store.error()));
    }
    return loaded;
}

}  // namespace kestil
