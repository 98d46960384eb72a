// The peak resident size of tavrel-build merging a 1 MiB template, above its
// own start-up (the same program on a script of one line of template), as
// whole processes; the goal is less than three times the template's size.
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The peak resident size of a process's own memory, VmHWM, read just before
// it exits. The maximum that wait4 reports would not do: it also counts what
// the process held before its exec, which is a copy of this program.
double highWaterMark(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6);
    return -1;
}

// Peak resident size in KiB, or a negative number when the run failed.
double peakOf(const fs::path& script, const fs::path& answers, const fs::path& output)
{
    const std::string program = TAVREL_BUILD_PROGRAM;
    std::vector<std::string> args = {program, script.string(), answers.string(), "-o", output.string()};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        // Stops at its exec, so that the exit can be watched from the start.
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execve(program.c_str(), argv.data(), environ);
        _exit(127);
    }
    double peak = -1;
    int status = 0;
    bool first = true;
    while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) {
        int pass = 0;
        if (first) {
            ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL));
            first = false;
        } else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
            peak = highWaterMark(pid);
        } else {
            pass = WSTOPSIG(status);
        }
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(pass)));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return peak;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// 25 text questions, then a template of about 1 MiB that uses every answer.
std::string scriptOf1MiB(std::size_t& templateSize)
{
    std::string script = "Benchmark script\n";
    for (int i = 0; i < 25; ++i)
        script += "@" + std::to_string(i) + " The name of party " + std::to_string(i) + "?\n";
    script += "#end control\n";
    std::string text;
    for (int i = 0; text.size() < (1u << 20); ++i) {
        const std::string n = std::to_string(i % 25);
        text += (i % 7 == 0) ? "#Missing" + n + "\n" : "#Always\n";
        text += "The party @" + n + " agrees to the terms set out in this agreement.\n";
        text += "This is an ordinary line of legal text without any reference in it at all.\n";
        text += "\n";
    }
    templateSize = text.size();
    return script + text;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 7;
    const fs::path folder = fs::temp_directory_path() / ("tavrel-build-memory-" + std::to_string(getpid()));
    fs::create_directories(folder);
    std::size_t templateSize = 0;
    std::ofstream(folder / "large.bld", std::ios::binary) << scriptOf1MiB(templateSize);
    std::ofstream(folder / "small.bld", std::ios::binary) << "Small\n@0 Name?\n#end control\nSigned by @0.\n";
    {
        std::ofstream answers(folder / "answers.txt", std::ios::binary);
        for (int i = 0; i < 25; ++i)
            answers << "@" << i << "=Party number " << i << "\n";
    }
    std::vector<double> small, large;
    for (int i = 0; i < runs; ++i) {
        small.push_back(peakOf(folder / "small.bld", folder / "answers.txt", folder / "small.wri"));
        large.push_back(peakOf(folder / "large.bld", folder / "answers.txt", folder / "large.wri"));
        if (small.back() < 0 || large.back() < 0) {
            std::fprintf(stderr, "tavrel-build failed\n");
            fs::remove_all(folder);
            return 1;
        }
    }
    fs::remove_all(folder);
    const double s = median(small), l = median(large), t = static_cast<double>(templateSize) / 1024;
    std::printf("tavrel-build peak resident size, one-line template: %.0f KiB\n", s);
    std::printf("tavrel-build peak resident size, %.0f KiB template: %.0f KiB\n", t, l);
    std::printf("growth: %.0f KiB = %.2f times the template (goal: under 3.00)\n", l - s, (l - s) / t);
    return 0;
}
