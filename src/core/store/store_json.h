// The text of kestil.json.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "core/store/store.h"

namespace kestil {

// Whatever the Store holds, read_store_json accepts the result.
std::string write_store_json(const Store& store);

// Unknown keys are ignored and absent ones keep their defaults; any other fault fails the whole
// text. Each note gets one format for each character of its text; the rest of fix_notebook is the
// caller's to run.
Result<Store> read_store_json(std::string_view text);

}  // namespace kestil
