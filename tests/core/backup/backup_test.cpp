#include "core/backup/backup.h"

#include <gmock/gmock.h>
#include <unzip.h>

#include "core/backup/data_backup.h"
#include "core/backup/zip_writer.h"
#include "platform/clock.h"
#include "support/temp_folder.h"

namespace kestil {
namespace {

using enum ProfileItemKind;
using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

// The end-to-end tests check the contents, with a reader that is not ours.
std::vector<std::string> entry_names(const Path& archive) {
    std::vector<std::string> names;
    unzFile zip = unzOpen64(archive.text().c_str());
    for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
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
    const std::vector<std::string> names = list_backup_profiles(folder.path());
    EXPECT_THAT(names, ElementsAre("Alpha", "beta"));
    for (const char* taken :
         {"ALPHA", "Events.DAT", "sub", "nul", "Com1.txt", "..", "beta.", "~kestil.tmp"}) {
        EXPECT_TRUE(is_profile_name_taken(folder.path(), names, taken)) << taken;
    }
    EXPECT_FALSE(is_profile_name_taken(folder.path(), names, "Console"));
    EXPECT_EQ(clean_backup_name("  Q3: plän/old?\t!  "), "Q3_ plän_old__!");
    EXPECT_FALSE(read_backup_profile(folder / "sub", "../beta"));
}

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
    Path archive = folder / "out" / "a.zip";
    bool had_errors = false;
};

TEST_F(BackupRunTest, PacksInOrderAndSaysWhatIsLeftOut) {
    const std::string deep = "Docs/a/" + std::string(200, 'd') + "/" + std::string(100, 'e');
    for (const std::string& name : {deep, std::string("Docs/c.txt"), std::string("Docs/B.txt")}) {
        folder.write(name, name);
    }
    folder.write("one/Zoë.txt", "");
    folder.write("two/ZOË.TXT", "");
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
    EXPECT_THAT(entry_names(archive),
                ElementsAre(testing::AllOf(EndsWith("/one/Zoë.txt"),
                                           testing::Not(testing::ContainsRegex("^/")),
                                           testing::Not(testing::HasSubstr(":")))));
}

TEST_F(BackupRunTest, ThePartFileBelongsToOneRun) {
    folder.write("out/a.zip", "older");
    {
        auto first_run = platform::File::open(part_path(archive), platform::OpenMode::Exclusive);
        ASSERT_TRUE(first_run->write("being written"));
        EXPECT_THAT(run({}), ElementsAre(StartsWith("Backup Error: ")));
        EXPECT_EQ(folder.read("out/a.zip.part"), "being written");
        EXPECT_EQ(folder.read("out/a.zip"), "older");
    }
    EXPECT_THAT(run({item("out", Folder)}), ElementsAre(StartsWith("Backup Created: ")));
    EXPECT_THAT(entry_names(archive), ElementsAre("out/", "out/a.zip"));
    EXPECT_THAT(folder.names("out"), ElementsAre("a.zip"));
}

TEST(DataBackup, IsDueOnceADayLeavesOutClutterAndPrunes) {
    const TempFolder folder;
    const std::int64_t day = SECONDS_PER_DAY * 1000;
    const std::int64_t now = platform::unix_millis();
    const auto job = [&](std::int64_t at, bool force) {
        return data_backup_job({folder / "data", folder / "backups", at, 2, force})
            .value_or("not due");
    };
    EXPECT_EQ(job(now, false), "not due");
    EXPECT_EQ(job(now, true), "Data backup failed: nothing to back up yet");

    for (const char* name : {"Kestil-Desk.log", "a.TMP", "p/.git/x", "p/Target/kept"}) {
        folder.write(std::string("data/") + name, "text");
    }
    EXPECT_THAT(job(now, false), EndsWith(".zip (1 files, 1 KB)"));
    const Path first = list_data_backups(folder / "backups").at(0);
    EXPECT_THAT(entry_names(first), ElementsAre("p/Target/kept"));
    EXPECT_EQ(job(now + 2 * day, false), "not due") << "nothing has changed";

    while (platform::file_info(folder.write("data/new", ""))->modified_millis <=
           platform::file_info(first)->modified_millis) {
    }
    EXPECT_EQ(job(now + day - 3'600'000, false), "not due");
    EXPECT_THAT(job(now + 2 * day, false), EndsWith("(2 files, 1 KB)"));

    // With the clock set back, the new archive has the oldest name.
    EXPECT_THAT(job(now - day, true), EndsWith(", removed 1 old"));
    EXPECT_FALSE(platform::exists(first));
    EXPECT_LT(list_data_backups(folder / "backups").at(0), first);
}

}  // namespace
}  // namespace kestil
