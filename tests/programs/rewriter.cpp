// Writes each of the user's kinds of file into its working folder, for tests to interrupt.
//   rewriter <source folder> a|b     once, in that version; the exit code counts the failures
//   rewriter <source folder> both    says "ready", then one version after the other until killed
#include <cstdio>
#include <string>

#include "core/backup/backup.h"
#include "core/events/events_file.h"
#include "core/notes/notes.h"
#include "core/store/store_file.h"

namespace {

using namespace kestil;

int write_all(const std::string& source, char version) {
    const Path folder(".");
    const std::string text(version == 'a' ? 200'000 : 300'000, version);
    Store store;
    store.notebook = {new_note("Note", text)};
    ScheduledEvent event;
    event.msg = text;
    BackupJobState state;
    write_backup_zip(
        {folder / "archive.zip", text.substr(0, 1), {{source, ProfileItemKind::Folder}}}, state);

    int failures = 0;
    for (const bool written :
         {bool(*state.result), bool(write_store(store, folder)),
          bool(write_events_file({event}, folder)),
          bool(write_in_profiles_folder(folder, "Profile", backup_profile_text({{{text}}})))}) {
        failures += written ? 0 : 1;
    }
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 100;
    if (std::string(argv[2]) != "both") return write_all(argv[1], argv[2][0]);
    std::puts("ready");
    std::fflush(stdout);
    while (write_all(argv[1], 'b') + write_all(argv[1], 'a') == 0) {
    }
    return 100;
}
