#include "platform/http.h"

#include <memory>

#include <curl/curl.h>
#include <curl/header.h>

#include "base/text.h"

namespace kestil::platform {
namespace {

// The library keeps the headers itself, and they are asked of it by name.
class CurlHead final : public HttpHead {
public:
    explicit CurlHead(CURL* curl) : curl_(curl) {}

    std::string value(std::string_view name) const override {
        curl_header* header = nullptr;
        const std::string wanted(name);
        if (curl_easy_header(curl_, wanted.c_str(), 0, CURLH_HEADER, -1, &header) != CURLHE_OK)
            return {};
        return std::string(trim(header->value));
    }

private:
    CURL* curl_;
};

struct Exchange {
    CURL* curl;
    FunctionRef<bool(int, const HttpHead&)>& on_head;
    FunctionRef<bool(std::string_view)>& on_body;
    // Over every head of the exchange, so that endless announcements are refused too.
    std::size_t head_bytes = 0;
    bool head_too_large = false;
    bool in_body = false;
    bool stopped = false;
};

std::size_t take_header_line(char* data, std::size_t, std::size_t size, void* context) {
    auto& exchange = *static_cast<Exchange*>(context);
    if (exchange.in_body) return size;
    exchange.head_bytes += size;
    if (exchange.head_bytes > LARGEST_HEAD) {
        exchange.head_too_large = true;
        return 0;
    }
    if (!trim({data, size}).empty()) return size;

    long status = 0;
    curl_easy_getinfo(exchange.curl, CURLINFO_RESPONSE_CODE, &status);
    // A status below 200 only announces the real head.
    exchange.in_body = status >= 200;
    exchange.stopped =
        exchange.in_body && !exchange.on_head(static_cast<int>(status), CurlHead(exchange.curl));
    return exchange.stopped ? 0 : size;
}

std::size_t take_body_piece(char* data, std::size_t, std::size_t size, void* context) {
    auto& exchange = *static_cast<Exchange*>(context);
    exchange.stopped = !exchange.on_body({data, size});
    return exchange.stopped ? 0 : size;
}

}  // namespace

Result<void> http_exchange(const HttpRequest& request,
                           FunctionRef<bool(int, const HttpHead&)> on_head,
                           FunctionRef<bool(std::string_view)> on_body) {
    static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
    const std::unique_ptr<CURL, void (*)(CURL*)> owner(
        started == CURLE_OK ? curl_easy_init() : nullptr, curl_easy_cleanup);
    CURL* curl = owner.get();
    if (!curl) return Error{curl_easy_strerror(CURLE_FAILED_INIT)};

    curl_slist* list = nullptr;
    for (const std::string& header : request.headers)
        list = curl_slist_append(list, header.c_str());
    const std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(list, curl_slist_free_all);

    Exchange exchange{curl, on_head, on_body};
    curl_easy_setopt(curl, CURLOPT_URL, request.address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long{request.connect_millis});
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long{request.total_millis});
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, take_header_line);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take_body_piece);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);

    const CURLcode outcome = curl_easy_perform(curl);
    // The library refuses a single header line beyond its own bound as if it were out of memory.
    if (exchange.head_too_large || (outcome == CURLE_OUT_OF_MEMORY && !exchange.in_body))
        return Error{std::string(HEAD_TOO_LARGE)};
    if (exchange.stopped || (outcome == CURLE_OK && exchange.in_body)) return {};
    return Error{curl_easy_strerror(outcome == CURLE_OK ? CURLE_WEIRD_SERVER_REPLY : outcome)};
}

}  // namespace kestil::platform
