/*
 * Runs http_get against a server on the local machine whose raw answers the tests write
 * themselves, and folds each result into one string, body or error sentence, so that a table can
 * hold both. The cases cover size limits, compression, redirects, broken answers, the request that
 * is sent and the deadline. The last test checks how addresses are resolved and needs no server.
 */
#include "core/news/http_get.h"

#include <map>

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <libdeflate.h>

#include "core/news/address.h"
#include "platform/thread.h"
#include "support/loopback_server.h"

namespace kestil {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr std::size_t LIMIT = 100'000;

std::string outcome(const Result<std::string>& result) {
    return result ? *result : result.error();
}

// Content-Length is taken from the body given, so a caller can cut the result short to act out a
// broken connection.
std::string response(int status, std::string_view headers, std::string_view body = {}) {
    return fmt::format("HTTP/1.1 {} X\r\nContent-Length: {}\r\n{}\r\n{}", status, body.size(),
                       headers, body);
}

std::string redirect(std::string_view to) {
    return response(302, fmt::format("location: {}\r\nSet-Cookie: a=b\r\n", to), "moved");
}

std::string gzip(std::string_view bytes) {
    libdeflate_compressor* compressor = libdeflate_alloc_compressor(6);
    // The slack is for short or incompressible input, whose gzip form is longer than the input;
    // the call gives 0 when the output does not fit.
    std::string packed(bytes.size() + 1000, '\0');
    packed.resize(libdeflate_gzip_compress(compressor, bytes.data(), bytes.size(), packed.data(),
                                           packed.size()));
    libdeflate_free_compressor(compressor);
    return packed;
}

// Skips the four characters of "GET " and stops at the next space: "GET /full HTTP/1.1" gives
// "/full".
std::string path_of(const std::string& request) {
    return request.substr(4, request.find(' ', 4) - 4);
}

TEST(HttpGet, GivesTheBodyOrOneSentence) {
    // A body of exactly the limit is allowed and one byte more is not. The limit counts unpacked
    // bytes: the /bomb body is small on the wire but unpacks to 5,000,000.
    const std::string full(LIMIT, 'x');
    const std::string too_large = "The download was larger than allowed.";
    const std::string_view coded = "Content-Encoding: gzip\r\n";
    const std::string_view interrupted = "The download was interrupted: ";
    std::string large_head;
    // 48 lines of 1012 bytes make 48,576, a large head that must still be accepted.
    for (int line = 0; line < 48; ++line)
        large_head += fmt::format("X-Filler: {}\r\n", std::string(1000, 'f'));
    const std::map<std::string, std::pair<std::string, testing::Matcher<std::string>>> cases = {
        {"/full", {response(200, "", full), full}},
        {"/over", {response(200, "", full + 'x'), too_large}},
        {"/empty", {response(204, ""), ""}},
        {"/large-head", {response(200, large_head, "ok"), "ok"}},
        {"/unsized", {"HTTP/1.0 200 OK\r\n\r\nall of it", "all of it"}},
        {"/chunks",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n1\r\nc\r\n0\r\n\r\n",
          "abc"}},
        {"/gzip", {response(200, coded, gzip(full)), full}},
        {"/bomb", {response(200, coded, gzip(std::string(50 * LIMIT, 'x'))), too_large}},
        {"/half-gzip", {response(200, coded, gzip(full).substr(0, 50)), StartsWith(interrupted)}},
        {"/no-gzip", {response(200, coded, "plain text"), StartsWith(interrupted)}},
        {"/cut", {response(200, "", full).substr(0, 500), StartsWith(interrupted)}},
        {"/missing", {response(404, "", "gone"), "The server answered with error 404."}},
        {"/locked",
         {response(401, "WWW-Authenticate: NTLM\r\n"), "The server answered with error 401."}},
        {"/a/moved", {redirect("../unsized#top"), "all of it"}},
        {"/loop", {redirect("/loop"), "Could not connect: too many redirects"}},
        {"/file", {redirect("file:///a.xml"), "Could not connect: the redirect leads off the web"}},
        {"/silent", {"", StartsWith("Could not connect: ")}},
    };
    const LoopbackServer server([&](const std::string& request, LoopbackServer::Send send) {
        send(cases.at(path_of(request)).first);
    });
    for (const auto& [path, c] : cases)
        EXPECT_THAT(outcome(http_get(server.address(path), LIMIT)), c.second) << path;
}

