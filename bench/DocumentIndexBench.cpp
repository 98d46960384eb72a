// The locked index operations on a document index of 30,000 lines: a save
// (its document and its line) and a removal should each take under one frame
// (16 ms), and saves by four processes at once on one index are counted. All
// of them sync to disk, so the figures depend on the file system the
// temporary folder lies on.
#include "library/DocumentIndex.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr int indexLines = 30000;
constexpr int processes = 4;
constexpr int savesEach = 50;

struct SilentReporter : tavrel::MessageReporter {
    void show(std::string_view) override {}
};

std::string description(int i) { return "Document made on a long day, number " + std::to_string(i); }

class IndexFolder {
public:
    IndexFolder() : root_(std::filesystem::temp_directory_path() / ("tavrel-bench-index-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(root_ / "docs");
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        std::ofstream(root_ / "NTAVREL.INI") << "[NTAVRELDIR]\r\nDOCIDX=" << (root_ / "docs.idx").string()
                                             << "\r\nDOC=" << (root_ / "docs").string() << "\r\n";
        // Each line's document is there too: a save and a removal look through DOC.
        for (int i = 1; i <= indexLines; ++i) {
            original_ += std::to_string(i) + ".wri " + description(i) + "\r\n";
            std::ofstream(document(i)) << "text";
        }
        restore();
    }
    ~IndexFolder() { std::filesystem::remove_all(root_); }

    // The index as it was, the documents saved since gone and the one removed back.
    void restore() const
    {
        for (int i = indexLines + 1; std::filesystem::remove(document(i)); ++i) {
        }
        if (!std::filesystem::exists(document(indexLines / 2)))
            std::ofstream(document(indexLines / 2)) << "text";
        std::ofstream(root_ / "docs.idx", std::ios::binary) << original_;
    }
    std::filesystem::path document(int number) const { return root_ / "docs" / (std::to_string(number) + ".wri"); }

private:
    std::filesystem::path root_;
    std::string original_;
};

const std::string documentBytes(4096, 'x');

// Times `operation` again and again on the index as it was: the folder is
// put back between two runs, untimed. The first failure ends the benchmark.
template <class Operation>
void timeOnFreshIndex(benchmark::State& state, const IndexFolder& folder, const char* failure, Operation operation)
{
    for (auto _ : state) {
        if (!operation()) {
            state.SkipWithError(failure);
            break;
        }
        state.PauseTiming();
        folder.restore();
        state.ResumeTiming();
    }
}

void lockedSave(benchmark::State& state)
{
    const IndexFolder folder;
    SilentReporter reporter;
    const tavrel::DocumentIndex index(reporter);
    timeOnFreshIndex(state, folder, "save failed",
                     [&] { return index.saveDocument("A new lease for Main Street", documentBytes).saved(); });
}

void lockedRemoval(benchmark::State& state)
{
    const IndexFolder folder;
    SilentReporter reporter;
    const tavrel::DocumentIndex index(reporter);
    const tavrel::DocumentEntry middle{std::to_string(indexLines / 2) + ".wri", description(indexLines / 2)};
    timeOnFreshIndex(state, folder, "removal failed", [&] { return index.removeDocument(middle).empty(); });
}

void listDescriptions(benchmark::State& state)
{
    const IndexFolder folder;
    SilentReporter reporter;
    const tavrel::DocumentIndex index(reporter);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.listDocumentDescriptions());
}

// Four processes saving 50 documents each on the one index at once; the time
// is that of all 200 saves.
void fourProcessSaves(benchmark::State& state)
{
    const IndexFolder folder;
    timeOnFreshIndex(state, folder, "a save failed", [] {
        std::vector<pid_t> children;
        for (int p = 0; p < processes; ++p) {
            const pid_t child = fork();
            if (child == 0) {
                SilentReporter reporter;
                const tavrel::DocumentIndex index(reporter);
                for (int n = 0; n < savesEach; ++n) {
                    const tavrel::SavedDocument saved = index.saveDocument("A lease", documentBytes);
                    if (!saved.saved()) {
                        fprintf(stderr, "%.*s\n", static_cast<int>(saved.failure.size()), saved.failure.data());
                        _exit(1);
                    }
                }
                _exit(0);
            }
            children.push_back(child);
        }
        bool ok = true;
        for (const pid_t child : children) {
            int status = 0;
            ok = waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && ok;
        }
        return ok;
    });
    state.counters["saves_per_second"] =
        benchmark::Counter(static_cast<double>(processes * savesEach), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

// The one benchmark with a counter of its own runs first: the CSV report
// takes its columns from the first benchmark reported and stops the program
// at a counter it has no column for.
BENCHMARK(fourProcessSaves)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(lockedSave)->Unit(benchmark::kMillisecond);
BENCHMARK(lockedRemoval)->Unit(benchmark::kMillisecond);
BENCHMARK(listDescriptions)->Unit(benchmark::kMillisecond);
