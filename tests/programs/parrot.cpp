// A child for the process tests.
//   parrot echo ARGS...  prints each argument in brackets, copies its input to its error stream
//                        and exits with 7
//   parrot touch NAME    creates a file in its working folder
#include <iostream>
#include <string_view>

#include "platform/files.h"

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "touch") {
        return kestil::platform::write_file(kestil::Path(argv[2]), "") ? 0 : 1;
    }
    for (int i = 2; i < argc; ++i) std::cout << '[' << argv[i] << ']';
    std::cout.flush();
    std::cerr << std::cin.rdbuf();
    return 7;
}
