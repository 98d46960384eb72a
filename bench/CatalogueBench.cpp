// The catalogue's operations on a catalogue of 10,000 lines; each should stay
// well under a millisecond. Look-ups are measured at their slowest: keys near
// the end of the file and keys that are not there (two scans).
#include "catalogue/Catalogue.h"
#include "catalogue/DocumentList.h"
#include "catalogue/ListStateFile.h"
#include "platform/Settings.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

constexpr int catalogueLines = 10000;

// 49 categories of 40 document lists each, every node with descriptions,
// padded with description lines to exactly 10,000 lines.
std::string bigCatalogue()
{
    std::string text;
    int lines = 0;
    for (int top = 1; top <= 49; ++top) {
        text += std::to_string(top) + ";I; 1 -<Category " + std::to_string(top) + ">\r\n~About it.\r\n~More.\r\n";
        lines += 3;
        for (int child = 1; child <= 40; ++child) {
            text += std::to_string(top) + ";" + std::to_string(child) + ";D; 2   -<List>;\\lists\\l.lst\r\n";
            text += "~One.\r\n~Two.\r\n~Three.\r\n~Four.\r\n";
            lines += 5;
        }
    }
    for (; lines < catalogueLines; ++lines)
        text += "~Padding.\r\n";
    return text;
}

const tavrel::Catalogue& catalogue()
{
    static const tavrel::Catalogue instance(bigCatalogue());
    return instance;
}

// A folder with a document list of 10,000 lines, removed at the end of the run.
struct ScratchFolder {
    ScratchFolder() : path(std::filesystem::temp_directory_path() / ("tavrel-bench-" + std::to_string(getpid())))
    {
        std::filesystem::create_directories(path);
        std::ofstream list(path / "l.lst", std::ios::binary);
        for (int i = 0; i < catalogueLines / 2; ++i)
            list << "doc" << i << ".bld Document number " << i << "\r\n~Its description.\r\n";
        catalogue = (path / "catalogue.cat").string();
    }
    ~ScratchFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
    std::string catalogue;
};

const ScratchFolder& scratch()
{
    static const ScratchFolder folder;
    return folder;
}
const std::filesystem::path& scratchFolder() { return scratch().path; }
// The catalogue's path, whose folder the "\" paths lie below.
const std::string& scratchCatalogue() { return scratch().catalogue; }

void openCatalogue(benchmark::State& state)
{
    const std::string text = bigCatalogue();
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrel::Catalogue(text));
}

void topLevelNodes(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue().topLevelNodes());
}

void firstChildOfLastCategory(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue().firstChildLine("49;I; 1 -<Category 49>"));
}

void firstChildMissing(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue().firstChildLine("77;I; 1 -<None>"));
}

void nextSiblingOfLastChild(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue().nextSiblingLine("49;40;D; 2   -<List>;\\lists\\l.lst"));
}

void nodeDescriptionOfLastCategory(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue().nodeDescription("49;40;D;"));
}

void displayText(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrel::nodeDisplayText("49;40;D; 2   -<List>;\\lists\\l.lst"));
}

void readDocumentListOf10000Lines(benchmark::State& state)
{
    const std::string list = (scratchFolder() / "l.lst").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrel::readDocumentList(list, scratchCatalogue()));
}

void descriptionOfLastDocument(benchmark::State& state)
{
    const std::string stored = "doc4999.bld Document number 4999@" + (scratchFolder() / "l.lst").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrel::documentDescription(stored, scratchCatalogue()));
}

// The dialog's lists with the first `items` entries of the big document list.
tavrel::TreeLists listState(benchmark::State& state)
{
    tavrel::TreeLists lists = *tavrel::readDocumentList((scratchFolder() / "l.lst").string(), scratchCatalogue());
    lists.visible.resize(static_cast<std::size_t>(state.range(0)));
    lists.hidden.resize(lists.visible.size());
    return lists;
}

void saveListState(benchmark::State& state)
{
    const tavrel::ListStateFile file(scratchFolder().string(), scratchCatalogue());
    const tavrel::TreeLists lists = listState(state);
    for (auto _ : state)
        file.saveListState(lists.visible, lists.hidden);
}

void restoreListState(benchmark::State& state)
{
    const tavrel::ListStateFile file(scratchFolder().string(), scratchCatalogue());
    const tavrel::TreeLists lists = listState(state);
    for (auto _ : state) {
        state.PauseTiming();
        file.saveListState(lists.visible, lists.hidden);
        state.ResumeTiming();
        benchmark::DoNotOptimize(file.restoreListState());
    }
}


}  // namespace

BENCHMARK(openCatalogue)->Unit(benchmark::kMicrosecond);
BENCHMARK(topLevelNodes)->Unit(benchmark::kMicrosecond);
BENCHMARK(firstChildOfLastCategory)->Unit(benchmark::kMicrosecond);
BENCHMARK(firstChildMissing)->Unit(benchmark::kMicrosecond);
BENCHMARK(nextSiblingOfLastChild)->Unit(benchmark::kMicrosecond);
BENCHMARK(nodeDescriptionOfLastCategory)->Unit(benchmark::kMicrosecond);
BENCHMARK(displayText)->Unit(benchmark::kMicrosecond);
BENCHMARK(readDocumentListOf10000Lines)->Unit(benchmark::kMicrosecond);
BENCHMARK(descriptionOfLastDocument)->Unit(benchmark::kMicrosecond);
// A tree as a user leaves it (a hundred items), and one with every entry open.
BENCHMARK(saveListState)->Arg(100)->Arg(5000)->Unit(benchmark::kMicrosecond);
BENCHMARK(restoreListState)->Arg(100)->Arg(5000)->Unit(benchmark::kMicrosecond);
