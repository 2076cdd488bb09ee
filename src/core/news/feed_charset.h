#pragma once

#include <string>
#include <string_view>

namespace kestil {

// A feed document as UTF-8, going by its byte-order mark or else its XML declaration.
std::string feed_to_utf8(std::string_view bytes);

}  // namespace kestil
