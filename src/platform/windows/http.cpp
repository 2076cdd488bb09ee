// WinHTTP's own time-outs start anew with every byte that arrives. It is therefore driven
// asynchronously, and each step is waited for only as long as the whole request has left.
#include "platform/http.h"

#include "platform/windows/win32.h"

#include <winhttp.h>

#include <algorithm>
#include <array>
#include <memory>

#include "base/text.h"
#include "platform/clock.h"

namespace kestil::platform {
namespace {

struct CloseInternet {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
};
using Internet = std::unique_ptr<void, CloseInternet>;

// Belongs to the request's handle, since a step that was given up on may still write to it.
struct Progress {
    OwnedHandle step_done{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    DWORD error = ERROR_SUCCESS;
    DWORD bytes_ready = 0;
    DWORD bytes_read = 0;
    std::array<char, 64 * 1024> buffer;
};

// The system's message table lacks WinHTTP's codes.
Error http_error(DWORD code) {
    switch (code) {
        case ERROR_WINHTTP_TIMEOUT: return {"the server took too long"};
        case ERROR_WINHTTP_INVALID_URL:
        case ERROR_WINHTTP_UNRECOGNIZED_SCHEME: return {"the address is not valid"};
        case ERROR_WINHTTP_NAME_NOT_RESOLVED: return {"the server's name could not be found"};
        case ERROR_WINHTTP_CANNOT_CONNECT: return {"the server could not be reached"};
        case ERROR_WINHTTP_CONNECTION_ERROR: return {"the connection was lost"};
        case ERROR_WINHTTP_HEADER_SIZE_OVERFLOW: return {std::string(HEAD_TOO_LARGE)};
        case ERROR_WINHTTP_INVALID_SERVER_RESPONSE: return {"the server's answer is not valid"};
        case ERROR_WINHTTP_SECURE_CERT_CN_INVALID:
        case ERROR_WINHTTP_SECURE_CERT_DATE_INVALID:
        case ERROR_WINHTTP_SECURE_CHANNEL_ERROR:
        case ERROR_WINHTTP_SECURE_FAILURE:
        case ERROR_WINHTTP_SECURE_INVALID_CA:
        case ERROR_WINHTTP_SECURE_INVALID_CERT:
            return {"the server's certificate or encryption cannot be trusted"};
        default: return system_error(code);
    }
}

void CALLBACK on_status(HINTERNET, DWORD_PTR context, DWORD status, void* details, DWORD length) {
    auto* progress = reinterpret_cast<Progress*>(context);
    switch (status) {
        case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING: delete progress; return;
        case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
            progress->error = static_cast<WINHTTP_ASYNC_RESULT*>(details)->dwError;
            break;
        case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
            progress->bytes_ready = *static_cast<DWORD*>(details);
            break;
        case WINHTTP_CALLBACK_STATUS_READ_COMPLETE: progress->bytes_read = length; break;
        case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
        case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE: break;
        default: return;
    }
    SetEvent(progress->step_done.get());
}

// The library keeps the head whole, and reads to its end a body that it skips.
constexpr DWORD LARGEST_SKIPPED_BODY = 64 * 1024;

bool limit_what_is_kept(HINTERNET request) {
    DWORD head = LARGEST_HEAD;
    DWORD skipped = LARGEST_SKIPPED_BODY;
    return WinHttpSetOption(request, WINHTTP_OPTION_MAX_RESPONSE_HEADER_SIZE, &head, sizeof head) &&
           WinHttpSetOption(request, WINHTTP_OPTION_MAX_RESPONSE_DRAIN_SIZE, &skipped,
                            sizeof skipped);
}

class Exchange {
public:
    Result<void> open(const HttpRequest& request) {
        deadline_ = steady_seconds() + request.total_millis / 1000.0;
        const std::wstring address = to_c_text(request.address);
        URL_COMPONENTS parts{};
        parts.dwStructSize = sizeof parts;
        parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = ~DWORD{0};
        if (!WinHttpCrackUrl(address.c_str(), 0, 0, &parts)) return failure();
        const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
        const std::wstring target = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength)
                                        .append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
        const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

        session_.reset(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr,
                                   WINHTTP_FLAG_ASYNC));
        if (!session_) return failure();
        WinHttpSetTimeouts(session_.get(), request.connect_millis, request.connect_millis,
                           request.total_millis, request.total_millis);
        connection_.reset(WinHttpConnect(session_.get(), host.c_str(), parts.nPort, 0));
        if (!connection_) return failure();
        request_.reset(
            WinHttpOpenRequest(connection_.get(), L"GET", target.c_str(), nullptr, nullptr, nullptr,
                               WINHTTP_FLAG_ESCAPE_DISABLE | WINHTTP_FLAG_ESCAPE_DISABLE_QUERY |
                                   (secure ? WINHTTP_FLAG_SECURE : 0)));
        if (!request_) return failure();
        if (!limit_what_is_kept(request_.get())) return failure();
        // Else a server that merely offers to look at a client certificate fails the request.
        if (secure)
            WinHttpSetOption(request_.get(), WINHTTP_OPTION_CLIENT_CERT_CONTEXT, nullptr, 0);
        return configure(request.headers) ? Result<void>() : failure();
    }

