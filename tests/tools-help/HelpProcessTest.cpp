// tavrel-help as a program: one window per file, reused by later starts,
// reachable only through a folder of the user's own, and gone with the
// program that asked for it.
#include "HelpChannel.h"
#include "HelpProcess.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

namespace tavrel::test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Starts the real tavrel-help program and judges it from outside, by process id, exit status,
// window title and socket files. The fixture's open starts a program that is expected to stay and
// records its pid, while runHelp serves starts that should end by themselves. A test waits for the
// window of a file, sends further starts or raw socket bytes at it, and then compares the pid and
// title reported for that file. Equal pids show that the window was reused. The last two tests
// open no window and check only how command lines are refused.
class HelpProcess : public ::testing::Test {
protected:
    // The destructor body runs before the members are destroyed, so the programs are dead and
    // reaped before the session goes away.
    ~HelpProcess() override
    {
        for (const pid_t pid : started_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    // A start that opens a window and stays: ended by the test.
    pid_t open(const std::vector<std::string>& args)
    {
        const pid_t pid = startHelp(args);
        // Recorded at once, because a failing ASSERT leaves the test early and the destructor must
        // still find the pid.
        started_.push_back(pid);
        return pid;
    }

    PrivateSession session;
    std::vector<pid_t> started_;
};

// The pid of the first start is the reference: each later start for that file must exit with 0
// while the window keeps this pid and only its title changes.
TEST_F(HelpProcess, ASecondStartForTheSameFileHandsItsRequestToTheWindowThatIsThere)
{
    const std::string file = session.helpFile("contents.hlp", "Contents");
    const std::string other = session.helpFile("extavrel.hlp", "Examples");
    // A second name for the same file, used by the last row below.
    fs::create_symlink(file, session.folder() / "files" / "linked.hlp");
    const pid_t first = open({ file, "--contents" });
    const std::optional<WindowState> shown = awaitWindow(file);
    // Fatal on purpose: the next lines dereference the optional.
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pid, first);
    EXPECT_EQ(shown->title, "Contents - Tavrel Help");

    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string title;  // of the first window afterwards
    };
    // The rows run in order against one window. The first moves the title from Contents to Using
    // Help, so the second can show that a request brings it back. The third path has both a
    // dot-dot step and a link in it, so it finds the window only if the path is resolved to the
    // real file.
    const Row rows[] = {
        { "the instructions into the same window", { file, "--help-on-help" }, "Using Help - Tavrel Help" },
        { "the file again", { file, "--contents" }, "Contents - Tavrel Help" },
        { "the same file by another way there", { (session.folder() / "files" / ".." / "files" / "linked.hlp").string() },
          "Contents - Tavrel Help" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(runHelp(row.args).exit, 0);  // handed over and ended
        const std::optional<WindowState> now = windowFor(file);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->pid, first);
        EXPECT_EQ(now->title, row.title);
    }
    // With no waiting time this is a plain poll: an empty result means the program is still
    // running.
    EXPECT_FALSE(exitOf(first, 0ms));

    // Another file gets a window of its own.
    const pid_t second = open({ other });
    const std::optional<WindowState> examples = awaitWindow(other);
    ASSERT_TRUE(examples);
    EXPECT_EQ(examples->pid, second);
    EXPECT_EQ(examples->title, "Examples - Tavrel Help");
    EXPECT_EQ(windowFor(file)->pid, first);
}

TEST_F(HelpProcess, StartsAtTheSameMomentForOneFileMakeOneWindow)
{
    const std::string file = session.helpFile("contents.hlp", "Contents");
    std::set<pid_t> starts;
    // Nothing waits between the five starts, so they compete to become the window for the file.
    for (int i = 0; i < 5; ++i)
        starts.insert(open({ file }));
    const std::optional<WindowState> window = awaitWindow(file);
    ASSERT_TRUE(window);
    // Any of the five may win, but the window must belong to one of them; the other four then have
    // to exit with 0.
    ASSERT_EQ(starts.count(window->pid), 1u);
    for (const pid_t pid : starts) {
        if (pid != window->pid) {
            EXPECT_EQ(exitOf(pid, 20s), 0) << "a start that should have handed over stayed";
        }
    }
    EXPECT_FALSE(exitOf(window->pid, 0ms));
}

