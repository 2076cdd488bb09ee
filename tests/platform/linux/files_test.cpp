#include "platform/files.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace kestil::platform {
namespace {

TEST(LinuxFiles, FollowLinksOnlyWhenAsked) {
    const TempFolder temp;
    temp.write("target/file", "");
    const Path link = temp / "target/link";
    ASSERT_EQ(symlink(".", link.text().c_str()), 0);

    EXPECT_EQ(file_info(link)->kind, FileKind::Folder);
    EXPECT_EQ(own_file_info(link)->kind, FileKind::Link);
    const auto entries = list_folder(temp / "target");
    for (const FolderEntry& entry : *entries) {
        EXPECT_EQ(entry.info.kind, entry.name == "link" ? FileKind::Link : FileKind::File);
    }
}

}  // namespace
}  // namespace kestil::platform
