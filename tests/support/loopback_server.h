#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "base/function_ref.h"

namespace kestil {

// Takes one connection at a time on 127.0.0.1, reads a request's head, lets `answer` send whatever
// bytes it likes and hangs up.
class LoopbackServer {
public:
    // False once the client has gone or the server is ending.
    using Send = FunctionRef<bool(std::string_view)>;
    using Answer = std::function<void(const std::string& request, Send send)>;

    explicit LoopbackServer(Answer answer);
    ~LoopbackServer();

    std::string address(std::string_view path) const;

private:
    int port_ = 0;
    std::atomic<bool> ending_ = false;
    std::thread thread_;
};

}  // namespace kestil
