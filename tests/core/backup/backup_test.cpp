/*
 * Runs both kinds of backup against real temporary folders: the one driven by a profile of chosen
 * items, and the data backup that decides by itself whether it is due. Both leave a zip archive
 * and lines of text for the user, and the tests compare the two with what is on disk. Recurring
 * rules are that an older archive survives a failed run, that archives are not packed into
 * themselves, and that part files do not pile up. Times are passed in as milliseconds, so days go
 * by without waiting.
 */
#include "core/backup/backup.h"

#include <gmock/gmock.h>
#include <unzip.h>

#include "core/backup/data_backup.h"
#include "core/backup/zip_writer.h"
#include "platform/clock.h"
#include "support/temp_folder.h"
#include "unreadable.h"

namespace kestil {
namespace {

using enum ProfileItemKind;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Optional;
using testing::StartsWith;

// The end-to-end tests check the contents, with a reader that is not ours.
std::vector<std::string> entry_names(const Path& archive) {
    std::vector<std::string> names;
    unzFile zip = unzOpen64(archive.text().c_str());
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
        // The zip reader ends the name with a zero only if it is shorter than the buffer; the
        // longest name in these tests is a little over 300 bytes.
        char name[1024];
        unzGetCurrentFileInfo64(zip, nullptr, name, sizeof name, nullptr, 0, nullptr, 0);
        names.emplace_back(name);
    }
    unzClose(zip);
    return names;
}

TEST(Profile, IsWrittenExactlyAndReadLeniently) {
    const BackupProfile profile{{{"C:\\Data", Folder}, {"C:\\notes.txt", File}}};
    EXPECT_EQ(
        backup_profile_text(profile),
        "[Files]\r\nfile0=C:\\Data\r\ntype0=8\r\nfile1=C:\\notes.txt\r\ntype1=0\r\n[Options]\r\n"
        "PromptBackupName=1\r\nDateTimeinBackupName=1\r\nUseFolderStructure=0\r\n");
    EXPECT_EQ(parse_backup_profile(backup_profile_text(profile)), profile);
    // Keys before any section are ignored, names of sections and keys match in any case, and a
    // repeated [files] section adds to the first. The later file2 replaces the earlier one and is
    // split at its first equals sign only. +08 reads as 8, a folder, and the unknown type 9 as a
    // file. For the options, -3 is off, 5 is on, and a word that is no number leaves the default.
    EXPECT_EQ(parse_backup_profile(
                  "file0=lost\n[FILES]\n FILE1 = caf\xE9 \nType1=+08\nfile2=old\nfile4=gap\n"
                  "[Options]\npromptbackupname=-3\nDateTimeinBackupName=no\n"
                  "UseFolderStructure=5\n[files]\nfile2=a=b\ntype2=9"),
              (BackupProfile{{{"café", Folder}, {"a=b", File}}, false, true, true}));
}

TEST(Profile, ANewNameNeverOverwritesAnything) {
    const TempFolder folder;
    for (const char* name : {"beta", "Alpha", "events.dat", "~kestil.tmp", "sub/x"})
        folder.write(name, "");
    // The listing leaves out events.dat, the temporary file and the folder, yet their names must
    // still count as taken below.
    const std::vector<std::string> names = list_backup_profiles(folder.path());
    EXPECT_THAT(names, ElementsAre("Alpha", "beta"));
    // Windows ignores case and a trailing dot, and reserves device names even with an extension,
    // so Com1.txt and "beta." could not become files of their own.
    for (const char* taken :
         {"ALPHA", "Events.DAT", "sub", "nul", "Com1.txt", "..", "beta.", "~kestil.tmp"}) {
        EXPECT_TRUE(is_profile_name_taken(folder.path(), names, taken)) << taken;
    }
    // Only the whole name CON is a device, not a name that begins with it.
    EXPECT_FALSE(is_profile_name_taken(folder.path(), names, "Console"));
    EXPECT_EQ(clean_backup_name("  Q3: plän/old?\t!  "), "Q3_ plän_old__!");
    // Seen from sub, "../beta" leads to a file that exists, so it is the path in the name that is
    // refused.
    EXPECT_FALSE(read_backup_profile(folder / "sub", "../beta"));
}

// Each run() starts from a fresh job state and writes to the same archive path, so a second run in
// one test meets what the first one left. The messages are returned and the error flag is kept in
// had_errors, since the state itself ends with the call.
class BackupRunTest : public testing::Test {
protected:
    ProfileItem item(std::string_view name, ProfileItemKind kind) const {
        return {(folder / name).text(), kind};
    }

