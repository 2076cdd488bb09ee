/*
 * Queues saves on the writer, waits until they are done, and then compares the folder with the
 * outcome that the writer hands back.
 */
#include "core/store/store_writer.h"

#include <gmock/gmock.h>

#include "support/temp_folder.h"

namespace kestil {
namespace {

using testing::UnorderedElementsAre;

TEST(StoreWriter, WritesInTurnAndTheNewestTextLastWithNothingLeftBehind) {
    const TempFolder temp;
    StoreWriter writer;
    // The last text queued is 200, so finding it shows that no earlier write landed after it.
    for (int text = 1; text <= 200; ++text) writer.write_later(std::to_string(text), temp / "data");
    writer.wait_until_written();
    EXPECT_EQ(temp.read("data/kestil.json"), "200");
    EXPECT_THAT(temp.names("data"), UnorderedElementsAre("kestil.json"));
    const std::optional<Result<void>> outcome = writer.take_outcome();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(*outcome);
    // Taking the outcome empties it, so a second take finds nothing.
    EXPECT_FALSE(writer.take_outcome());
}

TEST(StoreWriter, TellsAFailureAndLeavesTheOldFile) {
    const TempFolder temp;
    temp.write("data/kestil.json", "old");
    // This makes kestil.tmp a folder that is not empty, so the writer cannot put its temporary
    // file there.
    temp.write("data/kestil.tmp/in the way", "");
    StoreWriter writer;
    writer.write_later("new", temp / "data");
    writer.wait_until_written();
    const std::optional<Result<void>> outcome = writer.take_outcome();
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(*outcome);
    EXPECT_EQ(temp.read("data/kestil.json"), "old");
}

}  // namespace
}  // namespace kestil
