/*
 * Checks that links are followed only where asked, and that settings are on the disk before they
 * replace the old file. For the second, a helper program runs under strace, and its trace is read
 * in order to follow each file through write, flush and rename.
 */
#include "platform/files.h"

#include <unistd.h>

#include <map>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/process.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace kestil::platform {
namespace {

TEST(LinuxFiles, FollowLinksOnlyWhenAsked) {
    const TempFolder temp;
    temp.write("target/file", "");
    const Path link = temp / "target/link";
    // The target is relative to the link's own folder, so following the link leads back to that
    // folder, while the link itself is neither a file nor a folder.
    ASSERT_EQ(symlink(".", link.text().c_str()), 0);

    EXPECT_EQ(file_info(link)->kind, FileKind::Folder);
    EXPECT_EQ(own_file_info(link)->kind, FileKind::Link);
    const auto entries = list_folder(temp / "target");
    for (const FolderEntry& entry : *entries) {
        EXPECT_EQ(entry.info.kind, entry.name == "link" ? FileKind::Link : FileKind::File);
    }
}

// What the system was asked, in order, with each descriptor's path, as strace writes it.
std::vector<std::string> traced_calls(const TempFolder& temp, std::vector<std::string> command) {
    // These calls cover opening, writing, flushing and renaming. The -y below adds the path to
    // each descriptor, which the patterns for writes and flushes need.
    constexpr std::string_view CALLS =
        "trace=openat,write,fsync,fdatasync,rename,renameat,renameat2";
    // The leak checker cannot work under a tracer.
    command.insert(command.begin(), {"-f", "-y", "-qq", "-E", "ASAN_OPTIONS=detect_leaks=0", "-o",
                                     (temp / "trace").text(), "-e", std::string(CALLS)});
    auto tracer = ChildProcess::start({"strace", command, {}, temp / "work", true});
    // ASSERT_TRUE returns without a value and so cannot be used here; the next line therefore
    // gives -1 when the tracer did not start.
    EXPECT_TRUE(tracer) << tracer.error();
    EXPECT_EQ(tracer ? tracer->wait() : -1, 0);
    std::vector<std::string> calls;
    std::istringstream lines(temp.read("trace"));
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    return calls;
}

TEST(LinuxFiles, SettingsReachTheDiskBeforeTheyReplaceTheFileAndTheOldOnesAreCopiedSo) {
    const TempFolder temp;
    // Creates the work folder, in which the traced program is started.
    temp.write("work/.keep", "");
    const Path old = temp.write("old/kestil.json", R"({"auto_close_secs": 15})");
    const std::vector<std::string> calls =
        traced_calls(temp, {std::string(KESTIL_TEST_PROGRAMS_DIR) + "/saver", old.text()});

    // A path is written from "write(3</…/work/kestil.tmp>, …" until "fsync(3</…/kestil.tmp>)".
    const std::regex written(R"re(^\d+ +write\(\d+<([^>]*)>)re");
    const std::regex flushed(R"re(^\d+ +f(?:data)?sync\(\d+<([^>]*)>)re");
    // Only a rename that returned 0 matches. The first group is the old path and the second the
    // new one, for whichever of the three calls was used.
    const std::regex renamed(
        R"re(^\d+ +rename(?:at2?)?\(.*"([^"]*)", .*"([^"]*)"(?:, \w+)?\) += 0)re");
    const std::regex opened_for_writing(
        R"re(^\d+ +openat\(.*"([^"]*kestil\.json)", O_(?:WR|RDWR))re");
    // A write sets the name to true and a flush back to false, so a rename that finds true came
    // too early. A name not seen before reads as false.
    std::map<std::string, bool> waiting_for_disk;  // by file name
    int renames = 0;
    for (const std::string& call : calls) {
        std::smatch match;
        const auto name = [&](int group) { return Path(match[group].str()).file_name(); };
        if (std::regex_search(call, match, written)) waiting_for_disk[name(1)] = true;
        if (std::regex_search(call, match, flushed)) waiting_for_disk[name(1)] = false;
        if (std::regex_search(call, match, renamed)) {
            ++renames;
            EXPECT_EQ(name(2), "kestil.json") << call;
            EXPECT_FALSE(waiting_for_disk[name(1)]) << "renamed before it was on disk: " << call;
        }
        // Opened for writing, the settings file could be left half written if the program stopped;
        // it may only appear by a rename.
        EXPECT_FALSE(std::regex_search(call, match, opened_for_writing)) << call;
    }
    EXPECT_EQ(renames, 2) << "a copy and a save";
    // The value from the old folder must have come through both the copy and the save.
    EXPECT_TRUE(temp.read("work/kestil.json").find("\"auto_close_secs\": 15") != std::string::npos);
}

}  // namespace
}  // namespace kestil::platform
