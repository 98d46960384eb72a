#include "platform/FileWrite.h"
#include "platform/TextFile.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using tavrel::replaceFile;
using tavrel::TemporaryFile;
using tavrel::test::namesIn;

namespace {

class FileReplace : public testing::Test {
protected:
    std::string read(const fs::path& path) { return tavrel::readFileBytes(path.string()).value_or("(unreadable)"); }
    void write(const fs::path& path, const std::string& text) { tavrel::test::writeBytes(path, text); }

    tavrel::test::ScratchFolder scratch_{"replace"};
    const fs::path& folder_ = scratch_.path();
};

// Someone put a link to another user's file at the document's name: the save
// replaces the link and leaves that file alone.
TEST_F(FileReplace, ALinkAtTheNameIsReplacedNotWrittenThrough)
{
    write(folder_ / "victim", "someone's profile\n");
    fs::create_symlink(folder_ / "victim", folder_ / "7.wri");
    std::string error;
    ASSERT_TRUE(replaceFile((folder_ / "7.wri").string(), "the document\r\n", error)) << error;
    EXPECT_FALSE(fs::is_symlink(folder_ / "7.wri"));
    EXPECT_EQ(read(folder_ / "7.wri"), "the document\r\n");
    EXPECT_EQ(read(folder_ / "victim"), "someone's profile\n");
}

TEST_F(FileReplace, TheFileKeepsItsModeAndANewOneFollowsTheUmask)
{
    const fs::path kept = folder_ / "kept.wri";
    write(kept, "old");
    ::chmod(kept.c_str(), 0640);
    std::string error;
    ASSERT_TRUE(replaceFile(kept.string(), "new", error)) << error;
    struct stat info;
    ASSERT_EQ(::stat(kept.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    const mode_t mask = ::umask(027);
    const fs::path fresh = folder_ / "fresh.wri";
    ASSERT_TRUE(replaceFile(fresh.string(), "new", error)) << error;
    ::umask(mask);
    ASSERT_EQ(::stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);  // no temporary left
}

TEST_F(FileReplace, AFailedSaveLeavesTheOldFileAndNoTemporary)
{
    const fs::path locked = folder_ / "locked";
    fs::create_directories(locked);
    write(locked / "7.wri", "old");
    // A folder in the way of the rename: the save fails after writing.
    fs::create_directories(folder_ / "dir.wri");
    std::string error;
    EXPECT_FALSE(replaceFile((folder_ / "dir.wri").string(), "new", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::is_directory(folder_ / "dir.wri"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

// The calls of a write, one of which fails.
struct FailingCalls : tavrel::FileCalls {
    std::string failing;

    bool fails(const char* call, int error)
    {
        if (failing != call)
            return false;
        errno = error;
        return true;
    }
    int open(const std::string& path, int flags, mode_t mode) override
    {
        return fails("open", EACCES) ? -1 : FileCalls::open(path, flags, mode);
    }
    bool write(int fd, std::string_view bytes) override
    {
        if (failing == "short write")
            FileCalls::write(fd, bytes.substr(0, bytes.size() / 2));
        return !fails("short write", ENOSPC) && !fails("write", ENOSPC) && FileCalls::write(fd, bytes);
    }
    bool sync(int fd) override { return !fails("sync", EIO) && FileCalls::sync(fd); }
    bool close(int fd) override
    {
        const bool closed = FileCalls::close(fd);
        return !fails("close", EIO) && closed;
    }
    bool rename(const std::string& from, const std::string& to) override
    {
        return !fails("rename", EXDEV) && FileCalls::rename(from, to);
    }
    bool link(const std::string& from, const std::string& to) override
    {
        return !fails("link", EPERM) && FileCalls::link(from, to);
    }
    bool renameNoReplace(const std::string& from, const std::string& to) override
    {
        return !fails("link", EINVAL) && FileCalls::renameNoReplace(from, to);
    }
};

// Whatever step fails, the write says so with its cause, the old file is
// as it was and no temporary is left, both for a write that replaces a file
// and for one that takes a new name.
TEST_F(FileReplace, AFailureAtAnyStepLeavesTheOldFileAndNoTemporary)
{
    write(folder_ / "7.wri", "old");
    for (const char* step : {"open", "write", "short write", "sync", "close", "rename", "link"}) {
        SCOPED_TRACE(step);
        FailingCalls calls;
        calls.failing = step;
        const bool replaced = [&] {
            std::optional<TemporaryFile> temporary =
                TemporaryFile::create(tavrel::hiddenTemporaryNames((folder_ / "7.wri").string()), 0666, calls);
            return temporary && temporary->write("new") && temporary->replace((folder_ / "7.wri").string());
        }();
        const int replaceError = errno;
        const bool placed = [&] {
            std::optional<TemporaryFile> temporary =
                TemporaryFile::create(tavrel::hiddenTemporaryNames((folder_ / "8.wri").string()), 0666, calls);
            return temporary && temporary->write("new") && temporary->placeNew((folder_ / "8.wri").string());
        }();
        EXPECT_EQ(replaced, std::string_view(step) == "link");
        EXPECT_EQ(placed, std::string_view(step) == "rename");
        EXPECT_NE(replaced ? errno : replaceError, 0);
        EXPECT_EQ(read(folder_ / "7.wri"), replaced ? "new" : "old");
        const std::vector<std::string> left = placed ? std::vector<std::string>{"7.wri", "8.wri"}
                                                     : std::vector<std::string>{"7.wri"};
        EXPECT_EQ(namesIn(folder_), left);
        write(folder_ / "7.wri", "old");
        fs::remove(folder_ / "8.wri");
    }
}

// A name as long as a folder holds is saved too: its temporary's name is cut
// to fit, and the file under the long name is the only one left.
TEST_F(FileReplace, ANameAsLongAsAFolderHoldsIsSaved)
{
    const std::string longest(255, 'n');
    std::string error;
    ASSERT_TRUE(replaceFile((folder_ / longest).string(), "old", error)) << error;
    ASSERT_TRUE(replaceFile((folder_ / longest).string(), "new", error)) << error;
    EXPECT_EQ(read(folder_ / longest), "new");
    EXPECT_EQ(namesIn(folder_), (std::vector<std::string>{longest}));
}

// A new name is never taken over a file there: the write fails with EEXIST
// and the temporary waits for the next name, as the index's save takes the
// next free number.
TEST_F(FileReplace, ANewNameIsNeverTakenOverAFileThere)
{
    write(folder_ / "7.wri", "someone's document");
    {
        std::optional<TemporaryFile> temporary =
            TemporaryFile::create(tavrel::hiddenTemporaryNames((folder_ / "7.wri").string()), 0666);
        ASSERT_TRUE(temporary && temporary->write("mine"));
        EXPECT_FALSE(temporary->placeNew((folder_ / "7.wri").string()));
        EXPECT_EQ(errno, EEXIST);
        ASSERT_TRUE(temporary->placeNew((folder_ / "8.wri").string()));
    }
    EXPECT_EQ(read(folder_ / "7.wri"), "someone's document");
    EXPECT_EQ(read(folder_ / "8.wri"), "mine");
    EXPECT_EQ(namesIn(folder_), (std::vector<std::string>{"7.wri", "8.wri"}));
}

// The hidden temporaries a killed save left are removed by the next save of
// the same file; one whose writer still runs, another file's, and one from
// another machine sharing the folder (its process number means nothing
// here), stay.
TEST_F(FileReplace, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string here = "-0123456789abcdef-" + tavrel::machineMark();
    const std::string dead = ".7.wri.tavrel-part-" + std::to_string(gone) + here;
    const std::string alive = ".7.wri.tavrel-part-" + std::to_string(::getpid()) + here;
    const std::string other = ".8.wri.tavrel-part-" + std::to_string(gone) + here;
    const std::string elsewhere = ".7.wri.tavrel-part-" + std::to_string(gone) + "-0123456789abcdef-h00000000";
    for (const std::string& name : {dead, alive, other, elsewhere, std::string(".7.wri.tavrel-part-")})
        write(folder_ / name, "part");
    EXPECT_TRUE(tavrel::isHiddenTemporaryName(dead));
    EXPECT_FALSE(tavrel::isHiddenTemporaryName("7.wri.tavrel-part-1-0"));  // not hidden: somebody's own file
    EXPECT_FALSE(tavrel::isHiddenTemporaryName(".7.wri.tavrel-part-"));

    std::string error;
    ASSERT_TRUE(replaceFile((folder_ / "7.wri").string(), "new", error)) << error;
    std::vector<std::string> stayed{".7.wri.tavrel-part-", alive, elsewhere, other, "7.wri"};
    std::sort(stayed.begin(), stayed.end());
    EXPECT_EQ(namesIn(folder_), stayed);
}

// Several savers of one document, killed at random moments while a reader
// watches: the document always reads as one save's whole text. What the
// kills leave are hidden temporaries only, which the next save clears.
TEST_F(FileReplace, SaversKilledMidSaveLeaveTheOldOrTheNewTextWhole)
{
    const fs::path document = folder_ / "7.wri";
    const std::size_t size = 256 * 1024;
    write(document, std::string(size, 'a'));
    const auto isWhole = [&](const std::string& text) {
        return text.size() == size && text.find_first_not_of(text[0]) == std::string::npos;
    };
    const auto startSaver = [&](char letter) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const std::string text(size, letter);
            std::string error;
            for (;;)
                if (!replaceFile(document.string(), text, error))
                    ::_exit(1);
        }
        return pid;
    };

    std::mt19937 random(12345);
    std::vector<pid_t> savers;
    for (char letter : {'b', 'c', 'd', 'e'})
        savers.push_back(startSaver(letter));
    const int kills = 150;
    int torn = 0;
    std::string lettersSeen;
    for (int kill = 0; kill < kills; ++kill) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        const std::size_t victim = random() % savers.size();
        ::kill(savers[victim], SIGKILL);
        int status = 0;
        ::waitpid(savers[victim], &status, 0);
        const std::string text = read(document);
        if (!isWhole(text))
            ++torn;
        else if (lettersSeen.find(text[0]) == std::string::npos)
            lettersSeen.push_back(text[0]);
        savers[victim] = startSaver(static_cast<char>('b' + victim));
    }
    for (const pid_t pid : savers) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(torn, 0) << "torn in " << torn << " of " << kills << " reads after a kill";
    EXPECT_GT(lettersSeen.size(), 1u) << "the savers never got a save done";
    EXPECT_TRUE(isWhole(read(document)));
    const std::vector<std::string> left = namesIn(folder_);
    for (const std::string& name : left)
        EXPECT_TRUE(name == "7.wri" || tavrel::isHiddenTemporaryName(name)) << name;
    std::cout << "kills: " << left.size() - 1 << " hidden temporaries left, cleared by the next save\n";
    std::string error;
    ASSERT_TRUE(replaceFile(document.string(), "last", error)) << error;
    EXPECT_EQ(namesIn(folder_), std::vector<std::string>{"7.wri"});
}

}  // namespace
