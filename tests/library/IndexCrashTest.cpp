// A save or a removal killed with SIGKILL at any point leaves the index as it
// was before or as it is after the operation, and the next run works on it.
// The operation runs in a child process whose file layer kills the process
// just before or just after its k-th file call, for every k up to the
// operation's last call.

#include "IndexFixture.h"
#include "library/IndexLines.h"

#include <signal.h>
#include <sys/wait.h>

#include <functional>

namespace tavrel::indextest {
namespace {

class KillingFileSystem : public FileSystem {
public:
    KillingFileSystem(int killAt, bool afterCall) : killAt_(killAt), afterCall_(afterCall) {}

    // Makes one file call, killing the process before or after it when it is the k-th.
    template <typename F>
    auto call(F f)
    {
        const bool killHere = ++calls_ == killAt_;
        if (killHere && !afterCall_)
            raise(SIGKILL);
        auto result = f();
        if (killHere)
            raise(SIGKILL);
        return result;
    }

    std::optional<std::string> readFile(const std::string& path) override
    {
        return call([&] { return FileSystem::readFile(path); });
    }
    bool exists(const std::string& path) override { return call([&] { return FileSystem::exists(path); }); }
    int open(const std::string& path, int flags, mode_t mode) override
    {
        return call([&] { return FileSystem::open(path, flags, mode); });
    }
    bool write(int fd, std::string_view bytes) override { return call([&] { return FileSystem::write(fd, bytes); }); }
    bool sync(int fd) override { return call([&] { return FileSystem::sync(fd); }); }
    bool truncate(int fd, std::size_t size) override { return call([&] { return FileSystem::truncate(fd, size); }); }
    bool close(int fd) override { return call([&] { return FileSystem::close(fd); }); }
    bool rename(const std::string& from, const std::string& to) override
    {
        return call([&] { return FileSystem::rename(from, to); });
    }
    bool remove(const std::string& path) override { return call([&] { return FileSystem::remove(path); }); }

private:
    int killAt_;
    bool afterCall_;
    int calls_ = 0;
};

using Operation = std::function<bool(const DocumentIndex&)>;

struct CrashCase {
    const char* name;
    friend void PrintTo(const CrashCase& row, std::ostream* os) { *os << row.name; }
    std::optional<std::string> before;  // nothing: no index yet
    Operation operation;
    std::string after;
};

class KilledOperation : public IndexTest, public testing::WithParamInterface<CrashCase> {
protected:
    // Runs the operation in a child killed at call k; true when it was killed.
    bool runKilledAt(int k, bool afterCall)
    {
        const pid_t child = fork();
        if (child == 0) {
            RecordingReporter reporter;
            KillingFileSystem files(k, afterCall);
            const bool ok = GetParam().operation(DocumentIndex(reporter, files));
            _exit(ok ? 0 : 1);
        }
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) {
            EXPECT_EQ(WTERMSIG(status), SIGKILL);
            return true;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the operation failed without a kill";
        return false;
    }

    void restoreBefore() const
    {
        fs::remove(indexPath());
        fs::remove(temporaryPath());
        if (GetParam().before)
            writeIndex(*GetParam().before);
    }
};

TEST_P(KilledOperation, LeavesTheIndexAsBeforeOrAsAfter)
{
    int points = 0;
    for (const bool afterCall : {false, true}) {
        for (int k = 1;; ++k) {
            restoreBefore();
            if (!runKilledAt(k, afterCall))
                break;
            ++points;
            SCOPED_TRACE("killed " + std::string(afterCall ? "after" : "before") + " file call " + std::to_string(k));
            const bool asBefore = GetParam().before ? fs::exists(indexPath()) && indexBytes() == *GetParam().before
                                                    : !fs::exists(indexPath());
            const bool asAfter = fs::exists(indexPath()) && indexBytes() == GetParam().after;
            EXPECT_TRUE(asBefore || asAfter) << "index after the kill: \"" << indexBytes() << "\"";

            // The next run finishes the job on whatever the kill left.
            if (asBefore) {
                EXPECT_TRUE(GetParam().operation(index_));
                EXPECT_EQ(indexBytes(), GetParam().after);
            }
            EXPECT_TRUE(index_.appendDocumentEntry("Next").empty());
            EXPECT_TRUE(index_.removeDocumentEntry(indexLines(indexBytes()).size() - 1));
            EXPECT_EQ(indexBytes(), GetParam().after);
            EXPECT_FALSE(fs::exists(temporaryPath()));
        }
    }
    EXPECT_GT(points, 2);  // the operation makes file calls at all
}

const std::string three = "1.wri First will\r\n2.wri Lease for Main Street\r\n3.wri  Starts with a blank\r\n";

bool save(const DocumentIndex& index) { return index.appendDocumentEntry("New lease").empty(); }

INSTANTIATE_TEST_SUITE_P(Cases, KilledOperation, testing::Values(
    CrashCase{"append", three, save, three + "4.wri New lease\r\n"},
    CrashCase{"first_save_creates_the_index", std::nullopt, save, "1.wri New lease\r\n"},
    CrashCase{"append_after_ctrl_z", "1.wri a\r\n\x1a", save, "1.wri a\r\n2.wri New lease\r\n"},
    CrashCase{"remove_middle", three, [](const DocumentIndex& index) { return index.removeDocumentEntry(1); },
              "1.wri First will\r\n3.wri  Starts with a blank\r\n"},
    CrashCase{"remove_only_line", "1.wri a\r\n", [](const DocumentIndex& index) { return index.removeDocumentEntry(0); },
              ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrel::indextest