// A connection that says nothing, or nothing but garbage, holds up no start.
TEST_F(HelpProcess, AStartThatSaysNothingUsefulHoldsUpNoOther)
{
    const std::string file = session.helpFile("contents.hlp", "Contents");
    const pid_t window = open({ file });
    ASSERT_TRUE(awaitWindow(file));
    // The socket is named after the canonical path of the file, so the test has to resolve the
    // path the same way to reach it.
    const std::string socketPath = (session.folder() / "tavrel-help" / (HelpChannel::baseName(fs::canonical(file).string())
                                                                         + ".socket")).string();
    // The caller owns the returned descriptor. The check inside is an EXPECT because ASSERT cannot
    // be used in a function that returns a value.
    const auto connectTo = [&] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
        EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        return fd;
    };
    const int silent = connectTo();
    const int garbage = connectTo();
    // There is no newline in these 1000 bytes, so they never complete a request line.
    const std::string noise(1000, 'x');
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test program.
    EXPECT_EQ(::send(garbage, noise.data(), noise.size(), MSG_NOSIGNAL), static_cast<ssize_t>(noise.size()));
    const int unknown = connectTo();
    // 17 is the 16 characters of the text plus its newline, without the terminating zero.
    EXPECT_EQ(::send(unknown, "print everything\n", 17, MSG_NOSIGNAL), 17);

    // All three connections are still open here, so this start must be served alongside them.
    EXPECT_EQ(runHelp({ file, "--help-on-help" }).exit, 0);
    const std::optional<WindowState> now = windowFor(file);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->pid, window);
    EXPECT_EQ(now->title, "Using Help - Tavrel Help");
    // Zero-filled and read one byte short, at most 63, so the reply is a terminated string for the
    // comparison.
    char reply[64] = {};
    EXPECT_GT(::recv(unknown, reply, sizeof reply - 1, 0), 0);
    EXPECT_STREQ(reply, "unknown request\n");
    for (const int fd : { silent, garbage, unknown })
        ::close(fd);
}

TEST_F(HelpProcess, TheWindowClosesWhenTheProgramThatAskedForItEnds)
{
    const std::string file = session.helpFile("contents.hlp", "Contents");
    const std::string kept = session.helpFile("kept.hlp", "Kept");
    const pid_t owner = spawnProgram("/bin/sleep", { "60" });
    const pid_t window = open({ "--owner", std::to_string(owner), file });
    const pid_t free = open({ kept });  // from a terminal: no program owns it
    ASSERT_TRUE(awaitWindow(file));
    ASSERT_TRUE(awaitWindow(kept));
    // The window must stay while its owner lives; otherwise the exit checked below would prove
    // nothing.
    EXPECT_FALSE(exitOf(window, 300ms));

    ::kill(owner, SIGKILL);
    ::waitpid(owner, nullptr, 0);
    // The owner is killed and also reaped by now, so not even a zombie keeps its pid in use.
    EXPECT_EQ(exitOf(window, 20s), 0);
    EXPECT_FALSE(windowFor(file));
    EXPECT_FALSE(exitOf(free, 0ms));
}

