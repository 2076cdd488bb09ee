/*
 * Makes the bytes valid UTF-8 first, then checks that the HTML helpers keep it valid and the text
 * on one line.
 */
#include "base/text.h"
#include "core/news/html_text.h"
#include "fuzz.h"

void fuzz(std::string_view bytes) {
    using namespace kestil;
    const std::string html = utf8_lossy(bytes);
    const std::string text = html_to_text(html);
    require(is_utf8(text) && text.find('\n') == std::string::npos);
    require(is_utf8(decode_html_entities(html)));
    require(is_utf8(first_img_src(html).value_or("")));
}
