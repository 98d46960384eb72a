// A save or a removal killed with SIGKILL at any point leaves the index as it
// was before or as it is after the operation, every listed document whole,
// and at most an unlisted document file; the next run works on it and clears
// the temporary files left. The operation runs in a child process whose file
// layer kills the process just before or just after its k-th file call, for
// every k up to the operation's last call. Then the same as an unprivileged
// user in shared folders with the sticky bit, among another user's leftover
// temporaries, which stay as they were.

#include "IndexFixture.h"
#include "library/IndexLines.h"
#include "tests/support/Unprivileged.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <regex>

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

    bool exists(const std::string& path) override { return call([&] { return FileSystem::exists(path); }); }
    std::optional<struct stat> status(const std::string& path) override
    {
        return call([&] { return FileSystem::status(path); });
    }
    int open(const std::string& path, int flags, mode_t mode) override
    {
        return call([&] { return FileSystem::open(path, flags, mode); });
    }
    std::optional<struct stat> status(int fd) override { return call([&] { return FileSystem::status(fd); }); }
    std::optional<std::string> readAll(int fd, std::size_t limit) override
    {
        return call([&] { return FileSystem::readAll(fd, limit); });
    }
    bool tryLock(int fd, bool exclusive) override { return call([&] { return FileSystem::tryLock(fd, exclusive); }); }
    // A line written in two halves, so that a kill can come between them.
    bool write(int fd, std::string_view bytes) override
    {
        const std::size_t half = bytes.size() / 2;
        return call([&] { return FileSystem::write(fd, bytes.substr(0, half)); }) &&
               call([&] { return FileSystem::write(fd, bytes.substr(half)); });
    }
    bool sync(int fd) override { return call([&] { return FileSystem::sync(fd); }); }
    bool truncate(int fd, std::size_t size) override { return call([&] { return FileSystem::truncate(fd, size); }); }
    bool changeModeAndGroup(int fd, mode_t mode, gid_t group) override
    {
        return call([&] { return FileSystem::changeModeAndGroup(fd, mode, group); });
    }
    bool close(int fd) override { return call([&] { return FileSystem::close(fd); }); }
    bool rename(const std::string& from, const std::string& to) override
    {
        return call([&] { return FileSystem::rename(from, to); });
    }
    bool link(const std::string& from, const std::string& to) override
    {
        return call([&] { return FileSystem::link(from, to); });
    }
    bool remove(const std::string& path) override { return call([&] { return FileSystem::remove(path); }); }

private:
    int killAt_;
    bool afterCall_;
    int calls_ = 0;
};

using Operation = std::function<bool(const DocumentIndex&)>;

const std::string savedText = "The new lease\r\nsigned twice\r\n";
const std::string savedAnswers = "; Script: \\lease.bld\r\n; Title: Lease\r\n@1=Ann\r\n";

struct CrashCase {
    const char* name;
    friend void PrintTo(const CrashCase& row, std::ostream* os) { *os << row.name; }
    std::optional<std::string> before;  // nothing: no index yet
    Operation operation;
    std::string after;  // for a save: the lines before the new one, which may have any free number
    bool saves;
    bool withAnswers = false;  // the saved document has an answers file
};

