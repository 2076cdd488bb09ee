// The notebook's model. Positions count characters, never bytes.
#pragma once

#include <string>

#include "core/store/store.h"

namespace kestil {

// Every character gets the default format.
Note new_note(std::string title, std::string text);

// Restores what the editor relies on: at least one note, one format for each character, and a
// selected note that exists. The single note of an older file becomes the first.
void fix_notebook(Store& store);

}  // namespace kestil