TEST(HttpGet, SendsItsOwnHeadersAndNothingThatAnAddressSmugglesIn) {
    const LoopbackServer server([](const std::string& request, LoopbackServer::Send send) {
        send(path_of(request) == "/" ? redirect("/echo") : response(200, "", request));
    });
    // The empty path arrives as "/" and gets a redirect that sets a cookie. The request to /echo
    // then comes back as the body, which shows its headers and that the cookie was not returned.
    const std::string request = outcome(http_get(server.address(""), LIMIT));
    EXPECT_THAT(request, HasSubstr("\nUser-Agent: Mozilla/5.0 (compatible; Kestil-News/1.0; feed"));
    EXPECT_THAT(request, HasSubstr("\nAccept: application/rss+xml, application/atom+xml, "));
    EXPECT_THAT(request, HasSubstr("\nAccept-Encoding: gzip\r\n"));
    EXPECT_THAT(request, Not(HasSubstr("Cookie")));
    // The line break is escaped, so "A: b" cannot become a header; the fragment is not sent, and
    // the existing %20 is not escaped again.
    EXPECT_THAT(outcome(http_get(server.address("/é%20?q=%26 x\r\nA: b#c"), LIMIT)),
                StartsWith("GET /%C3%A9%20?q=%26%20x%0D%0AA:%20b HTTP/1.1\r\n"));
}

TEST(HttpGet, TheDeadlineEndsAnAnswerThatTrickles) {
    const auto trickling_after = [](std::string start) {
        const LoopbackServer server([&](const std::string&, LoopbackServer::Send send) {
            // Bytes keep arriving, so a limit on silence alone would not fire. The 391 bytes that
            // remain of the first body would take nearly 20 seconds, against a deadline of 2.
            for (send(start); send("x");) platform::sleep_millis(50);
        });
        return outcome(http_get_within(server.address("/"), LIMIT, 2));
    };
    EXPECT_THAT(trickling_after("HTTP/1.1 200 OK\r\nContent-Length: 400\r\n\r\nthe start"),
                StartsWith("The download was interrupted: "));
    EXPECT_THAT(trickling_after("HTTP/1.1 200 OK\r\nA: "), StartsWith("Could not connect: "));
}

TEST(HttpGet, FailsWithoutAServer) {
    // The temporary server is destroyed at the end of this statement, which leaves an address
    // where nothing should answer.
    const std::string closed = LoopbackServer({}).address("/");
    EXPECT_THAT(outcome(http_get(closed, LIMIT)), StartsWith("Could not connect: "));
    EXPECT_EQ(outcome(http_get("http://", LIMIT)), "Could not connect: the address is not valid");
    for (const char* address : {"ftp://127.0.0.1/", "http:/127.0.0.1", "127.0.0.1", ""})
        EXPECT_EQ(outcome(http_get(address, LIMIT)), "Only web addresses can be loaded.");
}

// Dots that climb above the root are dropped, dots in a query stay, and a colon after a slash does
// not make a scheme.
TEST(Address, ResolvesReferences) {
    const struct {
        std::string_view reference, address;
    } cases[] = {
        {"x", "https://a.test/b/x"},
        {"/x/./y/..", "https://a.test/x/"},
        {"../../x?u=/..", "https://a.test/x?u=/.."},
        {"//z.test/x", "https://z.test/x"},
        {"?n", "https://a.test/b/c?n"},
        {"#f", "https://a.test/b/c?q#f"},
        {"http://z.test", "http://z.test"},
        {"x/y:z", "https://a.test/b/x/y:z"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolve_address("https://a.test/b/c?q", c.reference), c.address);
    EXPECT_EQ(resolve_address("https://a.test", "x"), "https://a.test/x");
    EXPECT_EQ(site_address("HTTP://a.test:81?x/y"), "HTTP://a.test:81/");
}

}  // namespace
}  // namespace kestil