    std::vector<std::string> run(std::vector<ProfileItem> items,
                                 bool use_folder_structure = false) {
        BackupJobState state;
        write_backup_zip({archive, "comment", std::move(items), use_folder_structure}, state);
        had_errors = state.had_errors;
        std::vector<std::string> lines;
        drain_backup_event_job(lines, state);
        return lines;
    }

    TempFolder folder;
    // Declared after folder because its initial value is made from it. The folder "out" does not
    // exist yet, so a run has to create it.
    Path archive = folder / "out" / "a.zip";
    bool had_errors = false;
};

TEST_F(BackupRunTest, PacksInOrderAndSaysWhatIsLeftOut) {
    // The path is 308 characters long, beyond the classic Windows limit of 260 even before the
    // temporary folder is added. Its first 208 characters are the folder entry, with the slash.
    const std::string deep = "Docs/a/" + std::string(200, 'd') + "/" + std::string(100, 'e');
    for (const std::string& name : {deep, std::string("Docs/c.txt"), std::string("Docs/B.txt")}) {
        folder.write(name, name);
    }
    folder.write("one/Zoë.txt", "");
    folder.write("two/ZOË.TXT", "");
    // The last item is a folder listed as a file, so it counts as not found, and that line comes
    // before the one about the clash. The two Zoë files clash although they differ in case, even
    // in the accented letter, because they would overwrite each other when unpacked on Windows.
    EXPECT_THAT(
        run({item("Docs", Folder), item("one/Zoë.txt", File), item("two/ZOË.TXT", File),
             item("one", File)}),
        ElementsAre(
            "Not found: " + (folder / "one").text(),
            "Backup Error: an item named \"zoë.txt\" is already in the backup, so it was skipped.",
            "Backup Created: " + archive.text()));
    EXPECT_TRUE(had_errors);
    EXPECT_THAT(entry_names(archive), ElementsAre("Docs/", "Docs/a/", deep.substr(0, 208), deep,
                                                  "Docs/B.txt", "Docs/c.txt", "Zoë.txt"));

    run({item("one/Zoë.txt", File)}, true);
    // With the folder structure kept, the entry holds the full path, less any leading slash or
    // drive colon, so it unpacks below the chosen folder.
    EXPECT_THAT(entry_names(archive),
                ElementsAre(testing::AllOf(EndsWith("/one/Zoë.txt"),
                                           testing::Not(testing::ContainsRegex("^/")),
                                           testing::Not(testing::HasSubstr(":")))));
}

TEST_F(BackupRunTest, ThePartFileBelongsToOneRun) {
    folder.write("out/a.zip", "older");
    {
        // Stands in for another run still at work. While this handle is open, a second run must
        // fail without touching the part file or the older archive.
        auto first_run = platform::File::open(part_path(archive), platform::OpenMode::Exclusive);
        ASSERT_TRUE(first_run->write("being written"));
        EXPECT_THAT(run({}), ElementsAre(StartsWith("Backup Error: ")));
        EXPECT_EQ(folder.read("out/a.zip.part"), "being written");
        EXPECT_EQ(folder.read("out/a.zip"), "older");
    }
    // The handle is closed now, so the abandoned part file no longer blocks a run. The older a.zip
    // is packed as an ordinary file before the new archive takes its place, and the part file is
    // not packed.
    EXPECT_THAT(run({item("out", Folder)}), ElementsAre(StartsWith("Backup Created: ")));
    EXPECT_THAT(entry_names(archive), ElementsAre("out/", "out/a.zip"));
    EXPECT_THAT(folder.names("out"), ElementsAre("a.zip"));
}

TEST_F(BackupRunTest, NeverWalksIntoTheFolderOfArchives) {
    folder.write("Docs/x", "x");
    folder.write("out/older.zip", "older");
    // The second run finds the first one's archive in "out" as well. The folder is passed over
    // when met on the way down, although it can be packed when chosen itself, as in the test
    // above.
    for (int run_number = 0; run_number < 2; ++run_number) {
        EXPECT_THAT(run({{folder.path().text(), Folder}}),
                    ElementsAre(StartsWith("Backup Created: ")));
        EXPECT_THAT(entry_names(archive),
                    ElementsAre(EndsWith("/"), EndsWith("/Docs/"), EndsWith("/Docs/x")));
    }
}

TEST_F(BackupRunTest, ARunThatStoresNoFileKeepsTheOlderArchive) {
    folder.write("Docs/held", "held");
    for (const bool unreadable : {false, true}) {
        folder.write("out/a.zip", "older");
        {
            // Held through both rounds, but only the second asks for this file; the first asks for
            // one that does not exist. Both must end with nothing stored.
            const UnreadableFile held(folder / "Docs/held");
            EXPECT_THAT(run({unreadable ? item("Docs/held", File) : item("gone", File)}),
                        Contains("No file could be stored, so the older archive was kept: " +
                                 archive.text()));
        }
        EXPECT_TRUE(had_errors);
        EXPECT_EQ(folder.read("out/a.zip"), "older");
        EXPECT_THAT(folder.names("out"), ElementsAre("a.zip"));
    }
    ASSERT_TRUE(platform::remove_file(archive));
    // With no older archive to protect, even an empty one is written.
    EXPECT_THAT(run({item("gone", File)}), Contains("Backup Created: " + archive.text()));
    EXPECT_THAT(entry_names(archive), ElementsAre());
}

TEST_F(BackupRunTest, AnEntryThatCannotBeReadWhileListedIsSaid) {
    folder.write("Docs/fine", "");
    std::vector<std::string> lines;
    std::string unreadable;
    {
        const UnreadableEntry entry(folder / "Docs");
        // The path is copied because the entry lasts only to the end of this block, while the
        // checks come after it.
        unreadable = entry.path().text();
        lines = run({item("Docs", Folder)});
    }
    EXPECT_THAT(
        lines,
        Contains(StartsWith("An error occurred while processing the files: " + unreadable + ": ")));
    EXPECT_TRUE(had_errors);
}

TEST_F(BackupRunTest, AFailedRunLeavesNoPartFile) {
    // Writing a file below it makes a.zip a folder, so the finished part file cannot take that
    // name and has to be removed.
    folder.write("out/a.zip/inside", "");
    folder.write("Docs/x", "x");
    EXPECT_THAT(run({item("Docs", Folder)}), ElementsAre(StartsWith("Backup Error: ")));
    EXPECT_THAT(folder.names("out"), ElementsAre("a.zip"));
}

TEST(DataBackup, IsDueOnceADayLeavesOutClutterAndPrunes) {
    const TempFolder folder;
    const std::int64_t day = SECONDS_PER_DAY * 1000;
    const std::int64_t now = platform::unix_millis();
    const auto job = [&](std::int64_t at, bool force) {
        // The 2 is how many archives are kept. An answer without text means that no backup was
        // due.
        return data_backup_job({folder / "data", folder / "backups", at, 2, force})
            .text.value_or("not due");
    };
    // A missing data folder is passed over in silence by a routine check and reported only when
    // the backup is forced.
    EXPECT_EQ(job(now, false), "not due");
    EXPECT_EQ(job(now, true), "Data backup failed: nothing to back up yet");

    for (const char* name : {"Kestil-Desk.log", "a.TMP", "p/.git/x", "p/Target/kept"}) {
        folder.write(std::string("data/") + name, "text");
    }
    // Logs, temporary files in any case and .git are left out, so one file remains. Its 4 bytes
    // are shown as 1 KB.
    EXPECT_THAT(job(now, false), EndsWith(".zip (1 files, 1 KB)"));
    const Path first = list_data_backups(folder / "backups").at(0);
    EXPECT_THAT(entry_names(first), ElementsAre("p/Target/kept"));
    EXPECT_EQ(job(now + 2 * day, false), "not due") << "nothing has changed";

    // File times can be too coarse to tell two quick writes apart, so the file is rewritten until
    // it is strictly newer than the archive.
    while (platform::file_info(folder.write("data/new", ""))->modified_millis <=
           platform::file_info(first)->modified_millis) {
    }
    // An hour short of a full day, a changed file is not enough.
    EXPECT_EQ(job(now + day - 3'600'000, false), "not due");
    EXPECT_THAT(job(now + 2 * day, false), EndsWith("(2 files, 1 KB)"));

    // With the clock set back, the new archive has the oldest name.
    EXPECT_THAT(job(now - day, true), EndsWith(", removed 1 old"));
    // Three archives are one more than is kept. The one just written is spared despite its oldest
    // name, so the next oldest goes.
    EXPECT_FALSE(platform::exists(first));
    EXPECT_LT(list_data_backups(folder / "backups").at(0), first);
}

// Archive names and messages show local time, so the expected text has to be converted in the same
// way.
std::string stamp_of(std::int64_t unix_millis, std::string_view pattern) {
    return format_time(*platform::to_local(unix_millis / 1000), pattern);
}

class DataBackupTest : public testing::Test {
protected:
    DataBackupAnswer answer(std::int64_t at, bool force = false) const {
        return data_backup_job({folder / "data", folder / "backups", at, 2, force});
    }
    std::string job(std::int64_t at, bool force = false) const {
        return answer(at, force).text.value_or("not due");
    }

