#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestil::platform {

// ISO 8859-N is this plus N.
inline constexpr int ISO_8859_CODE_PAGES = 28590;
inline constexpr int KOI8_R_CODE_PAGE = 20866;
inline constexpr int KOI8_U_CODE_PAGE = 21866;
inline constexpr int EUC_JP_CODE_PAGE = 20932;
inline constexpr int GB18030_CODE_PAGE = 54936;

// Text in the code page that Windows gives this number, as UTF-8. Bytes that mean nothing there
// become a stand-in character. None when the system lacks the code page.
std::optional<std::string> decode_code_page(std::string_view bytes, int code_page);

}  // namespace kestil::platform
