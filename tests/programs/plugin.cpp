// A plugin for the tests. It sends the file script.txt of its folder, copies each line it reads to
// standard error, and ends at "shutdown" or when a control named "quit" is worked. Its argument
// makes it misbehave, or "ticking" makes it send a new screen every few milliseconds (50, or the
// second argument) of a few hundred controls (or of as many rows as the third argument asks), or
// "parent" makes it first start a copy of itself that sleeps for good with its three streams, as a
// script that starts another program does.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

#include "platform/files.h"
#include "platform/thread.h"
#include "sleeping_copy.h"

namespace {

constexpr int TICK_MILLIS = 50;
// A ticking screen is as large as a real plugin's settings page: rows of a label, a field, a box
// and a button.
constexpr int TICKING_ROWS = 75;

std::string ticking_screen(long tick, int row_count) {
    std::string rows;
    for (int row = 0; row < row_count; ++row) {
        const std::string n = std::to_string(row);
        rows += R"(,{"t":"row","children":[{"t":"label","text":"Setting )" + n + R"( of tick )" +
                std::to_string(tick) + R"("},{"t":"text","id":"field)" + n +
                R"(","value":"value )" + n + R"(","hint":"a value"},{"t":"checkbox","id":"box)" +
                n + R"(","text":"On","value":true},{"t":"button","id":"apply)" + n +
                R"(","text":"Apply"}]})";
    }
    return R"({"type":"ui","tree":{"t":"scroll","height":400,"children":[{"t":"label","text":"Tick )" +
           std::to_string(tick) + "\"}" + rows + "]}}\n";
}

void send(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "sleep") kestil::sleep_for_good();
    if (mode == "parent") kestil::start_sleeping_copy(argv[0]);
    const auto script = kestil::platform::read_file(kestil::Path("script.txt"));
    const std::string text = script ? *script : "";
    std::FILE* const stream = mode == "stderr" || mode == "flood-stderr" ? stderr : stdout;
    do {
        send(stream, text);
    } while (mode.starts_with("flood") && std::ferror(stream) == 0);
    while (mode == "deaf") kestil::platform::sleep_millis(1000);
    if (mode == "ticking") {
        const int millis = argc > 2 ? std::atoi(argv[2]) : TICK_MILLIS;
        const int rows = argc > 3 ? std::atoi(argv[3]) : TICKING_ROWS;
        std::thread([millis, rows] {
            for (long tick = 0; std::ferror(stdout) == 0; ++tick) {
                send(stdout, ticking_screen(tick, rows));
                kestil::platform::sleep_millis(millis);
            }
        }).detach();
    }

    for (std::string line; std::getline(std::cin, line);) {
        send(stderr, line + "\n");
        if (line.find(R"("id":"quit")") != std::string::npos) return 3;
        if (line.find(R"("type":"shutdown")") != std::string::npos) break;
    }
}
