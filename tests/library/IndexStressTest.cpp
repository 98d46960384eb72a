// Several processes saving and removing on one index at once, as an office
// does on a shared folder: no saved line is lost, no number is given twice,
// each line's document holds that save's text, and a reader never sees the
// index empty or cut. Then the same with processes killed at random moments,
// and both again as an unprivileged user in shared folders with the sticky
// bit, among another user's leftover temporaries.
// Short by default; TAVREL_STRESS=long makes every run forty times longer.

#include "IndexFixture.h"
#include "library/IndexLines.h"
#include "tests/support/Unprivileged.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

namespace tavrel::indextest {
namespace {

int scale()
{
    const char* stress = std::getenv("TAVREL_STRESS");
    return stress && std::string_view(stress) == "long" ? 40 : 1;
}

std::string textOf(const std::string& description) { return "text of " + description + "\r\n"; }
std::string fileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

class IndexStress : public IndexTest {
protected:
    void SetUp() override
    {
        IndexTest::SetUp();
        writeIndex("1.wri Anchor\r\n");
        std::ofstream(root_ / "docs" / "1.wri", std::ios::binary) << textOf("Anchor");
    }

    // The users save every document with its answers.
    static std::string answersOf(const std::string& description) { return "; Title: " + description + "\r\n@1=a\r\n"; }

    // A user's session: `operations` saves, and after every third a removal
    // of one of this user's own documents. Each success is logged when it
    // has returned, one line "S" or "R", file name, description; a removal
    // is logged as "r" before it starts too.
    static void work(int user, int operations, const fs::path& log)
    {
        RecordingReporter reporter;
        const DocumentIndex index(reporter);
        std::mt19937 random(static_cast<unsigned>(user * 7919 + getpid()));
        std::vector<DocumentEntry> mine;
        for (int n = 0; n < operations; ++n) {
            const std::string description = "user " + std::to_string(user) + " save " + std::to_string(n);
            const SavedDocument saved = index.saveDocument(description, textOf(description), answersOf(description));
            if (!saved.saved())
                _exit(10);
            mine.push_back({fileNameOf(saved.path), description});
            std::ofstream(log, std::ios::app) << "S " << mine.back().fileName << " " << description << "\n";
            if (n % 3 == 2) {
                const std::size_t pick = random() % mine.size();
                // Logged before as well: a kill may come between the removal and its log.
                std::ofstream(log, std::ios::app) << "r " << mine[pick].fileName << " " << mine[pick].description << "\n";
                if (!index.removeDocument(mine[pick]).empty())
                    _exit(11);
                std::ofstream(log, std::ios::app) << "R " << mine[pick].fileName << " " << mine[pick].description << "\n";
                mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(pick));
            }
        }
    }

    // The lines that must be listed by the logs: saved and not removed. A
    // removal that was begun but not logged as done may or may not have
    // happened, and then its number may have been given again.
    std::map<std::string, std::string> loggedLines() const
    {
        std::map<std::string, std::pair<std::string, bool>> lines{{"1.wri", {"Anchor", true}}};  // sure to be listed
        std::ifstream in(log());
        std::string kind, name, description;
        while (in >> kind >> name && std::getline(in >> std::ws, description)) {
            const auto found = lines.find(name);
            const bool same = found != lines.end() && found->second.first == description;
            if (kind == "S") {
                EXPECT_TRUE(found == lines.end() || !found->second.second) << name << " given twice";
                lines[name] = {description, true};
            } else if (kind == "r" && same) {
                found->second.second = false;
            } else if (kind == "R") {
                EXPECT_TRUE(found != lines.end()) << name << " removed but never listed";
                if (same)
                    lines.erase(found);
            }
        }
        std::map<std::string, std::string> sure;
        for (const auto& [name, line] : lines) {
            if (line.second)
                sure.emplace(name, line.first);
        }
        return sure;
    }

    // Every listed document is there with its save's text, no file name is
    // listed twice, and DOC holds nothing else but unlisted leftovers of kills.
    std::map<std::string, std::string> listedLines() const
    {
        std::map<std::string, std::string> lines;
        const std::string bytes = indexBytes();
        EXPECT_EQ(completeLines(bytes), bytes);
        for (const IndexLine& line : indexLines(bytes)) {
            const std::string name(line.fileName());
            const std::string description(line.description());
            EXPECT_TRUE(lines.emplace(name, description).second) << name << " listed twice";
            EXPECT_EQ(readBytes(root_ / "docs" / name), textOf(description)) << name;
            if (description.starts_with("user ")) {
                EXPECT_EQ(readBytes(answersPathFor((root_ / "docs" / name).string())), answersOf(description)) << name;
            }
        }
        return lines;
    }

    // One log for all users, appended to in single writes, so it is in the
    // order things happened.
    fs::path log() const { return root_ / "users.log"; }

    // The index moved to another folder and DOCIDX naming a link to it.
    fs::path linkIndex() const
    {
        const fs::path target = root_ / "office" / "all.idx";
        fs::create_directories(target.parent_path());
        fs::rename(indexPath(), target);
        fs::create_symlink(target, indexPath());
        return target;
    }