    // So that the files count as changed since the newest backup.
    void change_data_file() const {
        // This loop ends quickly only if the newest backup's time comes from the real clock. With
        // a time taken from a name dated days ahead, it would spin until that day.
        const auto newest = newest_data_backup_time(folder / "backups");
        while (platform::file_info(folder.write("data/notes", "changed"))->modified_millis <=
               newest.value_or(0)) {
        }
    }

    const TempFolder folder;
    const std::int64_t now = platform::unix_millis();
    static constexpr std::int64_t DAY = SECONDS_PER_DAY * 1000;
};

TEST_F(DataBackupTest, OnlyDatedNamesCountAndOneDatedAheadIsPassedOver) {
    folder.write("data/notes", "notes");
    folder.write("backups/Kestil-data-keep.zip", "mine");
    // As long as a real stamp, but with seven digits on each side of the dash instead of eight and
    // six, so it must not be taken for an archive or pruned.
    folder.write("backups/Kestil-data-2024010-1200000.zip", "mine too");
    EXPECT_THAT(job(now), StartsWith("Data backup: "));

    const std::int64_t ahead = now + 5 * DAY;
    const std::string ahead_name = "Kestil-data-" + stamp_of(ahead, "%Y%m%d-%H%M%S") + ".zip";
    folder.write("backups/" + ahead_name, "");
    change_data_file();
    // The archive dated five days on is later than this moment, so it is named in the answer but
    // does not count as the newest. The real one is two days old, which makes a backup due.
    const DataBackupAnswer passed_over = answer(now + 2 * DAY);
    EXPECT_THAT(passed_over.text, Optional(StartsWith("Data backup: ")));
    EXPECT_EQ(passed_over.ahead_name, ahead_name);
    EXPECT_EQ(passed_over.ahead_line, "Data backup: the newest backup is dated " +
                                          stamp_of(ahead, "%Y-%m-%d %H:%M:%S") +
                                          ", later than now");
    EXPECT_EQ(job(now + 2 * DAY + 1'800'000), "not due") << "the new one counts now";

    // The run two days on had already pruned back to two, so this third archive again pushes one
    // out. The archives with undated names are neither counted nor removed.
    EXPECT_THAT(job(now + 4 * DAY, true), EndsWith(", removed 1 old"));
    EXPECT_EQ(list_data_backups(folder / "backups").size(), 2U);
    EXPECT_EQ(folder.read("backups/Kestil-data-keep.zip"), "mine");
    EXPECT_EQ(folder.read("backups/Kestil-data-2024010-1200000.zip"), "mine too");
}

TEST_F(DataBackupTest, ItsOwnBackupIsNeverAheadOfTheClockThatWroteIt) {
    folder.write("data/notes", "notes");
    // A clock driven by hand that has run on past the files' own times.
    const std::int64_t clock = now + 30 * DAY;
    // The archive is named 30 days on while the file system stamps the files with today. Whether
    // it lies ahead must be judged by the clock passed in, or the next run would report its own
    // work.
    EXPECT_THAT(job(clock, true), StartsWith("Data backup: "));
    change_data_file();
    const DataBackupAnswer later = answer(clock + DAY + 1000);
    EXPECT_THAT(later.text, Optional(StartsWith("Data backup: ")));
    EXPECT_EQ(later.ahead_name, "");
}

TEST_F(DataBackupTest, CountsTheFilesStoredAndSaysWhatCouldNotBeRead) {
    for (const char* name : {"data/a", "data/b", "data/c"}) folder.write(name, "x");
    ASSERT_TRUE(platform::create_folders(folder / "data/sub"));
    std::string text;
    std::string unreadable;
    {
        const UnreadableFile held(folder / "data/c");
        const UnreadableEntry entry(folder / "data/sub");
        unreadable = entry.path().text();
        text = job(now, true);
    }
    // The errors follow the summary in the same text, each on a line of its own. The count of 2
    // covers a and b only, as c was found but could not be stored.
    const std::string error = "\nAn error occurred while processing the files: ";
    EXPECT_THAT(text, AllOf(HasSubstr("(2 files, 1 KB)"),
                            HasSubstr(error + (folder / "data/c").text() + ": "),
                            HasSubstr(error + unreadable + ": ")));
}

TEST_F(DataBackupTest, NeverPacksTheArchivesAndRemovesStalePartFiles) {
    folder.write("data/notes", "notes");
    folder.write("data/Backups/Kestil Data/Kestil-data-20240101-120000.zip", "old");
    folder.write("data/Backups/profile.zip", "old");
    const Path archives = folder / "data/Backups/Kestil Data";
    // Ten are kept, so pruning does not blur the check, and each run is forced because the data
    // does not change in between.
    const auto run = [&](std::int64_t at) {
        return data_backup_job({folder / "data", archives, at, 10, true}).text.value_or("");
    };
    // Two part files are set up: one abandoned, and one that an open handle shows to be in use.
    folder.write("data/Backups/Kestil Data/cut short.zip.part", "");
    auto held = platform::File::open(archives / "held.zip.part", platform::OpenMode::Exclusive);
    ASSERT_TRUE(held);

    // Only notes is counted: profile.zip is left out too, so it is not just the folder of archives
    // that is skipped.
    EXPECT_THAT(run(now), EndsWith("(1 files, 1 KB)"));
    // The four are the archive from 2024, the new one and both part files.
    EXPECT_EQ(folder.names("data/Backups/Kestil Data").size(), 4U) << "no part is a day old";
    EXPECT_THAT(run(now + 2 * DAY), EndsWith("(1 files, 1 KB)"));
    // Two days later the abandoned part file is gone, while the held one stays although it is just
    // as old.
    EXPECT_THAT(folder.names("data/Backups/Kestil Data"),
                ElementsAre(StartsWith("Kestil-data-"), StartsWith("Kestil-data-"),
                            StartsWith("Kestil-data-"), "held.zip.part"));
}

}  // namespace
}  // namespace kestil
