// A plugin for the tests. It sends the file script.txt of its folder, copies each line it reads to
// standard error, and ends at "shutdown" or when a control named "quit" is worked. Its argument
// makes it misbehave, or "ticking" makes it send a new screen every few milliseconds.
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/thread.h"

namespace {

constexpr int TICK_MILLIS = 20;

void send(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const auto script = kestil::platform::read_file(kestil::Path("script.txt"));
    const std::string text = script ? *script : "";
    do {
        send(mode == "stderr" ? stderr : stdout, text);
    } while (mode == "flood" && std::ferror(stdout) == 0);
    while (mode == "deaf") kestil::platform::sleep_millis(1000);
    if (mode == "ticking") {
        std::thread([] {
            for (long tick = 0; std::ferror(stdout) == 0; ++tick) {
                send(stdout, R"({"type":"ui","tree":{"t":"label","text":"Tick )" +
                                 std::to_string(tick) + "\"}}\n");
                kestil::platform::sleep_millis(TICK_MILLIS);
            }
        }).detach();
    }

    for (std::string line; std::getline(std::cin, line);) {
        send(stderr, line + "\n");
        if (line.find(R"("id":"quit")") != std::string::npos) return 3;
        if (line.find(R"("type":"shutdown")") != std::string::npos) break;
    }
}