    // The index and DOC in folders with the sticky bit (mode 1777), where
    // another user left temporaries under the names a save takes first and a
    // few past them; every process of the run becomes the user "nobody"
    // (enterUser), who may not remove them, as root could.
    void shareFoldersWithLeftovers()
    {
        constexpr uid_t other = test::unprivilegedId - 1;
        for (const fs::path& folder : {root_, root_ / "docs"}) {
            ASSERT_EQ(chmod(folder.c_str(), 01777), 0);
            std::vector<std::string> names{"docs.tmp", "docs.tmp.a", "docs.tmp.30", "docs.tmp.47"};
            for (unsigned slot = 0; slot < 20; ++slot)
                names.push_back("docs.tmp." + std::to_string(slot));
            for (const std::string& name : names) {
                const fs::path path = folder / name;
                std::ofstream(path) << "left by another user: " << path.string();
                ASSERT_EQ(chown(path.c_str(), other, other), 0);
                leftovers_.push_back(path.string());
            }
        }
        // The office's index and its first document are the users' own.
        for (const fs::path& path : {indexPath(), root_ / "docs" / "1.wri"})
            ASSERT_EQ(chown(path.c_str(), test::unprivilegedId, test::unprivilegedId), 0);
        std::sort(leftovers_.begin(), leftovers_.end());
    }
    // A process of the run as the user it is to be, before its first operation.
    void enterUser() const
    {
        if (!leftovers_.empty() && !test::dropRoot().empty())
            _exit(30);
    }
    void expectLeftoversUntouched() const
    {
        for (const std::string& path : leftovers_) {
            struct stat info {};
            ASSERT_EQ(lstat(path.c_str(), &info), 0) << path << " was removed";
            EXPECT_EQ(info.st_uid, test::unprivilegedId - 1) << path;
            EXPECT_EQ(readBytes(path), "left by another user: " + path);
        }
    }
    std::size_t leftoversIn(const fs::path& folder) const
    {
        return static_cast<std::size_t>(std::count_if(leftovers_.begin(), leftovers_.end(), [&](const std::string& path) {
            return fs::path(path).parent_path() == folder;
        }));
    }

    void usersSavingAndRemovingAtOnce();
    void usersKilledAtRandomMoments();

    std::vector<std::string> leftovers_;  // another user's files, in sorted order
};

// Changing what another user left takes root, which would also hide the
// fault: the users must be someone else.
#define SKIP_UNLESS_ROOT()                                                                                             \
    if (geteuid() != 0)                                                                                                \
    GTEST_SKIP() << "only root can plant another user's files and then run the users as the unprivileged user nobody"

TEST_F(IndexStress, UsersSavingAndRemovingAtOnceLoseNothing) { usersSavingAndRemovingAtOnce(); }

TEST_F(IndexStress, UsersOnALinkedIndexLoseNothing)
{
    const fs::path target = linkIndex();
    usersSavingAndRemovingAtOnce();
    EXPECT_TRUE(fs::is_symlink(indexPath()));
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1)
        << "nothing but the index beside it";
}

TEST_F(IndexStress, UnprivilegedUsersInAStickySharedFolderLoseNothingAndLeaveAnotherUsersFiles)
{
    SKIP_UNLESS_ROOT();
    shareFoldersWithLeftovers();
    usersSavingAndRemovingAtOnce();
    expectLeftoversUntouched();
}

