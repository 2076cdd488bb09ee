/*
 * Bytes parse to some profile without a failure case, and its text must parse to an equal one.
 */
#include "core/backup/profiles.h"
#include "fuzz.h"

void fuzz(std::string_view bytes) {
    using namespace kestil;
    const BackupProfile profile = parse_backup_profile(bytes);
    require(parse_backup_profile(backup_profile_text(profile)) == profile);
}
