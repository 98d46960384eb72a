#pragma once

// Starting tavrel-help as a person's starts would, and asking a window for
// its state, without Qt: the processes are the point here.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tavrel::test {

inline const std::string helpProgram = TAVREL_HELP_EXE;

inline pid_t spawnProgram(const std::string& program, const std::vector<std::string>& args, int* out = nullptr)
{
    std::vector<std::string> all{ program };
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = { -1, -1 };
    if (out && ::pipe2(pipeFds, O_CLOEXEC) == 0) {
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        *out = pipeFds[0];
    }
    pid_t pid = -1;
    if (::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (pipeFds[1] >= 0)
        ::close(pipeFds[1]);
    return pid;
}

inline pid_t startHelp(const std::vector<std::string>& args) { return spawnProgram(helpProgram, args); }

// The exit status of a child, or nothing when it has not ended by then.
inline std::optional<int> exitOf(pid_t pid, std::chrono::milliseconds patience)
{
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    for (;;) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (std::chrono::steady_clock::now() > giveUp)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

struct HelpRun {
    std::optional<int> exit;
    std::string out;
};

// A start that is expected to end: it hands its request over, or fails.
inline HelpRun runHelp(const std::vector<std::string>& args)
{
    int out = -1;
    const pid_t pid = spawnProgram(helpProgram, args, &out);
    HelpRun run;
    char buffer[512];
    for (ssize_t n; out >= 0 && (n = ::read(out, buffer, sizeof buffer)) > 0;)
        run.out.append(buffer, static_cast<std::size_t>(n));
    if (out >= 0)
        ::close(out);
    run.exit = exitOf(pid, std::chrono::seconds(20));
    if (!run.exit)
        ::kill(pid, SIGKILL);
    return run;
}

struct WindowState {
    pid_t pid = 0;
    std::string title;
};

// The window open for the file (or the instructions with no file), if any.
inline std::optional<WindowState> windowFor(const std::optional<std::string>& file)
{
    std::vector<std::string> args{ "--state" };
    if (file)
        args.insert(args.end(), { "--", *file });
    const HelpRun run = runHelp(args);
    const std::size_t tab = run.out.find('\t');
    if (run.exit != 0 || tab == std::string::npos)
        return std::nullopt;
    std::string title = run.out.substr(tab + 1);
    if (!title.empty() && title.back() == '\n')
        title.pop_back();
    return WindowState{ static_cast<pid_t>(std::stol(run.out.substr(0, tab))), title };
}

// Waits for a window that was started to take requests.
inline std::optional<WindowState> awaitWindow(const std::optional<std::string>& file)
{
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        if (std::optional<WindowState> state = windowFor(file))
            return state;
        if (std::chrono::steady_clock::now() > giveUp)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// A session folder of the test's own in XDG_RUNTIME_DIR, so that windows of
// tests running at the same time never meet.
class PrivateSession {
public:
    PrivateSession()
    {
        folder_ = std::filesystem::temp_directory_path() / ("tavrel-help-test-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "files");
        ::chmod(folder_.c_str(), 0700);
        if (const char* old = std::getenv("XDG_RUNTIME_DIR"))
            saved_ = old;
        ::setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
    }
    ~PrivateSession()
    {
        if (saved_)
            ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(folder_);
    }
    const std::filesystem::path& folder() const { return folder_; }
    // A help file of the test's own, with its title.
    std::string helpFile(const std::string& name, const std::string& title) const
    {
        const std::filesystem::path path = folder_ / "files" / name;
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fprintf(f, "<html><head><title>%s</title></head><body><p>%s</p></body></html>", title.c_str(),
                     title.c_str());
        std::fclose(f);
        return path.string();
    }

private:
    std::filesystem::path folder_;
    std::optional<std::string> saved_;
};

}  // namespace tavrel::test