void IndexStress::usersSavingAndRemovingAtOnce()
{
    const int users = 4;
    const int operations = 24 * scale();
    const pid_t reader = fork();
    if (reader == 0) {
        enterUser();
        // Polls the list until killed; any read without the anchor, or with a
        // line no save wrote, ends it with a failure.
        RecordingReporter reporter;
        const DocumentIndex index(reporter);
        for (;;) {
            const auto entries = index.listDocuments();
            if (!entries || entries->empty() || entries->front() != DocumentEntry{"1.wri", "Anchor"})
                _exit(20);
            for (const DocumentEntry& entry : *entries) {
                if (entry.description != "Anchor" && !entry.description.starts_with("user "))
                    _exit(21);
            }
        }
    }
    std::vector<pid_t> children;
    const auto started = std::chrono::steady_clock::now();
    for (int user = 0; user < users; ++user) {
        const pid_t child = fork();
        if (child == 0) {
            enterUser();
            work(user, operations, log());
            _exit(0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a user's operation failed: " << status;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    int readerStatus = 0;
    EXPECT_EQ(waitpid(reader, &readerStatus, WNOHANG), 0) << "the reader saw a damaged list: " << readerStatus;
    kill(reader, SIGKILL);
    waitpid(reader, nullptr, 0);

    const std::map<std::string, std::string> listed = listedLines();
    EXPECT_EQ(listed, loggedLines());
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& file : fs::directory_iterator(root_ / "docs"))
        ++files;
    // Every listed user's document has its answers beside it; the anchor has none.
    EXPECT_EQ(files - leftoversIn(root_ / "docs"), 2 * listed.size() - 1)
        << "a removed document's file or answers are left, or a temporary";
    std::cout << "stress: " << users << " users and a reader, " << users * operations << " saves and "
              << users * (operations / 3) << " removals in " << seconds << " s, " << listed.size() - 1
              << " lines left, none lost\n";
}

// Users killed with SIGKILL at random moments of their saves and removals:
// every listed document is whole, no number is listed twice, every logged
// save not logged as removed is still listed, and whatever a kill left
// unlisted or half-made is cleared or ignored by the users after it.
// A writer that lets go of the index and takes it again at once, as a batch
// saving row after row does, still lets a waiting save in: the waiter wakes
// as the writer closes the index, not only at its next try, which would
// seldom fall in the moment between two of the writer's saves.
TEST_F(IndexStress, ASaveGetsInBetweenTheSavesOfABusyWriter)
{
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        for (bool first = true;; first = false) {
            const int fd = ::open(indexPath().c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            if (fd < 0 || ::fcntl(fd, F_OFD_SETLKW, &lock) != 0)
                _exit(1);
            if (first && ::write(started[1], "s", 1) != 1)
                _exit(1);
            // A save's syncs on a slow disk.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::close(fd);
        }
    }
    char byte = 0;
    ASSERT_EQ(::read(started[0], &byte, 1), 1);
    RecordingReporter reporter;
    DocumentIndex index(reporter);
    index.setLockWait(std::chrono::milliseconds(1000));
    for (int k = 0; k < 10; ++k) {
        const std::string description = "between " + std::to_string(k);
        EXPECT_TRUE(index.saveDocument(description, textOf(description)).saved()) << k;
    }
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    ::close(started[0]);
    ::close(started[1]);
}

TEST_F(IndexStress, UsersKilledAtRandomMomentsLeaveAWholeIndex) { usersKilledAtRandomMoments(); }

TEST_F(IndexStress, UsersKilledAtRandomMomentsOnALinkedIndexLeaveAWholeIndex)
{
    const fs::path target = linkIndex();
    usersKilledAtRandomMoments();
    EXPECT_TRUE(fs::is_symlink(indexPath()));
    for (const fs::path& file : fs::directory_iterator(target.parent_path()))
        EXPECT_EQ(file.filename(), "all.idx") << "a kill's temporary beside the index is cleared";
}

TEST_F(IndexStress, UnprivilegedUsersKilledInAStickySharedFolderLeaveAWholeIndexAndAnotherUsersFiles)
{
    SKIP_UNLESS_ROOT();
    shareFoldersWithLeftovers();
    usersKilledAtRandomMoments();
    expectLeftoversUntouched();
}

void IndexStress::usersKilledAtRandomMoments()
{
    const int users = 3;
    const int kills = 20 * scale();
    std::mt19937 random(12345);
    std::vector<pid_t> children(users, 0);
    int generation = 0;
    const auto start = [&](int user) {
        const int id = user + users * generation++;
        const pid_t child = fork();
        if (child == 0) {
            enterUser();
            work(id, 1 << 20, log());
            _exit(0);
        }
        children[static_cast<std::size_t>(user)] = child;
    };
    for (int user = 0; user < users; ++user)
        start(user);
    for (int k = 0; k < kills; ++k) {
        std::this_thread::sleep_for(std::chrono::microseconds(1000 + random() % 15000));
        const int user = static_cast<int>(random() % users);
        kill(children[static_cast<std::size_t>(user)], SIGKILL);
        int status = 0;
        waitpid(children[static_cast<std::size_t>(user)], &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "a user stopped by itself: " << status;
        start(user);
    }
    for (const pid_t child : children) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    // A last save clears what the kills left: cut lines and temporaries; it
    // is one of the users too.
    const std::string last = leftovers_.empty() ? std::string(index_.saveDocument("last", textOf("last")).failure)
                                                : test::runUnprivileged([] {
                                                      RecordingReporter reporter;
                                                      const DocumentIndex index(reporter);
                                                      return std::string(
                                                          index.saveDocument("last", textOf("last")).failure);
                                                  });
    ASSERT_EQ(last, "");
    const std::map<std::string, std::string> listed = listedLines();
    const std::map<std::string, std::string> logged = loggedLines();
    for (const auto& [name, description] : logged) {
        const auto found = listed.find(name);
        EXPECT_TRUE(found != listed.end() && found->second == description) << name << " " << description << " lost";
    }
    std::vector<std::string> temporaries = temporaryFiles();
    std::sort(temporaries.begin(), temporaries.end());
    EXPECT_EQ(temporaries, leftovers_) << "only another user's files are left";
    std::cout << "kills: " << users << " users, " << kills << " killed at random, " << listed.size()
              << " lines listed, every logged save still listed, every listed document whole\n";
}

}  // namespace
}  // namespace tavrel::indextest
