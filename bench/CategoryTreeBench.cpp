// Opening and closing a node of 99 children in the category tree on a
// catalogue of 10,000 lines; each should stay well inside one frame (16 ms).
#include "CategoryBenchCatalogue.h"
#include "catalogue/CategoryTree.h"
#include "catalogue/ListStateFile.h"

#include <benchmark/benchmark.h>

namespace {

using tavrel::CategoryTree;

// No saved state there: the tree opens with the top-level nodes.
const tavrel::ListStateFile noSavedState("/nonexistent/tavrel-bench", "");

// The choice buffers and the catalogue, made once for all the runs.
struct TreeBench {
    tavrel::ScriptPathText scriptPath;
    tavrel::CaptionText caption;
    tavrel::FixedText<tavrel::storedTextCapacity> documentListFolder;
    const tavrel::Catalogue catalogue{categoryBenchCatalogue()};

    // The tree at its top level, whose last item is the node of 99 children.
    CategoryTree topLevel()
    {
        CategoryTree tree(catalogue, "", tavrel::TreeChoice{scriptPath, caption, documentListFolder});
        tree.open(noSavedState);
        return tree;
    }
};

void openNodeOf99Children(benchmark::State& state)
{
    TreeBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        CategoryTree tree = bench.topLevel();
        const std::size_t last = tree.size() - 1;
        state.ResumeTiming();
        benchmark::DoNotOptimize(tree.activate(last));
        if (tree.size() != 41 + 99)
            state.SkipWithError("the node did not open");
    }
}
BENCHMARK(openNodeOf99Children)->Unit(benchmark::kMillisecond);

void closeNodeOf99Children(benchmark::State& state)
{
    TreeBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        CategoryTree tree = bench.topLevel();
        const std::size_t last = tree.size() - 1;
        tree.activate(last);
        state.ResumeTiming();
        benchmark::DoNotOptimize(tree.activate(last));
        if (tree.size() != 41)
            state.SkipWithError("the node did not close");
    }
}
BENCHMARK(closeNodeOf99Children)->Unit(benchmark::kMillisecond);

}  // namespace
