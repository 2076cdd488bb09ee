/*
 * Backs up a folder tree 10,000 levels deep on a thread with a 1 MiB stack, so code that recurses
 * once per level would run out of stack here. DeepTree builds the tree and takes it down again,
 * and run_with_small_stack runs both kinds of backup on that thread. The outcome is judged
 * afterwards on the test's own thread.
 */
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include "core/backup/backup.h"
#include "core/backup/data_backup.h"
#include "platform/clock.h"
#include "support/temp_folder.h"

namespace kestil {
namespace {

using testing::Contains;
using testing::HasSubstr;

constexpr int DEPTH = 10'000;
// A worker's stack on Windows is of this order.
constexpr std::size_t STACK_SIZE = 1 << 20;

// Made and removed a level at a time through descriptors, since its paths outgrow what one call
// takes.
class DeepTree {
public:
    explicit DeepTree(const Path& root) : root_(root) {
        mkdir(root.text().c_str(), S_IRWXU);
        int folder = open(root.text().c_str(), O_DIRECTORY);
        for (int level = 0; level < DEPTH && folder >= 0; ++level) {
            mkdirat(folder, "d", S_IRWXU);
            // Only the current level's descriptor stays open, so the depth does not use up the
            // descriptor limit.
            const int inner = openat(folder, "d", O_DIRECTORY);
            close(folder);
            folder = inner;
        }
        close(folder);
    }
    DeepTree(const DeepTree&) = delete;
    DeepTree& operator=(const DeepTree&) = delete;
    ~DeepTree() {
        const int top = open(root_.text().c_str(), O_DIRECTORY);
        // Lifts the second level out to "t", removes the emptied first level and puts "t" in its
        // place. Each round takes away one level with paths of at most three characters, until "d"
        // holds no "d".
        while (renameat(top, "d/d", top, "t") == 0) {
            unlinkat(top, "d", AT_REMOVEDIR);
            renameat(top, "t", top, "d");
        }
        unlinkat(top, "d", AT_REMOVEDIR);
        close(top);
    }

private:
    Path root_;
};

template <typename Body>
void run_with_small_stack(Body body) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, STACK_SIZE);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* work) -> void* {
                      (*static_cast<Body*>(work))();
                      return nullptr;
                  },
                  &body),
              0);
    // The body lives on the caller's stack, so the caller must wait here.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST(DeepTree, GivesAnErrorNotACrash) {
    const TempFolder folder;
    const DeepTree tree(folder / "data");
    folder.write("data/top", "");
    BackupJobState state;
    std::optional<std::string> data_backup;
    run_with_small_stack([&] {
        write_backup_zip(
            {folder / "a.zip", "", {{(folder / "data").text(), ProfileItemKind::Folder}}}, state);
        data_backup =
            data_backup_job({folder / "data", folder / "backups", platform::unix_millis(), 1, true})
                .text;
    });
    ASSERT_TRUE(state.result && *state.result);
    EXPECT_TRUE(state.had_errors);
    // At two bytes a level the full path reaches about 20,000 bytes, while Linux takes 4096.
    EXPECT_THAT(state.log_lines, Contains(HasSubstr("File name too long")));
    EXPECT_THAT(data_backup, testing::Optional(HasSubstr("File name too long")));
}

}  // namespace
}  // namespace kestil