    Result<void> send() {
        const auto context = reinterpret_cast<DWORD_PTR>(progress_);
        auto sent = finish(WinHttpSendRequest(request_.get(), nullptr, 0, nullptr, 0, 0, context));
        return sent ? finish(WinHttpReceiveResponse(request_.get(), nullptr)) : sent;
    }

    int status() const {
        DWORD code = 0;
        DWORD size = sizeof code;
        query(WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr, &code, size);
        return static_cast<int>(code);
    }

    std::string header(std::string_view name) const {
        const std::wstring wanted = to_c_text(name);
        DWORD size = 0;
        query(WINHTTP_QUERY_CUSTOM, wanted.c_str(), nullptr, size);
        if (size == 0) return {};
        std::wstring value(size / sizeof(wchar_t), L'\0');
        if (!query(WINHTTP_QUERY_CUSTOM, wanted.c_str(), value.data(), size)) return {};
        return std::string(trim(to_utf8(value.c_str())));
    }

    // Empty at the end of the body. It asks for no more than has arrived: a larger read may block
    // inside the call, out of the deadline's reach.
    Result<std::string_view> read() {
        const auto waited = finish(WinHttpQueryDataAvailable(request_.get(), nullptr));
        if (!waited) return Error{waited.error()};
        auto& buffer = progress_->buffer;
        const DWORD size = std::min<DWORD>(progress_->bytes_ready, buffer.size());
        if (size == 0) return std::string_view();
        const auto done = finish(WinHttpReadData(request_.get(), buffer.data(), size, nullptr));
        if (!done) return Error{done.error()};
        return std::string_view(buffer.data(), progress_->bytes_read);
    }

private:
    static Error failure() { return http_error(GetLastError()); }

    bool configure(const std::vector<std::string>& headers) {
        DWORD unwanted = WINHTTP_DISABLE_REDIRECTS | WINHTTP_DISABLE_COOKIES |
                         WINHTTP_DISABLE_AUTHENTICATION | WINHTTP_DISABLE_KEEP_ALIVE;
        HINTERNET request = request_.get();
        const auto add = [&](const std::string& header) {
            return WinHttpAddRequestHeaders(request, to_c_text(header).c_str(), ~DWORD{0},
                                            WINHTTP_ADDREQ_FLAG_ADD);
        };
        auto progress = std::make_unique<Progress>();
        Progress* context = progress.get();
        const bool ready =
            progress->step_done && std::ranges::all_of(headers, add) &&
            WinHttpSetOption(request, WINHTTP_OPTION_DISABLE_FEATURE, &unwanted, sizeof unwanted) &&
            WinHttpSetOption(request, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof(DWORD_PTR)) &&
            WinHttpSetStatusCallback(request, on_status, WINHTTP_CALLBACK_FLAG_ALL_NOTIFICATIONS,
                                     0) != WINHTTP_INVALID_STATUS_CALLBACK;
        if (ready) progress_ = progress.release();
        return ready;
    }

    bool query(DWORD what, const wchar_t* name, void* buffer, DWORD& size) const {
        return WinHttpQueryHeaders(request_.get(), what, name, buffer, &size, nullptr) != FALSE;
    }

    Result<void> finish(BOOL started) const {
        if (!started) return failure();
        const double millis_left = (deadline_ - steady_seconds()) * 1000;
        if (millis_left <= 0 ||
            WaitForSingleObject(progress_->step_done.get(), static_cast<DWORD>(millis_left)) != 0) {
            return http_error(ERROR_WINHTTP_TIMEOUT);
        }
        if (progress_->error != ERROR_SUCCESS) return http_error(progress_->error);
        return {};
    }

    Internet session_;
    Internet connection_;
    Internet request_;
    Progress* progress_ = nullptr;
    double deadline_ = 0;
};

class WinHttpHead final : public HttpHead {
public:
    explicit WinHttpHead(const Exchange& exchange) : exchange_(exchange) {}
    std::string value(std::string_view name) const override { return exchange_.header(name); }

private:
    const Exchange& exchange_;
};

}  // namespace

Result<void> http_exchange(const HttpRequest& request,
                           FunctionRef<bool(int, const HttpHead&)> on_head,
                           FunctionRef<bool(std::string_view)> on_body) {
    Exchange exchange;
    if (auto opened = exchange.open(request); !opened) return opened;
    if (auto sent = exchange.send(); !sent) return sent;
    if (!on_head(exchange.status(), WinHttpHead(exchange))) return {};
    while (true) {
        const Result<std::string_view> piece = exchange.read();
        if (!piece) return Error{piece.error()};
        if (piece->empty() || !on_body(*piece)) return {};
    }
}

}  // namespace kestil::platform
