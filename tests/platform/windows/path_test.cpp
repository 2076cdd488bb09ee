#include "platform/path.h"

#include <gtest/gtest.h>

namespace kestil {
namespace {

TEST(WindowsPath, KnowsDrivesAndShares) {
    const struct {
        std::string_view path, parent;
        bool absolute;
    } cases[] = {
        {R"(C:\a)", R"(C:\)", true},
        {R"(C:\)", "", true},
        {"C:a", "C:", false},
        {R"(\a/b)", R"(\a)", false},
        {R"(\\server\share\a)", R"(\\server\share\)", true},
        {R"(\\server\share)", "", true},
        {R"(\\?\UNC\server\share\a)", R"(\\?\UNC\server\share\)", true},
        {"https://example.com", "https:", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Path(c.path).parent().text(), c.parent);
        EXPECT_EQ(Path(c.path).is_absolute(), c.absolute) << c.path;
    }
    EXPECT_EQ(Path("c:/Tools/a.exe"), Path(R"(C:\Tools\a.exe)"));
    EXPECT_EQ((Path(R"(C:\)") / "a" / "b").text(), R"(C:\a\b)");
    EXPECT_EQ((Path(R"(C:\a)") / "D:/b").text(), "D:/b");
}

}  // namespace
}  // namespace kestil
