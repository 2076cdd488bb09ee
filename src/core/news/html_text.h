// What the news reader takes from HTML. Nothing here fails, and all of it takes linear time.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestil {

// One line of plain text, without tags, scripts and styles.
std::string html_to_text(std::string_view html);

// Knows the numeric references, those of XML and &nbsp;. Others stay as written.
std::string decode_html_entities(std::string_view text);

// The quoted src of the first img tag that has one.
std::optional<std::string> first_img_src(std::string_view html);

}  // namespace kestil
