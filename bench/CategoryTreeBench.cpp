// Opening and closing a node of 99 children in the category tree on a
// catalogue of 10,000 lines; each should stay well inside one frame (16 ms).
#include "BenchCatalogues.h"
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

// Times one activation of the big node, on a fresh tree at its top level
// that has had `untimedActivations` of it first; the tree must then hold
// `itemsAfter` items.
void activateBigNode(benchmark::State& state, int untimedActivations, std::size_t itemsAfter, const char* failure)
{
    TreeBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        CategoryTree tree = bench.topLevel();
        const std::size_t last = tree.size() - 1;
        for (int i = 0; i < untimedActivations; ++i)
            tree.activate(last);
        state.ResumeTiming();
        benchmark::DoNotOptimize(tree.activate(last));
        if (tree.size() != itemsAfter)
            state.SkipWithError(failure);
    }
}

void openNodeOf99Children(benchmark::State& state) { activateBigNode(state, 0, 41 + 99, "the node did not open"); }
BENCHMARK(openNodeOf99Children)->Unit(benchmark::kMillisecond);

void closeNodeOf99Children(benchmark::State& state) { activateBigNode(state, 1, 41, "the node did not close"); }
BENCHMARK(closeNodeOf99Children)->Unit(benchmark::kMillisecond);

}  // namespace
