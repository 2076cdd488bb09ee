/*
 * Decodes bytes of a given code page to UTF-8 by way of UTF-16.
 */
#include "platform/code_page.h"

#include "platform/windows/win32.h"

namespace kestil::platform {

std::optional<std::string> decode_code_page(std::string_view bytes, int code_page) {
    std::wstring utf16(bytes.size(), L'\0');
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(static_cast<UINT>(code_page), 0, bytes.data(), size,
                                           utf16.data(), size);
    // The call also returns 0 for empty input, which is no failure here and gives empty text.
    if (length == 0 && size > 0) return std::nullopt;
    return to_utf8({utf16.data(), static_cast<std::size_t>(length)});
}

}  // namespace kestil::platform
