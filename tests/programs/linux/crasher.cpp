#include "../crasher.h"

int main(int argc, char** argv) {
    if (argc != 4) return EXIT_FAILURE;
    setenv("XDG_DOCUMENTS_DIR", argv[1], 1);
    return kestil::run_crasher(kestil::Path(argv[1]), argv[2], argv[3]);
}
