/*
 * Turns backup profiles into INI text and back, lists them, and vets names for them and for
 * archives. Reading goes through parse_backup_profile and writing takes its text from
 * backup_profile_text, so a key changed in one must be changed in the other. Profiles share their
 * folder with the events file and the temporary file used for writing, so both the listing and the
 * name check treat those two names as reserved.
 */
#include "core/backup/profiles.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/ini.h"
#include "base/text.h"
#include "core/store/store_file.h"
#include "platform/files.h"

namespace kestil {
namespace {

constexpr std::string_view TEMPORARY_NAME = "~kestil.tmp";

std::optional<std::int64_t> number_in(const IniSection& section, const std::string& key) {
    const auto found = section.find(key);
    return found == section.end() ? std::nullopt : ini_number<std::int64_t>(found->second);
}

bool profile_flag(const IniSection& options, const std::string& key, bool otherwise) {
    const std::optional<std::int64_t> number = number_in(options, key);
    // Any positive number means on, while 0 and negative ones mean off. The default applies only
    // where there is no number.
    return number ? *number > 0 : otherwise;
}

// Windows takes these for devices, with any extension and in any folder.
bool is_device_name(std::string_view name) {
    // The stem ends at the first dot and loses its trailing spaces, so "NUL .tar.gz" is tested as
    // "nul".
    const std::string stem = to_ascii_lower(trim_end(name.substr(0, name.find('.'))));
    if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul" || stem == "conin$" ||
        stem == "conout$") {
        return true;
    }
    if (!stem.starts_with("com") && !stem.starts_with("lpt")) return false;
    // "com1" leaves "1" and is refused; "com10" and "com" alone pass. The superscript digits take
    // more than one byte in UTF-8, so they are compared as strings.
    const std::string number = stem.substr(3);
    return (number.size() == 1 && number[0] >= '0' && number[0] <= '9') || number == "¹" ||
           number == "²" || number == "³";
}

}  // namespace

Path profiles_folder() {
    return data_dir() / "Backup Profiles";
}

Path backups_dir() {
    return data_dir().parent() / "Backups";
}

Result<void> write_in_profiles_folder(const Path& folder, std::string_view name,
                                      std::string_view text) {
    if (auto created = platform::create_folders(folder); !created) return created;
    return platform::write_file_whole(folder / name, text, folder / TEMPORARY_NAME);
}

BackupProfile parse_backup_profile(std::string_view bytes) {
    bytes = without_byte_order_marks(bytes);
    const IniSection files = read_ini_section(bytes, "files");
    const IniSection options = read_ini_section(bytes, "options");

    // Keys are looked up in lower case although they are written in mixed case, so this relies on
    // read_ini_section to fold them.
    BackupProfile profile{
        .prompt_backup_name = profile_flag(options, "promptbackupname", true),
        .datetime_in_backup_name = profile_flag(options, "datetimeinbackupname", true),
        .use_folder_structure = profile_flag(options, "usefolderstructure", false)};
    // Numbering may start at 0 or 1 and ends at the first gap: file0, file1 and file3 give two
    // items.
    for (int i = files.contains("file0") ? 0 : 1;; ++i) {
        const auto path = files.find(fmt::format("file{}", i));
        if (path == files.end()) return profile;
        // A missing or unknown type compares unequal, so the item is taken as a file.
        const bool is_folder =
            number_in(files, fmt::format("type{}", i)) == static_cast<int>(ProfileItemKind::Folder);
        profile.items.push_back({std::string(trim(path->second)),
                                 is_folder ? ProfileItemKind::Folder : ProfileItemKind::File});
    }
}

std::string backup_profile_text(const BackupProfile& profile) {
    std::string text = "[Files]\r\n";
    for (std::size_t i = 0; i < profile.items.size(); ++i) {
        const auto& [path, kind] = profile.items[i];
        text += fmt::format("file{0}={1}\r\ntype{0}={2}\r\n", i, path, static_cast<int>(kind));
    }
    return text + fmt::format(
                      "[Options]\r\nPromptBackupName={:d}\r\nDateTimeinBackupName={:d}\r\n"
                      "UseFolderStructure={:d}\r\n",
                      profile.prompt_backup_name, profile.datetime_in_backup_name,
                      profile.use_folder_structure);
}

Result<BackupProfile> read_backup_profile(const Path& folder, std::string_view name) {
    // A name with folder parts differs from its own last part, so it is refused before anything
    // outside the folder is read.
    if (Path(name).file_name() != name) return Error{fmt::format("{}: not a profile's name", name)};
    const Path file = folder / name;
    const Result<std::string> bytes = platform::read_file(file);
    if (!bytes) return Error{fmt::format("{}: {}", file, bytes.error())};
    return parse_backup_profile(*bytes);
}

std::vector<std::string> list_backup_profiles(const Path& folder) {
    std::vector<std::string> names;
    const auto listing = platform::list_folder(folder);
    if (!listing) return names;
    for (const platform::FolderEntry& entry : *listing) {
        // In any letter case, since to Windows that is the same file.
        const bool ours =
            equal_ignore_ascii_case(entry.name, EVENTS_FILE_NAME) || entry.name == TEMPORARY_NAME;
        if (!ours && platform::is_file(folder / entry.name))
            names.push_back(utf8_lossy(entry.name));
    }
    std::stable_sort(names.begin(), names.end(), less_ignore_case);
    return names;
}

// Also true for names that can't be used at all. Windows drops a trailing dot, so "a." would end
// up as "a". The look at the disk finds what the list leaves out, such as a folder of that name.
// An empty name skips that look, since it would find the profiles folder itself.
bool is_profile_name_taken(const Path& folder, const std::vector<std::string>& profile_names,
                           std::string_view name) {
    const auto same = [&](std::string_view other) { return equal_ignore_ascii_case(name, other); };
    return std::any_of(profile_names.begin(), profile_names.end(), same) ||
           same(EVENTS_FILE_NAME) || same(TEMPORARY_NAME) || name.ends_with('.') ||
           is_device_name(name) || (!name.empty() && platform::own_file_info(folder / name));
}

std::string clean_backup_name(std::string_view text) {
    text = trim(text);
    std::string name;
    // Goes by whole characters and not bytes, so letters outside ASCII survive. Each refused
    // character becomes one underscore: " a:b? " gives "a_b_". Text of nothing but spaces gives an
    // empty name.
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = next_char(text, at);
        const bool refused =
            c < 32 || (c >= 127 && c <= 159) ||
            std::u32string_view(UR"(<>:"/\|?*)").find(c) != std::u32string_view::npos;
        append_char(name, refused ? '_' : c);
    }
    return name;
}

// Hours, minutes and seconds are parted by dots because Windows allows no colon in a file name.
std::string backup_name_timestamp(const DateTime& local) {
    return format_time(local, "_%Y-%m-%d - %H.%M.%S");
}

}  // namespace kestil
