// Many users make the first save into a missing index at once: each gets a
// number of their own, whatever their count.

#include "IndexFixture.h"
#include "library/IndexLines.h"

#include <sys/wait.h>

#include <map>

namespace tavrel::indextest {
namespace {

class FirstSaveRace : public IndexTest {};

TEST_F(FirstSaveRace, SixteenUsersSavingFirstAtOnceAllGetANumber)
{
    constexpr int users = 16;
    constexpr int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        // Without the index and the documents of the round before, the saves would append to an
        // index already there and the race to make it would run only once.
        fs::remove(indexPath());
        fs::remove_all(root_ / "docs");
        fs::create_directories(root_ / "docs");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        std::vector<pid_t> children;
        for (int user = 0; user < users; ++user) {
            const pid_t child = fork();
            if (child == 0) {
                // Each child must give up its copy of the write end: read() returns at end of file
                // only when no process holds that end open, so a child keeping its own would wait
                // for ever.
                close(ready[1]);
                char go;
                (void)!read(ready[0], &go, 1);  // all start together when the pipe closes
                RecordingReporter reporter;
                const std::string description = "user " + std::to_string(user);
                const SavedDocument saved =
                    DocumentIndex(reporter).saveDocument(description, "text of " + description, "@1=" + description);
                // _exit skips the destructors and exit handlers of the copied test process. The
                // exit status alone carries the result, as a failed expectation in a child would
                // not reach the parent's test run.
                _exit(saved.saved() && reporter.shown.empty() ? 0 : 1);
            }
            children.push_back(child);
        }
        close(ready[0]);
        // This closes the last write end and so starts the saves; it has to come after the final
        // fork.
        close(ready[1]);
        int failed = 0;
        for (const pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            failed += !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        EXPECT_EQ(failed, 0) << "round " << round;
        std::map<std::string, std::string> listed;
        const std::string bytes = indexBytes();
        for (const IndexLine& line : indexLines(bytes)) {
            const std::string name(line.fileName()), description(line.description());
            EXPECT_TRUE(listed.emplace(name, description).second) << name << " listed twice";
            EXPECT_EQ(readBytes(root_ / "docs" / name), "text of " + description);
            EXPECT_EQ(readBytes(answersPathFor((root_ / "docs" / name).string())), "@1=" + description);
        }
        // Sixteen different names, each with its own user's text and answers, show that no save
        // took or overwrote another's number.
        EXPECT_EQ(listed.size(), static_cast<std::size_t>(users)) << bytes;
        EXPECT_EQ(temporaryFiles(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace tavrel::indextest
