// Backup profiles: small text files of sections and keys, in the folder that also holds events.dat.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "base/result.h"
#include "platform/path.h"

namespace kestil {

inline constexpr std::string_view EVENTS_FILE_NAME = "events.dat";

enum class ProfileItemKind : std::uint8_t { File = 0, Folder = 8 };

struct ProfileItem {
    std::string path;
    ProfileItemKind kind = ProfileItemKind::File;

    friend bool operator==(const ProfileItem&, const ProfileItem&) = default;
};

struct BackupProfile {
    std::vector<ProfileItem> items;
    bool prompt_backup_name = true;
    bool datetime_in_backup_name = true;
    bool use_folder_structure = false;

    friend bool operator==(const BackupProfile&, const BackupProfile&) = default;
};

Path profiles_folder();
// Documents\Backups, which receives every archive. It is not created here.
Path backups_dir();

// Creates the folder if need be, and replaces the file in one step, through a temporary file that
// is never listed as a profile.
Result<void> write_in_profiles_folder(const Path& folder, std::string_view name,
                                      std::string_view text);

BackupProfile parse_backup_profile(std::string_view bytes);
std::string backup_profile_text(const BackupProfile& profile);

// The error names the file. A name that would lead out of the folder is an error too.
Result<BackupProfile> read_backup_profile(const Path& folder, std::string_view name);

// Sorted without regard to case.
std::vector<std::string> list_backup_profiles(const Path& folder);

// Whether a new profile of this cleaned name would overwrite something, or not be a file at all.
bool is_profile_name_taken(const Path& folder, const std::vector<std::string>& profile_names,
                           std::string_view name);

// Trimmed, and with an underscore for each character that a file name cannot hold.
std::string clean_backup_name(std::string_view text);
std::string backup_name_timestamp(const DateTime& local);

}  // namespace kestil