TEST_F(HelpProcess, TheWindowIsReachedOnlyThroughAFolderOfTheUsersOwn)
{
    const std::string file = session.helpFile("contents.hlp", "Contents");
    const fs::path open_ = session.folder() / "open";
    fs::create_directories(open_);
    ::chmod(open_.c_str(), 0777);
    const fs::path own = session.folder() / "tavrel-help";
    struct Row {
        const char* name;
        // Run only when its row's turn comes, after the previous row has been cleaned up.
        std::function<void()> prepare;
        fs::path shunned;  // where no socket may appear
    };
    const Row rows[] = {
        { "a session folder others may enter", [&] { ::chmod(session.folder().c_str(), 0755); }, own },
        { "a link in the viewer's place", [&] { fs::create_directory_symlink(open_, own); }, open_ },
        { "a viewer folder others may enter", [&] { fs::create_directory(own); ::chmod(own.c_str(), 0777); }, own },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.prepare();
        const pid_t window = open({ file });
        // The window is there all the same, reached through the user's
        // folder in /tmp.
        const std::optional<WindowState> state = awaitWindow(file);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->pid, window);
        // The folder may not exist, and iterating over a missing one would throw.
        if (fs::exists(row.shunned)) {
            for (const auto& entry : fs::directory_iterator(row.shunned))
                EXPECT_FALSE(fs::is_socket(entry.path())) << entry.path();
        }
        ::kill(window, SIGKILL);
        ::waitpid(window, nullptr, 0);
        ::chmod(session.folder().c_str(), 0700);
        // For the link row this removes the link itself and leaves the folder it points to.
        fs::remove_all(own);
        // The user's folder in /tmp is shared with every other start.
        const std::string shared = "/tmp/tavrel-help-" + std::to_string(::getuid()) + "/"
            + HelpChannel::baseName(fs::canonical(file).string());
        // The window was ended by SIGKILL and could not tidy up, so its socket and lock are
        // removed by name, leaving other entries in the shared folder alone.
        fs::remove(shared + ".socket");
        fs::remove(shared + ".lock");
    }
}

TEST_F(HelpProcess, ACommandLineItCannotReadIsRefusedWithTheUsage)
{
    const std::vector<std::vector<std::string>> lines = {
        {},
        { "--contents" },
        { "a.hlp", "--contents", "--help-on-help" },
        { "a.hlp", "b.hlp" },
        { "a.hlp", "--owner", "x" },
        { "a.hlp", "--owner" },
        { "a.hlp", "--state", "--contents" },
        { "a.hlp", "--print" },
    };
    for (const auto& line : lines) {
        const HelpRun run = runHelp(line);
        // Status 2 stands for a command line that cannot be read, as opposed to the 1 below for a
        // readable request that finds no window.
        EXPECT_EQ(run.exit, 2) << ::testing::PrintToString(line);
    }
    // No window to ask: said, not opened.
    EXPECT_EQ(runHelp({ session.helpFile("none.hlp", "None"), "--state" }).exit, 1);
}

// Each refusal says why in the tools' error form, above the usage.
TEST_F(HelpProcess, ARefusedCommandLineSaysWhy)
{
    const std::string usage = "usage: tavrel-help FILE [--contents | --help-on-help] [--owner PID]\n"
                              "       tavrel-help --help-on-help [--owner PID]\n"
                              "       tavrel-help [FILE] --state\n";
    const std::pair<const char*, const char*> rows[] = {
        { "", "no help file named, and no --help-on-help" },
        { "--owner 7", "no help file named, and no --help-on-help" },
        { "a.hlp --contents --help-on-help", "--contents and --help-on-help cannot be given together" },
        { "a.hlp --state --owner 7",
          "--state asks for the window's state alone, without --contents, --help-on-help or --owner" },
        { "a.hlp b.hlp", "one help file at a time, not a.hlp and b.hlp" },
        { "a.hlp --owner x", "--owner needs a process number, not x" },
        { "a.hlp --owner", "--owner needs a process number" },
        { "a.hlp --owner=7", "unknown option --owner=7" },
        { "- a.hlp", "unknown option -" },  // no file a window could show; "-- -" names one
    };
    for (const auto& [arguments, why] : rows) {
        // The arguments are left unquoted so that the shell splits them: "--owner 7" arrives as
        // two words and the empty row as none. A hung program is ended by timeout with status 124,
        // which fails the check for 2.
        const ProgramRun run = runInFolder(session.folder(), "timeout 20 '" + helpProgram + "' " + arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        // The whole error output is compared, so any extra line fails too.
        EXPECT_EQ(run.err, "tavrel-help: error: " + std::string(why) + "\n" + usage) << arguments;
    }
}

}  // namespace
}  // namespace tavrel::test
