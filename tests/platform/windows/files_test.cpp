#include "platform/files.h"

#include <gmock/gmock.h>

#include "support/temp_folder.h"
#include "unreadable.h"

namespace kestil::platform {
namespace {

TEST(WindowsFiles, AListingSaysWhichNamesCannotLeadBackToTheirEntry) {
    const TempFolder temp;
    temp.write("unreadable", "another file");
    const kestil::UnreadableEntry entry(temp.path());
    std::vector<std::string> said;
    const auto entries = list_folder(temp.path(), [&](const Path& path, std::string_view error) {
        said.push_back(path.text() + ": " + std::string(error));
    });
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1U);
    EXPECT_EQ(entries->at(0).name, "unreadable");
    EXPECT_THAT(said, testing::ElementsAre(testing::AllOf(testing::StartsWith(entry.path().text()),
                                                          testing::EndsWith("(os error 123)"))));
}

}  // namespace
}  // namespace kestil::platform
