#include "platform/path.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace kestil {
namespace {

TEST(Path, SplitsIntoParentNameAndExtension) {
    const struct {
        std::string_view path, parent, name, extension, as_tmp;
    } cases[] = {
        {"/a/b.tar.gz", "/a", "b.tar.gz", "gz", "/a/b.tar.tmp"},
        {"a.d//b/", "a.d", "b", "", "a.d//b.tmp"},
        {"/.profile", "/", ".profile", "", "/.profile.tmp"},
        {"./a.", ".", "a.", "", "./a.tmp"},
        {"a/..", "a", "", "", "a/.."},
        {"/", "", "", "", "/"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const Path path(c.path);
        EXPECT_EQ(path.parent().text(), c.parent);
        EXPECT_EQ(path.file_name(), c.name);
        EXPECT_EQ(path.extension(), c.extension);
        EXPECT_EQ(path.with_extension("tmp").text(), c.as_tmp);
    }
}

TEST(Path, ComparesWholeComponents) {
    EXPECT_EQ(Path("/a//./b/"), Path("/a") / "b");
    EXPECT_NE(Path("/a/b"), Path("/a/B"));
    EXPECT_NE(Path("/a"), Path("a"));
    EXPECT_TRUE(Path("/a/b/c").starts_with(Path("/a/b/")));
    EXPECT_FALSE(Path("/a/bc").starts_with(Path("/a/b")));
    EXPECT_EQ(fmt::format("{}", Path("a") / "/b"), "/b");
}

}  // namespace
}  // namespace kestil
