// The checker on the whole bundled product: the catalogue, every document
// list and build script it reaches, and the example lease. Authors run it on
// every save, so it should stay well under 100 ms.
#include "platform/TextFile.h"
#include "tools/tavrel-check/CatalogueCheck.h"
#include "tools/tavrel-check/ScriptCheck.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string dataDir = std::string(TAVREL_SOURCE_DIR) + "/data";

void BM_CheckBundledProduct(benchmark::State& state)
{
    for (auto _ : state) {
        tavrel::Findings findings;
        std::size_t files = tavrel::check::checkCatalogue(dataDir + "/catalogue.cat", findings);
        std::optional<tavrel::TextReader> lease = tavrel::TextReader::openFile(dataDir + "/examples/lease.bld");
        tavrel::check::checkScript(std::move(*lease), "lease.bld", findings);
        benchmark::DoNotOptimize(files += findings.all().size());
    }
}
BENCHMARK(BM_CheckBundledProduct)->Unit(benchmark::kMillisecond);

// A script at the format's limits: 100 questions, each in a section of its
// own, and a template of 10,000 lines that uses them all.
std::string largeScript()
{
    std::string script;
    std::string text;
    for (int i = 1; i <= 100; ++i) {
        const std::string n = std::to_string(i);
        script += "#if# #Always\n@" + n + " Question " + n + "?\n~Help for it.\n#endif\n";
    }
    script = "#Always\n" + script + "#end control\n";
    for (int line = 0; line < 10000; ++line)
        script += (line % 50 == 0 ? "#Always\n" : "Text with the answer @" + std::to_string(line % 100 + 1) + ".\n");
    return script;
}

void BM_CheckLargeScript(benchmark::State& state)
{
    const tavrel::TextReader script(largeScript());
    for (auto _ : state) {
        tavrel::Findings findings;
        tavrel::check::checkScript(script, "large.bld", findings);
        benchmark::DoNotOptimize(findings.all().size());
    }
}
BENCHMARK(BM_CheckLargeScript)->Unit(benchmark::kMillisecond);

}  // namespace
