/*
 * Declares the conversion of an icon handle to RGBA pixels; the caller keeps the icon.
 */
#pragma once

#include "base/picture.h"
#include "platform/windows/win32.h"

namespace kestil::platform {

Result<RgbaPicture> icon_pixels(HICON icon);

}  // namespace kestil::platform
