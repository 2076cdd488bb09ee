// WinHTTP's own time-outs start anew with every byte that arrives. It is therefore driven
// asynchronously, and each step is waited for only as long as the whole request has left.
#include "platform/http.h"

// Before <windows.h>, which would bring the old sockets in.
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/windows/win32.h"

#include <winhttp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <thread>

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

// Wine's WinHTTP accepts the bound on the head and ignores it: it reads a head of any length, gives
// no sign of it until the end, and goes on reading after its handle is closed. There the answer
// comes through a tunnel on loopback, which WinHTTP takes for its proxy and which passes on no more
// than a head may need until WinHTTP has the head.
bool head_bound_is_ignored() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

// The head, and room for the encryption's handshake and framing around it.
constexpr std::size_t TUNNEL_HEAD_ALLOWANCE = 2 * LARGEST_HEAD;
// A tunnel that holds the rest back waits this long for WinHTTP to finish a head it already has.
constexpr DWORD HELD_HEAD_GRACE_MILLIS = 2000;
// How often the tunnel looks whether it is still wanted, while nothing arrives.
constexpr long TUNNEL_TICK_MICROS = 100'000;

// Shared with the tunnel's thread, which ends on its own once told to stop: a name that is slow to
// resolve must not hold up the caller.
struct Tunnel {
    std::string host;
    std::string port;
    int connect_millis = 0;
    SOCKET listener = INVALID_SOCKET;  // The thread's to close.
    int listener_port = 0;
    OwnedHandle connected{CreateEventW(nullptr, TRUE, FALSE, nullptr)};  // Or failed to.
    OwnedHandle holding{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<DWORD> error = ERROR_SUCCESS;  // Set before `connected`.
    std::atomic<bool> head_in = false;
    std::atomic<bool> stop = false;
};

class Socket {
public:
    explicit Socket(SOCKET socket = INVALID_SOCKET) : socket_(socket) {}
    Socket(Socket&& other) noexcept : socket_(std::exchange(other.socket_, INVALID_SOCKET)) {}
    Socket& operator=(Socket) = delete;
    ~Socket() {
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
    }

    explicit operator bool() const { return socket_ != INVALID_SOCKET; }
    SOCKET get() const { return socket_; }
    SOCKET release() { return std::exchange(socket_, INVALID_SOCKET); }

private:
    SOCKET socket_;
};

bool wait_for(SOCKET socket, bool to_write, long micros) {
    fd_set ready;
    fd_set failed;
    FD_ZERO(&ready);
    FD_ZERO(&failed);
    FD_SET(socket, &ready);
    FD_SET(socket, &failed);
    timeval wait{micros / 1'000'000, micros % 1'000'000};
    return select(0, to_write ? nullptr : &ready, to_write ? &ready : nullptr, &failed, &wait) > 0;
}

bool send_all(SOCKET socket, const char* data, int size) {
    while (size > 0) {
        const int sent = send(socket, data, size, 0);
        if (sent <= 0) return false;
        data += sent;
        size -= sent;
    }
    return true;
}

// Gives the error in WinHTTP's terms, so that it reads as it would without the tunnel.
Socket connect_to_server(const Tunnel& tunnel, DWORD& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(tunnel.host.c_str(), tunnel.port.c_str(), &hints, &found) != 0) {
        error = ERROR_WINHTTP_NAME_NOT_RESOLVED;
        return Socket();
    }
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
    error = ERROR_WINHTTP_CANNOT_CONNECT;
    for (const addrinfo* address = found; address && !tunnel.stop; address = address->ai_next) {
        Socket server(socket(address->ai_family, address->ai_socktype, address->ai_protocol));
        u_long non_blocking = 1;
        if (!server || ioctlsocket(server.get(), FIONBIO, &non_blocking) != 0) continue;
        if (connect(server.get(), address->ai_addr, static_cast<int>(address->ai_addrlen)) != 0 &&
            WSAGetLastError() != WSAEWOULDBLOCK) {
            continue;
        }
        if (!wait_for(server.get(), true, tunnel.connect_millis * 1000L)) {
            error = ERROR_WINHTTP_TIMEOUT;
            continue;
        }
        int failure = 0;
        int size = sizeof failure;
        getsockopt(server.get(), SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&failure), &size);
        u_long blocking = 0;
        if (failure == 0 && ioctlsocket(server.get(), FIONBIO, &blocking) == 0) return server;
    }
    return Socket();
}

