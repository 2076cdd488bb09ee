// Wine's WinHTTP accepts the bound on a head but does not hold to it, so under Wine this test would
// only measure Wine. Windows' own WinHTTP holds to it.
#include <functional>
#include <string>

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "core/news/http_get.h"
#include "support/loopback_server.h"

namespace kestil {
namespace {

constexpr std::size_t LIMIT = 100'000;
constexpr double SECONDS = 20;

// A server that never ends its head must take neither the memory nor the time that it is given.
TEST(HttpGet, RefusesAHeadLargerThan64KiB) {
    const std::string filler = fmt::format("X-Filler: {}\r\n", std::string(1000, 'f'));
    const std::function<void(LoopbackServer::Send)> endless_heads[] = {
        [&](auto send) {
            for (send("HTTP/1.1 200 OK\r\n"); send(filler);) {
            }
        },
        [&](auto send) {
            for (send("HTTP/1.1 200 OK\r\nX-Filler: "); send(filler.substr(0, 1000));) {
            }
        },
        [&](auto send) {
            while (send("HTTP/1.1 100 Continue\r\n" + filler + "\r\n")) {
            }
        },
    };
    for (const auto& head : endless_heads) {
        const LoopbackServer server(
            [&](const std::string&, LoopbackServer::Send send) { head(send); });
        const Result<std::string> got = http_get_within(server.address("/"), LIMIT, SECONDS);
        ASSERT_FALSE(got);
        EXPECT_EQ(got.error(), "Could not connect: the server's headers were larger than allowed");
    }
}

}  // namespace
}  // namespace kestil
