// Appending to and removing from a document index of 30,000 lines; each
// should stay well under 50 ms. Both sync to disk, so the figures depend on
// the file system the temporary folder lies on.
#include "library/DocumentIndex.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

constexpr int indexLines = 30000;

struct SilentReporter : tavrel::MessageReporter {
    void show(std::string_view) override {}
};

class IndexFolder {
public:
    IndexFolder() : root_(std::filesystem::temp_directory_path() / ("tavrel-bench-index-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(root_ / "docs");
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        std::ofstream(root_ / "NTAVREL.INI") << "[NTAVRELDIR]\r\nDOCIDX=" << (root_ / "docs.idx").string()
                                             << "\r\nDOC=" << (root_ / "docs").string() << "\r\n";
        for (int i = 1; i <= indexLines; ++i)
            original_ += std::to_string(i) + ".wri Document made on a long day, number " + std::to_string(i) + "\r\n";
        restore();
    }
    ~IndexFolder() { std::filesystem::remove_all(root_); }

    void restore() const { std::ofstream(root_ / "docs.idx", std::ios::binary) << original_; }

private:
    std::filesystem::path root_;
    std::string original_;
};

void appendToIndex(benchmark::State& state)
{
    const IndexFolder folder;
    SilentReporter reporter;
    const tavrel::DocumentIndex index(reporter);
    for (auto _ : state) {
        if (!index.saveDocument("A new lease for Main Street", "").failure.empty())
            state.SkipWithError("append failed");
        state.PauseTiming();
        folder.restore();
        state.ResumeTiming();
    }
}

void removeFromIndex(benchmark::State& state)
{
    const IndexFolder folder;
    SilentReporter reporter;
    const tavrel::DocumentIndex index(reporter);
    for (auto _ : state) {
        if (!removeAt(index, indexLines / 2))
            state.SkipWithError("removal failed");
        state.PauseTiming();
        folder.restore();
        state.ResumeTiming();
    }
}

void listDescriptions(benchmark::State& state)
{
    const IndexFolder folder;
    SilentReporter reporter;
    const tavrel::DocumentIndex index(reporter);
    for (auto _ : state)
        benchmark::DoNotOptimize(index.listDocumentDescriptions());
}

}  // namespace

BENCHMARK(appendToIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(removeFromIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(listDescriptions)->Unit(benchmark::kMillisecond);