// WinHTTP asks a proxy for a tunnel when the server speaks TLS and is not on the proxy's own
// address; else it sends the request at once, which is then the first thing to pass on.
bool open_way(SOCKET client, SOCKET server) {
    static constexpr std::string_view ASK = "CONNECT ";
    static constexpr std::string_view GRANTED = "HTTP/1.1 200 Connection established\r\n\r\n";
    // The request for a tunnel is a line and a few headers.
    static constexpr std::size_t LARGEST_ASK = 8 * 1024;
    std::string got;
    while (got.find("\r\n\r\n") == std::string::npos) {
        if (got.size() >= ASK.size() && !got.starts_with(ASK)) break;
        if (got.size() < ASK.size() && !ASK.starts_with(got)) break;
        if (got.size() >= LARGEST_ASK) return false;
        std::array<char, 1024> piece;
        const int size = recv(client, piece.data(), piece.size(), 0);
        if (size <= 0) return false;
        got.append(piece.data(), size);
    }
    if (got.starts_with(ASK)) return send_all(client, GRANTED.data(), GRANTED.size());
    return send_all(server, got.data(), static_cast<int>(got.size()));
}

void pass_on(Tunnel& tunnel, SOCKET client, SOCKET server) {
    std::array<char, 16 * 1024> buffer;
    std::size_t passed = 0;  // From the server, while the head is not in.
    while (!tunnel.stop) {
        const bool hold = !tunnel.head_in && passed >= TUNNEL_HEAD_ALLOWANCE;
        if (hold) SetEvent(tunnel.holding.get());
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(client, &ready);
        if (!hold) FD_SET(server, &ready);
        timeval tick{0, TUNNEL_TICK_MICROS};
        if (select(0, &ready, nullptr, nullptr, &tick) < 0) return;
        if (FD_ISSET(client, &ready)) {
            const int size = recv(client, buffer.data(), buffer.size(), 0);
            if (size <= 0 || !send_all(server, buffer.data(), size)) return;
        }
        if (FD_ISSET(server, &ready)) {
            const std::size_t room =
                tunnel.head_in ? buffer.size() : TUNNEL_HEAD_ALLOWANCE - passed;
            const int size =
                recv(server, buffer.data(), static_cast<int>(std::min(room, buffer.size())), 0);
            if (size <= 0 || !send_all(client, buffer.data(), size)) return;
            if (!tunnel.head_in) passed += size;
        }
    }
}

void run_tunnel(const std::shared_ptr<Tunnel>& tunnel) {
    const Socket listener(tunnel->listener);
    DWORD error = ERROR_SUCCESS;
    const Socket server = connect_to_server(*tunnel, error);
    if (!server) tunnel->error = error;
    SetEvent(tunnel->connected.get());
    if (!server) return;
    while (!tunnel->stop && !wait_for(listener.get(), false, TUNNEL_TICK_MICROS)) {
    }
    if (tunnel->stop) return;
    const Socket client(accept(listener.get(), nullptr, nullptr));
    if (client && open_way(client.get(), server.get()))
        pass_on(*tunnel, client.get(), server.get());
}

