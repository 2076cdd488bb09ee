/*
 * Loads and saves the store in a temporary folder, under the faults a disk can bring. Loading
 * looks at the data folder first and turns to the old settings file only if nothing is there. A
 * file that is present but cannot be read switches saving off, so that it is not overwritten with
 * defaults. The remaining tests check that a failed save or copy leaves the existing files as they
 * were.
 */
#include "core/store/store_file.h"

#include <gmock/gmock.h>

#include "support/temp_folder.h"

namespace kestil {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::StartsWith;

class StoreFile : public testing::Test {
protected:
    static constexpr std::string_view OLD_SETTINGS = R"({"trigger": 2})";

    LoadedStore load() const { return load_store(folder, old_file); }

    // Must stay first: the two paths below are built from it. Neither exists until a test writes
    // it.
    const TempFolder temp;
    const Path folder = temp / "data";
    const Path old_file = temp / "old.json";
};

TEST_F(StoreFile, FirstRunStartsFromDefaultsAndSavesWithoutLeftovers) {
    LoadedStore loaded = load();
    EXPECT_TRUE(loaded.saving_enabled);
    EXPECT_THAT(loaded.messages, IsEmpty());
    EXPECT_EQ(loaded.store.notebook, std::vector<Note>{{"Note 1"}});
    // Loading alone creates nothing; the folder comes with the first save.
    EXPECT_FALSE(temp.has("data"));

    loaded.store.pads.push_back({"Pad"});
    ASSERT_TRUE(write_store(loaded.store, folder));
    EXPECT_THAT(temp.names("data"), ElementsAre("kestil.json"));
    EXPECT_EQ(load().store, loaded.store);
}

TEST_F(StoreFile, FailedSaveKeepsTheOldFile) {
    temp.write("data/kestil.json", "{}");
    // A folder that is not empty, at the place of the temporary file, makes the save fail before
    // the real file is touched.
    temp.write("data/kestil.tmp/in the way", "");
    EXPECT_FALSE(write_store({}, folder));
    EXPECT_EQ(temp.read("data/kestil.json"), "{}");
}

TEST_F(StoreFile, DamagedFileSwitchesSavingOffAndIsNotReplaced) {
    // Present in each case, yet its trigger of 2 must not turn up: a damaged file does not fall
    // back to the old settings.
    temp.write("old.json", OLD_SETTINGS);
    const struct {
        std::string bytes, fault;
    } cases[] = {
        {"", "EOF while parsing a value at line 1 column 0"},
        {"{\"trigger\": 1}\nx", "trailing characters at line 2 column 1"},
        {"\xFF", "the file is not valid UTF-8"},
    };
    for (const auto& c : cases) {
        temp.write("data/kestil.json", c.bytes);
        const LoadedStore loaded = load();
        EXPECT_FALSE(loaded.saving_enabled);
        EXPECT_EQ(loaded.store, Store{});
        EXPECT_THAT(loaded.messages, ElementsAre("LoadConfig File I/O Error: " + c.fault +
                                                 ". Changes will not be saved."));
        EXPECT_EQ(temp.read("data/kestil.json"), c.bytes);
    }
}

TEST_F(StoreFile, UnreadableFileIsNotTakenForAMissingOne) {
    // A folder where the file should be cannot be read as a file, but something is there.
    temp.write("data/kestil.json/a folder", "");
    EXPECT_FALSE(load().saving_enabled);
}

TEST_F(StoreFile, OldSettingsAreCopiedOnce) {
    temp.write("old.json", OLD_SETTINGS);
    const LoadedStore loaded = load();
    EXPECT_EQ(loaded.store.trigger, 2);
    EXPECT_THAT(loaded.messages,
                ElementsAre("Settings copied from " + old_file.text() + " to " +
                            store_path(folder).text() + " (the old file was left in place)"));
    EXPECT_EQ(temp.read("data/kestil.json"), OLD_SETTINGS);
    EXPECT_EQ(temp.read("old.json"), OLD_SETTINGS);
    // The second load finds the copy, so it has nothing to report.
    EXPECT_THAT(load().messages, IsEmpty());
}

TEST_F(StoreFile, OldSettingsServeForNowWhenTheCopyFails) {
    temp.write("old.json", OLD_SETTINGS);
    // With a file in its place the data folder cannot be created, so the copy fails, but saving
    // stays on.
    temp.write("data", "a file in the folder's place");
    const LoadedStore loaded = load();
    EXPECT_EQ(loaded.store.trigger, 2);
    EXPECT_TRUE(loaded.saving_enabled);
    EXPECT_THAT(loaded.messages,
                ElementsAre(AllOf(
                    StartsWith("Could not copy settings to " + store_path(folder).text() + ": "),
                    EndsWith(". Using " + old_file.text() + " for now."))));
}

}  // namespace
}  // namespace kestil
