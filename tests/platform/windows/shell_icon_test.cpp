#include <gtest/gtest.h>

#include "platform/shell.h"
#include "support/temp_folder.h"

namespace kestil {
namespace {

// Drawn at 29 or 42 pixels, an icon of 32 or 48 is made smaller and stays sharp.
TEST(ShellIcon, ComesAtTheSmallestSystemSizeThatIsLargeEnough) {
    const TempFolder folder;
    const Path document = folder.write("notes.txt", "a");
    const struct { int drawn, given; } cases[] = {{16, 16}, {29, 32}, {32, 32}, {42, 48}, {48, 48}};
    for (const Path& path : {platform::command_interpreter(), document}) {
        for (const auto& c : cases) {
            const Result<RgbaPicture> icon = platform::shell_icon_rgba(path, c.drawn);
            ASSERT_TRUE(icon) << path.text() << ": " << icon.error();
            EXPECT_EQ(icon->width, c.given) << path.text() << " at " << c.drawn;
        }
    }
}

}  // namespace
}  // namespace kestil