// Empty when no tunnel could be made; the caller then fails.
std::shared_ptr<Tunnel> start_tunnel(std::string host, int port, int connect_millis) {
    WSADATA version;
    if (WSAStartup(MAKEWORD(2, 2), &version) != 0) return nullptr;
    auto tunnel = std::make_shared<Tunnel>();
    tunnel->host = std::move(host);
    tunnel->port = std::to_string(port);
    tunnel->connect_millis = connect_millis;
    sockaddr_in loopback{};
    loopback.sin_family = AF_INET;
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof loopback;
    Socket listener(socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    auto* address = reinterpret_cast<sockaddr*>(&loopback);
    if (!listener || !tunnel->connected || !tunnel->holding ||
        bind(listener.get(), address, size) != 0 || listen(listener.get(), 1) != 0 ||
        getsockname(listener.get(), address, &size) != 0) {
        WSACleanup();
        return nullptr;
    }
    tunnel->listener_port = ntohs(loopback.sin_port);
    tunnel->listener = listener.release();
    std::thread([tunnel] {
        run_tunnel(tunnel);
        WSACleanup();
    }).detach();
    return tunnel;
}

class Exchange {
public:
    Exchange() = default;
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    ~Exchange() {
        if (tunnel_) tunnel_->stop = true;
    }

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

        std::wstring proxy;
        if (head_bound_is_ignored()) {
            // The name resolver wants an address of IPv6 without its brackets.
            const std::wstring_view name = host.starts_with(L'[') && host.ends_with(L']')
                                               ? std::wstring_view(host).substr(1, host.size() - 2)
                                               : std::wstring_view(host);
            auto tunnel = open_tunnel(to_utf8(name), parts.nPort, request.connect_millis);
            if (!tunnel) return Error{tunnel.error()};
            proxy = L"127.0.0.1:" + std::to_wstring(*tunnel);
        }
        session_.reset(WinHttpOpen(
            nullptr, proxy.empty() ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_NAMED_PROXY,
            proxy.empty() ? WINHTTP_NO_PROXY_NAME : proxy.c_str(), WINHTTP_NO_PROXY_BYPASS,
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
        auto sent = finish(WinHttpSendRequest(request_.get(), nullptr, 0, nullptr, 0, 0, context),
                           Step::head);
        if (sent) sent = finish(WinHttpReceiveResponse(request_.get(), nullptr), Step::head);
        if (!sent) return sent;
        if (tunnel_) tunnel_->head_in = true;
        // The tunnel lets a little more through than the bound.
        DWORD size = 0;
        query(WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, size);
        if (size / sizeof(wchar_t) > LARGEST_HEAD) return Error{std::string(HEAD_TOO_LARGE)};
        return {};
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
    enum class Step { head, body };

    static Error failure() { return http_error(GetLastError()); }

    double millis_left() const { return (deadline_ - steady_seconds()) * 1000; }

    // Gives the port on loopback that WinHTTP is to use as its proxy.
    Result<int> open_tunnel(std::string host, int port, int connect_millis) {
        tunnel_ = start_tunnel(std::move(host), port, connect_millis);
        if (!tunnel_) return system_error(WSAGetLastError());
        const double left = std::min<double>(millis_left(), connect_millis);
        if (left <= 0 ||
            WaitForSingleObject(tunnel_->connected.get(), static_cast<DWORD>(left)) != 0) {
            return http_error(ERROR_WINHTTP_TIMEOUT);
        }
        if (tunnel_->error != ERROR_SUCCESS) return http_error(tunnel_->error);
        return tunnel_->listener_port;
    }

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

    Result<void> finish(BOOL started, Step step = Step::body) const {
        if (!started) return failure();
        const HANDLE held = step == Step::head && tunnel_ ? tunnel_->holding.get() : nullptr;
        const std::array events{progress_->step_done.get(), held};
        const double left = millis_left();
        const DWORD woken = left <= 0 ? WAIT_TIMEOUT
                                      : WaitForMultipleObjects(held ? 2 : 1, events.data(), FALSE,
                                                               static_cast<DWORD>(left));
        if (woken == WAIT_OBJECT_0 + 1) {
            const auto grace =
                static_cast<DWORD>(std::clamp<double>(left, 0, HELD_HEAD_GRACE_MILLIS));
            if (WaitForSingleObject(progress_->step_done.get(), grace) != 0)
                return Error{std::string(HEAD_TOO_LARGE)};
        } else if (woken != WAIT_OBJECT_0) {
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
    std::shared_ptr<Tunnel> tunnel_;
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
