// The system's HTTP client, cut down to one GET. Redirects and codings are the caller's business.
#pragma once

#include <cstddef>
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

// A head larger than this fails the exchange with HEAD_TOO_LARGE. A server could otherwise send
// headers until the memory runs out.
inline constexpr std::size_t LARGEST_HEAD = 64 * 1024;
inline constexpr std::string_view HEAD_TOO_LARGE = "the server's headers were larger than allowed";

// An answer's head, of which the caller reads a few headers by name.
class HttpHead {
public:
    // The first header of that name, without the white space around it; empty when there is none.
    virtual std::string value(std::string_view name) const = 0;

protected:
    ~HttpHead() = default;
};

// Blocks. Uses no proxy, cookies or stored credentials, and verifies the server's certificate.
// `on_head` gets the status and the head, and `on_body` then each piece of the body. Either ends
// the exchange, which is no failure, by giving false.
Result<void> http_exchange(const HttpRequest& request,
                           FunctionRef<bool(int, const HttpHead&)> on_head,
                           FunctionRef<bool(std::string_view)> on_body);

}  // namespace kestil::platform
