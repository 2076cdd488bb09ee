/*
 * Downloads the body behind a web address, within a size limit and a total time. http_get_within
 * repeats ask for each redirect until an answer carries a body. In ask, the head of the response
 * decides whether a BodyReader is set up; the pieces of the body then pass through its take, which
 * decodes gzip and says when to stop, and finish tells whether the result is whole.
 */
#include "core/news/http_get.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include <fmt/core.h>
#define ZLIB_CONST
#include <zlib.h>

#include "base/text.h"
#include "core/news/address.h"
#include "platform/clock.h"
#include "platform/http.h"

namespace kestil {
namespace {

constexpr int CONNECT_MILLIS = 10'000;
constexpr double REQUEST_SECONDS = 25;
constexpr int MAX_REDIRECTS = 5;
constexpr const char* USER_AGENT =
    "User-Agent: Mozilla/5.0 (compatible; Kestil-News/1.0; feed reader)";
constexpr const char* ACCEPT =
    "Accept: application/rss+xml, application/atom+xml, application/xml, text/xml, image/jpeg, "
    "image/png, image/gif, image/webp, */*;q=0.5";
constexpr const char* ACCEPT_ENCODING = "Accept-Encoding: gzip";

Error could_not_connect(std::string_view description) {
    const std::vector<std::string_view> lines = split_lines(description);
    return {fmt::format("Could not connect: {}", lines.empty() ? "unknown error" : lines.front())};
}

Error interrupted(std::string_view why) {
    return {fmt::format("The download was interrupted: {}", why)};
}

// Collects a body as it arrives, decoded, and never more than one byte beyond the limit.
class BodyReader {
public:
    BodyReader(const platform::HttpHead& head, std::size_t limit) : limit_(limit) {
        const std::string coding = to_ascii_lower(head.value("Content-Encoding"));
        gzip_ = coding == "gzip" || coding == "x-gzip";
        constexpr int GZIP_WRAPPER = 16;
        if (gzip_) inflate_status_ = inflateInit2(&stream_, MAX_WBITS + GZIP_WRAPPER);
        const std::string length = head.value("Content-Length");
        // With a transfer coding the length says nothing reliable about the body, so the promise
        // stays 0 and finish has no count to hold it to.
        if (head.value("Transfer-Encoding").empty())
            std::from_chars(length.data(), length.data() + length.size(), promised_);
    }
    // A copy would end the same zlib state twice.
    BodyReader(const BodyReader&) = delete;
    BodyReader& operator=(const BodyReader&) = delete;
    // Without gzip the stream is still all zeros, and inflateEnd merely returns an error for it.
    ~BodyReader() { inflateEnd(&stream_); }

    // False when nothing more is wanted.
    bool take(std::string_view piece) {
        // Counted before decoding, since Content-Length gives the size of the compressed body.
        received_ += piece.size();
        if (gzip_) {
            inflate_piece(piece);
        } else {
            keep(piece);
        }
        return !is_too_large() && !is_damaged();
    }

    Result<std::string> finish() {
        // These two checks come first because take asks to stop early in both cases, and the
        // shortfall would otherwise be reported as a lost connection.
        if (is_too_large()) return Error{"The download was larger than allowed."};
        if (is_damaged()) return interrupted("the compressed data is damaged");
        // A gzip body must also reach the end of its stream, unless no byte came at all, which
        // counts as an empty body.
        if (received_ < promised_ || (gzip_ && received_ > 0 && inflate_status_ != Z_STREAM_END))
            return interrupted("the connection closed before the end");
        return std::move(bytes_);
    }

private:
    bool is_too_large() const { return bytes_.size() > limit_; }
    bool is_damaged() const { return inflate_status_ != Z_OK && inflate_status_ != Z_STREAM_END; }
    // The one byte past the limit is what is_too_large goes by. With a limit of 10 and 8 bytes
    // held, a piece of 5 adds 3, making 11; after that nothing more is added.
    void keep(std::string_view piece) { bytes_ += piece.substr(0, limit_ + 1 - bytes_.size()); }

