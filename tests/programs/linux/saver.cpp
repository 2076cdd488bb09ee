// Takes the old settings into the working folder and saves them again, for a test that traces the
// system calls of both.
//   saver <old settings file>     the exit code counts the failures
#include "core/store/store_file.h"

int main(int argc, char** argv) {
    using namespace kestil;
    if (argc != 2) return 100;
    const Path folder(".");
    const LoadedStore loaded = load_store(folder, Path(argv[1]));
    return (loaded.saving_enabled ? 0 : 1) + (write_store(loaded.store, folder) ? 0 : 1);
}