class KilledOperation : public IndexTest, public testing::WithParamInterface<CrashCase> {
protected:
    // Runs the operation in a child killed at call k; true when it was killed.
    bool runKilledAt(int k, bool afterCall)
    {
        const pid_t child = fork();
        if (child == 0) {
            if (shared_ && !test::dropRoot().empty())
                _exit(30);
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
        fs::remove_all(root_ / "docs");
        fs::create_directories(root_ / "docs");
        for (const fs::path& file : fs::directory_iterator(root_)) {
            if (file.filename().string().starts_with("docs."))
                fs::remove(file);
        }
        if (GetParam().before) {
            writeIndex(*GetParam().before);
            for (const IndexLine& line : indexLines(*GetParam().before))
                std::ofstream(root_ / "docs" / std::string(line.fileName())) << line.fileName();
        }
        if (shared_)
            shareFolders();
    }

    // The index's folder and DOC with the sticky bit (mode 1777), the index
    // and the documents the user nobody's, and another user's temporaries
    // under the first names a change takes.
    void shareFolders() const
    {
        for (const fs::path& folder : {root_, root_ / "docs"}) {
            ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
            for (const fs::path& file : fs::directory_iterator(folder)) {
                if (file.filename() != "docs") {
                    ASSERT_EQ(chown(file.c_str(), test::unprivilegedId, test::unprivilegedId), 0);
                }
            }
        }
        for (const std::string& path : leftovers()) {
            std::ofstream(path) << "left by another user";
            ASSERT_EQ(chown(path.c_str(), test::unprivilegedId - 1, test::unprivilegedId - 1), 0);
        }
    }
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> paths;
        for (const fs::path& folder : {root_, root_ / "docs"}) {
            for (const char* name : {"docs.tmp", "docs.tmp.0", "docs.tmp.1", "docs.tmp.2", "docs.tmp.5"})
                paths.push_back((folder / name).string());
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    // An operation of the next run, as the user the killed one was.
    bool asUser(const std::function<bool()>& operation) const
    {
        if (!shared_)
            return operation();
        return test::runUnprivileged([&] { return std::string(operation() ? "done" : "failed"); }) == "done";
    }

    void killedAtEveryPoint();

    bool shared_ = false;

    // What the index lists: a line cut short by the kill is not an entry.
    bool isAfter(const std::string& onDisk) const
    {
        const std::string bytes(completeLines(onDisk));
        if (!GetParam().saves)
            return bytes == GetParam().after;
        static const std::regex newLine("[0-9]+\\.wri New lease\r\n");
        return bytes.starts_with(GetParam().after) &&
               std::regex_match(bytes.substr(GetParam().after.size()), newLine);
    }

    // Every listed document is there and whole: the fixture's hold their own
    // names, the saved one the text saved.
    void expectListedDocumentsWhole() const
    {
        const std::string bytes = indexBytes();
        for (const IndexLine& line : indexLines(bytes)) {
            const fs::path document = root_ / "docs" / std::string(line.fileName());
            ASSERT_TRUE(fs::exists(document)) << line.fileName();
            const bool saved = line.description() == "New lease";
            EXPECT_EQ(readBytes(document), saved ? savedText : std::string(line.fileName()));
            if (saved && GetParam().withAnswers) {
                EXPECT_EQ(readBytes(answersPathFor(document.string())), savedAnswers) << "whole before the line";
            }
        }
    }
};

TEST_P(KilledOperation, LeavesTheIndexAsBeforeOrAsAfterWithEveryListedDocumentWhole) { killedAtEveryPoint(); }

TEST_P(KilledOperation, OfAnUnprivilegedUserInAStickySharedFolderLeavesAWholeIndexAndAnotherUsersFiles)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can plant another user's files and then run the operation as the user nobody";
    shared_ = true;
    killedAtEveryPoint();
}

void KilledOperation::killedAtEveryPoint()
{
    int points = 0;
    for (const bool afterCall : {false, true}) {
        for (int k = 1;; ++k) {
            restoreBefore();
            if (!runKilledAt(k, afterCall))
                break;
            ++points;
            SCOPED_TRACE("killed " + std::string(afterCall ? "after" : "before") + " file call " + std::to_string(k));
            // A first save killed may leave the index it made empty, which
            // lists no document and numbers from 1, as no index does.
            const bool asBefore = GetParam().before ? fs::exists(indexPath()) &&
                                                          completeLines(indexBytes()) == completeLines(*GetParam().before)
                                                    : !fs::exists(indexPath()) || completeLines(indexBytes()).empty();
            const bool asAfter = fs::exists(indexPath()) && isAfter(indexBytes());
            EXPECT_TRUE(asBefore || asAfter) << "index after the kill: \"" << indexBytes() << "\"";
            if (fs::exists(indexPath()))
                expectListedDocumentsWhole();

            // The next run finishes the job on whatever the kill left.
            if (asBefore) {
                EXPECT_TRUE(asUser([&] { return GetParam().operation(index_); }));
                EXPECT_TRUE(isAfter(indexBytes())) << indexBytes();
            }
            const std::string finished = indexBytes();
            EXPECT_TRUE(asUser([&] { return index_.saveDocument("Next", "next").saved(); }));
            EXPECT_TRUE(asUser([&] { return removeAt(index_, indexLines(indexBytes()).size() - 1); }));
            EXPECT_EQ(indexBytes(), completeLines(finished));  // and a cut line is gone
            expectListedDocumentsWhole();
            std::vector<std::string> temporaries = temporaryFiles();
            std::sort(temporaries.begin(), temporaries.end());
            EXPECT_EQ(temporaries, shared_ ? leftovers() : std::vector<std::string>{}) << "another user's files stay";
            for (const std::string& path : shared_ ? leftovers() : std::vector<std::string>{})
                EXPECT_EQ(readBytes(path), "left by another user") << path;
        }
    }
    EXPECT_GT(points, 10);  // the operation makes file calls at all
    std::cout << GetParam().name << ": killed at " << points << " points, each left a whole index\n";
}

const std::string three = "1.wri First will\r\n2.wri Lease for Main Street\r\n3.wri  Starts with a blank\r\n";

bool save(const DocumentIndex& index) { return index.saveDocument("New lease", savedText).saved(); }
bool saveWithAnswers(const DocumentIndex& index)
{
    return index.saveDocument("New lease", savedText, savedAnswers).saved();
}

INSTANTIATE_TEST_SUITE_P(Cases, KilledOperation, testing::Values(
    CrashCase{"append", three, save, three, true},
    CrashCase{"first_save_creates_the_index", std::nullopt, save, "", true},
    CrashCase{"append_with_answers", three, saveWithAnswers, three, true, true},
    CrashCase{"first_save_with_answers", std::nullopt, saveWithAnswers, "", true, true},
    CrashCase{"append_after_ctrl_z", "1.wri a\r\n\x1a", save, "1.wri a\r\n", true},
    CrashCase{"append_after_a_torn_line", "1.wri a\r\n2.wri", save, "1.wri a\r\n", true},
    CrashCase{"remove_middle", three, [](const DocumentIndex& index) { return removeAt(index, 1); },
              "1.wri First will\r\n3.wri  Starts with a blank\r\n", false},
    CrashCase{"remove_only_line", "1.wri a\r\n", [](const DocumentIndex& index) { return removeAt(index, 0); },
              "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrel::indextest