    void inflate_piece(std::string_view piece) {
        stream_.next_in = reinterpret_cast<const Bytef*>(piece.data());
        stream_.avail_in = static_cast<uInt>(piece.size());
        std::array<char, 32 * 1024> buffer;
        while (inflate_status_ == Z_OK && !is_too_large()) {
            stream_.next_out = reinterpret_cast<Bytef*>(buffer.data());
            stream_.avail_out = buffer.size();
            const int status = inflate(&stream_, Z_NO_FLUSH);
            // Not stored as the status, since is_damaged would then be true; decoding resumes from
            // the same stream at the next call.
            if (status == Z_BUF_ERROR) return;  // It needs the next piece.
            inflate_status_ = status;
            keep({buffer.data(), buffer.size() - stream_.avail_out});
        }
    }

    std::size_t limit_;
    std::string bytes_;
    std::uint64_t promised_ = 0;
    std::uint64_t received_ = 0;
    bool gzip_ = false;
    z_stream stream_{};
    int inflate_status_ = Z_OK;
};

struct Answer {
    std::string redirect{};  // When it is empty, the body counts.
    std::string body{};
};

Result<Answer> ask(std::string_view address, std::size_t limit, double seconds) {
    if (!site_address(address)) return could_not_connect("the address is not valid");
    // When the deadline has passed, seconds is zero or less and the request still gets 1
    // millisecond.
    const int millis = std::max(1, static_cast<int>(seconds * 1000));
    const platform::HttpRequest request{escaped_address(address.substr(0, address.find('#'))),
                                        {USER_AGENT, ACCEPT, ACCEPT_ENCODING},
                                        std::min(CONNECT_MILLIS, millis),
                                        millis};
    int status = 0;
    std::string redirect;
    std::optional<BodyReader> reader;
    const auto on_head = [&](int code, const platform::HttpHead& head) {
        status = code;
        if (status / 100 == 3) redirect = head.value("Location");
        // A 3xx answer without a Location gets a reader like a success, so its body is what is
        // returned.
        if (status < 400 && redirect.empty()) reader.emplace(head, limit);
        return reader.has_value();
    };
    // The reader is used unchecked here, so pieces may come only after on_head has returned true.
    const auto exchanged = platform::http_exchange(
        request, on_head, [&](std::string_view piece) { return reader->take(piece); });

    if (!exchanged)
        return reader ? interrupted(exchanged.error()) : could_not_connect(exchanged.error());
    if (status >= 400) return Error{fmt::format("The server answered with error {}.", status)};
    if (!reader) return Answer{.redirect = resolve_address(address, redirect)};
    Result<std::string> body = reader->finish();
    if (!body) return Error{body.error()};
    return Answer{.body = std::move(*body)};
}

}  // namespace

Result<std::string> http_get(std::string_view address, std::size_t limit) {
    return http_get_within(address, limit, REQUEST_SECONDS);
}

Result<std::string> http_get_within(std::string_view address, std::size_t limit, double seconds) {
    if (!is_web_address(address)) return Error{"Only web addresses can be loaded."};
    const double deadline = platform::steady_seconds() + seconds;
    std::string next(address);
    // The first request and five redirects make six requests at most. They share one deadline: if
    // the first takes 10 of 25 seconds, the second has 15.
    for (int redirects = 0; redirects <= MAX_REDIRECTS; ++redirects) {
        Result<Answer> answer = ask(next, limit, deadline - platform::steady_seconds());
        if (!answer) return Error{answer.error()};
        if (answer->redirect.empty()) return std::move(answer->body);
        next = std::move(answer->redirect);
        // Checked anew for each hop, because a redirect can name another scheme.
        if (!is_web_address(next)) return could_not_connect("the redirect leads off the web");
    }
    return could_not_connect("too many redirects");
}

}  // namespace kestil
