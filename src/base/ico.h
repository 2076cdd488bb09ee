// The Windows icon format, for picture.cpp.
#pragma once

#include <string_view>

#include "base/picture.h"
#include "base/result.h"

namespace kestil {

bool is_ico(std::string_view bytes);

// The bytes of the largest picture, of equal ones the one with the most colours: a PNG file, or
// else a bitmap for decode_ico_bitmap.
Result<std::string_view> best_ico_entry(std::string_view bytes);

Result<RgbaPicture> decode_ico_bitmap(std::string_view bytes);

}  // namespace kestil
