#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kestil {

// Downloads a body of at most `limit` bytes, following redirects and undoing gzip. It blocks for up
// to 25 seconds, so it is for workers. An error's text is a sentence for the user.
Result<std::string> http_get(std::string_view address, std::size_t limit);
Result<std::string> http_get_within(std::string_view address, std::size_t limit, double seconds);

// `http_get`, or what stands in for it.
using Download = std::function<Result<std::string>(std::string_view address, std::size_t limit)>;

}  // namespace kestil
