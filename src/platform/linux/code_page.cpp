#include "platform/code_page.h"

#include <iconv.h>

#include <array>
#include <cerrno>

#include <fmt/core.h>

#include "base/text.h"

namespace kestil::platform {
namespace {

std::string iconv_name(int code_page) {
    switch (code_page) {
        case KOI8_R_CODE_PAGE: return "KOI8-R";
        case KOI8_U_CODE_PAGE: return "KOI8-U";
        case EUC_JP_CODE_PAGE: return "EUC-JP";
        case GB18030_CODE_PAGE: return "GB18030";
        default: break;
    }
    if (code_page > ISO_8859_CODE_PAGES)
        return fmt::format("ISO-8859-{}", code_page - ISO_8859_CODE_PAGES);
    return fmt::format("CP{}", code_page);
}

}  // namespace

std::optional<std::string> decode_code_page(std::string_view bytes, int code_page) {
    iconv_t converter = iconv_open("UTF-8", iconv_name(code_page).c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

    std::string text;
    char* in = const_cast<char*>(bytes.data());
    std::array<char, 4096> buffer;
    for (std::size_t left = bytes.size(); left > 0;) {
        char* out = buffer.data();
        std::size_t room = buffer.size();
        const bool stuck =
            iconv(converter, &in, &left, &out, &room) == std::size_t(-1) && errno != E2BIG;
        text.append(buffer.data(), out);
        if (stuck && left > 0) {
            append_char(text, REPLACEMENT_CHARACTER);
            ++in;
            --left;
        }
    }
    iconv_close(converter);
    return text;
}

}  // namespace kestil::platform
