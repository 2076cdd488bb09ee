// A child for the process tests.
//   parrot echo ARGS...  prints each argument in brackets, copies its input to its error stream
//                        and exits with 7
//   parrot touch NAME    creates a file in its working folder
//   parrot start WHEN    starts a copy of itself that sleeps for good with our three streams, says
//                        "started", then exits at once ("exit") or sleeps too ("stay")
#include <iostream>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "sleeping_copy.h"

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (argc == 3 && mode == "touch") {
        return kestil::platform::write_file(kestil::Path(argv[2]), "") ? 0 : 1;
    }
    if (mode == "sleep") kestil::sleep_for_good();
    if (argc == 3 && mode == "start") {
        if (!kestil::start_sleeping_copy(argv[0])) return 1;
        std::cout << "started\n" << std::flush;
        if (std::string_view(argv[2]) == "stay") kestil::sleep_for_good();
        return 0;
    }
    for (int i = 2; i < argc; ++i) std::cout << '[' << argv[i] << ']';
    std::cout.flush();
    std::cerr << std::cin.rdbuf();
    return 7;
}
