// The data folder, and the Store's way to and from it.
#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "core/store/store.h"
#include "platform/path.h"

namespace kestil {

// Documents\Kestil. Asked anew on every call, and not created.
Path data_dir();

// Where older versions kept their settings. That file is only ever read.
Path legacy_store_path();

// kestil.json in `folder`.
Path store_path(const Path& folder);

// Creates the folder if need be, and replaces kestil.json in one step.
Result<void> write_store(const Store& store, const Path& folder);
// The same for a Store already written as text.
Result<void> write_store_text(std::string_view text, const Path& folder);

struct LoadedStore {
    Store store;
    // False when the file could not be used: saving the defaults over it would destroy it.
    bool saving_enabled = true;
    // For the log, in order.
    std::vector<std::string> messages;
};

// A folder without kestil.json first gets a copy of `legacy_file`, if there is one.
LoadedStore load_store(const Path& folder, const Path& legacy_file);

}  // namespace kestil
