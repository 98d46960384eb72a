// Command lines: how they are split, which programs they may start and where
// those are found, and starting one without waiting for it.
#include "platform/ProgramStart.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/ScratchFolder.h"

namespace tavrel {
namespace {

namespace fs = std::filesystem;

// The split is made once, at the first space. Everything behind it, further spaces and shell
// characters included, is the argument unchanged, so "write  7.wri" with two spaces gives the
// argument " 7.wri". A tab is an ordinary character of the program name. An argument that would be
// empty comes back as nullopt, which makes "write " and "write" split alike.
TEST(CommandLine, SplitsAtTheFirstBlankAndKeepsTheRestWhole)
{
    struct Row {
        const char* name;
        std::string line;
        CommandLine split;
    };
    const Row rows[] = {
        { "a document path", "write C:\\DOC\\7.wri", { "write", "C:\\DOC\\7.wri" } },
        { "blanks in the path", "write /home/a b/My Lease.wri", { "write", "/home/a b/My Lease.wri" } },
        { "shell characters", "write $(touch x); rm -rf * `id` 'q\" > y | z &",
          { "write", "$(touch x); rm -rf * `id` 'q\" > y | z &" } },
        { "a second blank belongs to the argument", "write  7.wri", { "write", " 7.wri" } },
        { "a trailing blank is part of it", "write 7.wri ", { "write", "7.wri " } },
        { "a tab does not split", "write\t7.wri", { "write\t7.wri", std::nullopt } },
        { "no blank: no argument", "write", { "write", std::nullopt } },
        { "nothing after the blank: no argument", "write ", { "write", std::nullopt } },
        { "a leading blank leaves no program", " write 7.wri", { "", "write 7.wri" } },
        { "empty", "", { "", std::nullopt } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(splitCommandLine(row.line), row.split);
    }
}

// The match is exact and case-sensitive, and the result is a bare file name, not a path:
// findProgram still has to look for it in the folders. The file's own name, "tavrel-write", is
// refused like any other word.
TEST(CommandLine, OnlyTheWordWriteNamesAProgramOfOurs)
{
    EXPECT_EQ(productProgramFile("write"), "tavrel-write");
    for (const char* other : { "Write", "WRITE", "write.exe", "tavrel-write", "/usr/bin/write", "./write", "sh", "" }) {
        SCOPED_TRACE(other);
        EXPECT_EQ(productProgramFile(other), std::nullopt);
    }
}

class ProgramFolders : public testing::Test {
protected:
    std::string folder(const std::string& name) const
    {
        // Does nothing for a folder that is already there, so the rows below can call
        // folder("first") again and again just to get its path.
        fs::create_directories(root_ / name);
        return (root_ / name).string();
    }
    std::string file(const std::string& folderName, const std::string& name, const std::string& text,
                     fs::perms perms) const
    {
        const fs::path path = fs::path(folder(folderName)) / name;
        // The stream is a temporary and closes at the end of this statement. The text is then
        // complete before the file is started, and Linux refuses to run a file that is still open
        // for writing.
        std::ofstream(path) << text;
        fs::permissions(path, perms);
        return path.string();
    }
    // owner_all includes the execute permission, which is what sets these files apart from the one
    // in the "plain" folder.
    std::string program(const std::string& folderName, const std::string& name, const std::string& text = "#!/bin/sh\n") const
    {
        return file(folderName, name, text, fs::perms::owner_all);
    }

    // Must stay declared before root_, which is initialised from it; members are initialised in
    // the order of their declaration.
    tavrel::test::ScratchFolder scratch_{"programs"};
    const fs::path& root_ = scratch_.path();
};

TEST_F(ProgramFolders, TheFirstFolderWithAnExecutableFileOfThatNameWins)
{
    const std::string first = program("first", "tavrel-write");
    const std::string second = program("second", "tavrel-write");
    file("plain", "tavrel-write", "", fs::perms::owner_read | fs::perms::owner_write);
    // Folders normally carry the execute permission too, so a search that looked at that
    // permission alone would take this one for a program.
    fs::create_directories(root_ / "folder" / "tavrel-write");
    const std::string linked = folder("linked") + "/tavrel-write";
    fs::create_symlink(second, linked);
    // The process id keeps this name apart from that of another test run in the same current
    // folder. The folder holds a program that can be run, so nullopt in its row can only come from
    // the path being relative.
    const std::string relative = "tavrel-relative-" + std::to_string(getpid());
    fs::create_directories(relative);  // in the current folder
    std::ofstream(relative + "/tavrel-write") << "#!/bin/sh\n";
    fs::permissions(relative + "/tavrel-write", fs::perms::owner_all);

    struct Row {
        const char* name;
        std::vector<std::string> folders;
        std::optional<std::string> found;
    };
    // Paths are compared as text. The link is expected under its own path, not that of its target,
    // and "first/" must give the same string as "first", without a doubled slash.
    const Row rows[] = {
        { "the first of two", { folder("first"), folder("second") }, first },
        { "the order counts", { folder("second"), folder("first") }, second },
        { "a file that cannot be run is passed over", { folder("plain"), folder("second") }, second },
        { "so is a folder of that name", { folder("folder"), folder("first") }, first },
        { "a link to a program counts", { folder("linked") }, linked },
        { "a trailing slash", { folder("first") + "/" }, first },
        { "a relative folder is never searched", { relative }, std::nullopt },
        { "an empty folder name is not the current folder", { "" }, std::nullopt },
        { "in none of them", { folder("plain"), folder("empty") }, std::nullopt },
        { "no folders", {}, std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(findProgram("tavrel-write", row.folders), row.found);
    }
    // This folder lies in the current folder, outside the scratch folder, so it is removed here.
    fs::remove_all(relative);
}

// In the first check the folder and the name together lead to a program that exists, so it is the
// slash in the name that makes the search fail. An empty name joined to a folder would be the
// folder itself, and it finds nothing either.
TEST_F(ProgramFolders, ANameWithASlashIsNeverLookedUp)
{
    program("bin", "tavrel-write");
    program("bin/sub", "tavrel-write");
    EXPECT_EQ(findProgram("sub/tavrel-write", { folder("bin") }), std::nullopt);
    EXPECT_EQ(findProgram("../bin/tavrel-write", { folder("bin") + "/sub" }), std::nullopt);
    EXPECT_EQ(findProgram("", { folder("bin") }), std::nullopt);
}

TEST(ProgramFoldersOfTheProduct, TheRunningProgramsOwnFolderComesFirst)
{
    const std::vector<std::string> folders = productProgramFolders();
    ASSERT_FALSE(folders.empty());
    // This test program is found in the first folder under its own name.
    const std::string self = fs::read_symlink("/proc/self/exe").filename().string();
    EXPECT_EQ(findProgram(self, { folders.front() }), folders.front() + "/" + self);
    // findProgram passes over relative folders, so an entry without a leading slash would never be
    // searched.
    for (const std::string& f : folders)
        EXPECT_EQ(f.front(), '/') << f;
}

// Waits for the started program's answer; the program renames it into place
// once it is complete.
bool appears(const fs::path& path)
{
    // At most 3000 waits of 10 ms, about 30 seconds, and fewer once the file is there. The last
    // look after the loop catches a file that came during the final wait.
    for (int i = 0; i < 3000 && !fs::exists(path); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return fs::exists(path);
}

TEST_F(ProgramFolders, AStartedProgramGetsItsOneArgumentAsItIsAndIsNotOurChild)
{
    const fs::path answer = root_ / "out" / "answer";
    fs::create_directories(answer.parent_path());
    // The script writes its argument count and then its first argument with nothing added. An
    // argument split at its blanks would show as a count above 1.
    const std::string echo = program("bin", "echo-argument",
                                     "#!/bin/sh\n"
                                     "printf '%s\\n%s' \"$#\" \"$1\" > \"" + answer.string() + ".part\"\n"
                                     "mv \"" + answer.string() + ".part\" \"" + answer.string() + "\"\n");
    const std::string argument = "/home/a b/$(touch pwned); `id` * 'q\" > y | z &.wri";
    const fs::path before = fs::current_path();
    // If a shell expanded the argument, its touch would create "pwned" in the current folder.
    // Starting from root_ puts that file where the last check looks for it.
    fs::current_path(root_);
    ASSERT_TRUE(startDetached(echo, argument));
    fs::current_path(before);

    // The middle child has been waited for; the program itself belongs to init.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    // ECHILD means there is no child at all; a child still running would have made waitpid return
    // 0.
    EXPECT_EQ(errno, ECHILD);
    ASSERT_TRUE(appears(answer));
    EXPECT_EQ(tavrel::test::readBytes(answer), "1\n" + argument);
    EXPECT_FALSE(fs::exists(root_ / "pwned"));
}

TEST_F(ProgramFolders, WithoutAnArgumentTheProgramGetsNone)
{
    const fs::path answer = root_ / "answer";
    const std::string echo = program("bin", "count-arguments",
                                     "#!/bin/sh\n"
                                     "echo \"$#\" > \"" + answer.string() + ".part\"\n"
                                     "mv \"" + answer.string() + ".part\" \"" + answer.string() + "\"\n");
    // nullopt must give a count of 0. An empty string passed in its place would be counted as one
    // argument.
    ASSERT_TRUE(startDetached(echo, std::nullopt));
    ASSERT_TRUE(appears(answer));
    EXPECT_EQ(tavrel::test::readBytes(answer), "0\n");
}

TEST_F(ProgramFolders, AProgramThatIsNotThereLeavesNothingBehind)
{
    // The result is true although the file is missing, so true does not tell that the program ran.
    // A caller who must know has to look for the file beforehand.
    EXPECT_TRUE(startDetached((root_ / "missing").string(), "x"));
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

}  // namespace
}  // namespace tavrel
