// Times the program's start-up to the main menu against a bare Qt program
// showing one empty dialog, both as whole processes under the offscreen
// platform, and prints the medians and their ratio (the goal: within 1.5).
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

double runOnce(const char* program)
{
    char* argv[] = { const_cast<char*>(program), nullptr };
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took.count() : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 25;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavrel-startup-bench";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "NTAVREL.INI") << "[NTAVRELDIR]\nPATH=" << folder.string() << "\nIDXFILE=" << folder.string()
                                          << "/catalogue.cat\n";
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        std::filesystem::create_directories(folder / "run");
        std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
        setenv("XDG_RUNTIME_DIR", (folder / "run").c_str(), 1);
    }

    std::vector<double> program, bare;
    runOnce(TAVREL_STARTUP_PROBE);  // warm the file cache for both
    runOnce(TAVREL_BARE_DIALOG_PROBE);
    for (int i = 0; i < runs; ++i) {
        const double p = runOnce(TAVREL_STARTUP_PROBE);
        const double b = runOnce(TAVREL_BARE_DIALOG_PROBE);
        if (p < 0 || b < 0) {
            std::fprintf(stderr, "a probe failed\n");
            return 1;
        }
        program.push_back(p);
        bare.push_back(b);
    }
    const double p = median(program), b = median(bare);
    std::printf("start-up to the main menu: %.1f ms (median of %d)\n", p, runs);
    std::printf("bare Qt program, one empty QDialog: %.1f ms\n", b);
    std::printf("ratio: %.2f (goal: at most 1.50)\n", p / b);
    return 0;
}
