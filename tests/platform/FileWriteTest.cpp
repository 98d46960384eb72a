#include "platform/FileWrite.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;
using tavrel::replaceFile;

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

// Several savers of one document, killed at random moments while a reader
// watches: the document always reads as one save's whole text.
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
}

}  // namespace
