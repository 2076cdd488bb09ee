/*
 * Drives the Help tab on a simulated screen: one test follows a contents link, the other swaps the
 * help file on disk and reloads it.
 */
#include <gtest/gtest.h>

#include "support/screen/app_screen.h"

namespace kestil {
namespace {

TEST(HelpTab, AContentsLinkScrollsItsSectionToTheTop) {
    AppScreen screen;
    screen.start_on("Help");
    screen.click("Docking and hiding");
    EXPECT_NEAR(screen.find("Docking and hiding").min.y, screen.find("help page").min.y, 1);
    EXPECT_FALSE(screen.shows("Kestil Help"));
}

TEST(HelpTab, TheUsersOwnTextShowsAfterReload) {
    AppScreen screen;
    screen.start_on("Help");
    screen.click("Edit Help Text");
    EXPECT_TRUE(screen.read_data("help.md").starts_with("# Kestil Help\n"));

    // The file is replaced behind the app's back, so the old title must stay on show until Reload
    // reads it again.
    const Path file = screen.write_data("help.md", "# Mine\nsome **words**");
    screen.open_error = "no editor";
    screen.click("Edit Help Text");
    EXPECT_TRUE(screen.logged("Help: could not open " + file.text() + ": no editor"));
    EXPECT_TRUE(screen.shows("Kestil Help"));

    screen.click("Reload");
    EXPECT_TRUE(screen.shows("Mine") && screen.shows("some words"));
    EXPECT_TRUE(screen.logged("Help: using " + file.text()));
}

}  // namespace
}  // namespace kestil
