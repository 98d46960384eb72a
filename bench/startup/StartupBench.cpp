// Times the program's start-up to the main menu against a bare Qt program
// showing one empty dialog, both as whole processes under the offscreen
// platform, and prints the medians and their ratio (the goal: within 1.5),
// then the medians of their peak resident sizes (the goal: within 1.2).
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// posix_spawn is given this, so each probe inherits the variables that main() sets with setenv.
extern char** environ;

namespace {

// A negative time marks a failed run and main() tests for it; a measured time can't be negative,
// since the clock is steady.
struct Run {
    double milliseconds = -1;
    double peakKiB = 0;
};

// Times the process from just before the spawn until it has been reaped, so loading, start-up and
// exit all count. wait4 reports the usage of this one child, where getrusage with RUSAGE_CHILDREN
// would give the largest peak of all the children so far.
Run runOnce(const char* program)
{
    char* argv[] = { const_cast<char*>(program), nullptr };
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {took.count(), static_cast<double>(usage.ru_maxrss)};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // With 25 values this is index 12, the middle one; an even count takes the upper of the middle
    // two, index 2 of 4.
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 25;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavrel-startup-bench";
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first probe starts.
    std::ofstream(folder / "NTAVREL.INI") << "[NTAVRELDIR]\nPATH=" << folder.string() << "\nIDXFILE=" << folder.string()
                                          << "/catalogue.cat\n";
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        std::filesystem::create_directories(folder / "run");
        std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
    }

    std::vector<double> program, bare, programPeak, barePeak;
    runOnce(TAVREL_STARTUP_PROBE);  // warm the file cache for both
    runOnce(TAVREL_BARE_DIALOG_PROBE);
    // The two probes take turns, so a slow spell of the machine falls on both series rather than
    // on one.
    for (int i = 0; i < runs; ++i) {
        const Run p = runOnce(TAVREL_STARTUP_PROBE);
        const Run b = runOnce(TAVREL_BARE_DIALOG_PROBE);
        if (p.milliseconds < 0 || b.milliseconds < 0) {
            std::fprintf(stderr, "a probe failed\n");
            return 1;
        }
        program.push_back(p.milliseconds);
        bare.push_back(b.milliseconds);
        programPeak.push_back(p.peakKiB);
        barePeak.push_back(b.peakKiB);
    }
    const double p = median(program), b = median(bare);
    std::printf("start-up to the main menu: %.1f ms (median of %d)\n", p, runs);
    std::printf("bare Qt program, one empty QDialog: %.1f ms\n", b);
    std::printf("ratio: %.2f (goal: at most 1.50)\n", p / b);
    const double pm = median(programPeak), bm = median(barePeak);
    std::printf("peak resident size with the main menu open: %.0f KiB\n", pm);
    std::printf("peak resident size of the bare Qt program: %.0f KiB\n", bm);
    std::printf("memory ratio: %.2f (goal: at most 1.20)\n", pm / bm);
    // The goals are only printed: a ratio above them still ends with 0.
    return 0;
}
