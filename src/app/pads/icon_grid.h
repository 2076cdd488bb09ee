#pragma once

#include "app/app.h"

namespace kestil {

// The icons of a pad, above its name strip.
void pad_content_area(App& app, Ui& ui, std::size_t pad_index);

}  // namespace kestil
