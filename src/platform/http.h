// The system's HTTP client, cut down to one GET. Redirects and codings are the caller's business.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/function_ref.h"
#include "base/result.h"

namespace kestil::platform {

struct HttpRequest {
    std::string address;               // http or https, escaped, without a fragment.
    std::vector<std::string> headers;  // Each as "Name: value".
    int connect_millis = 0;
    int total_millis = 0;  // Up to the body's last byte.
};

// Blocks. Uses no proxy, cookies or stored credentials, and verifies the server's certificate.
// `on_head` gets the status and the header lines, and `on_body` then each piece of the body.
// Either ends the exchange, which is no failure, by giving false.
Result<void> http_exchange(const HttpRequest& request,
                           FunctionRef<bool(int, std::string_view)> on_head,
                           FunctionRef<bool(std::string_view)> on_body);

}  // namespace kestil::platform
