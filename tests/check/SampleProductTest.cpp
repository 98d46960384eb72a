// The bundled sample product is what authors copy from: it must check clean.

#include "CheckTestSupport.h"

#include "platform/TextFile.h"
#include "tools/tavrel-check/CatalogueCheck.h"
#include "tools/tavrel-check/ScriptCheck.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace tavrel;
using namespace tavrel::check;
using tavrel::check::test::listed;

// Runs the checker over the data folder in two ways: once from the catalogue, following what it
// leads to, and once script by script. The second test takes its scripts from the folder and not
// from the lists, so a script that no list names is checked too.
const std::filesystem::path dataDir = std::filesystem::path(TAVREL_SOURCE_DIR) / "data";

TEST(SampleProduct, CatalogueAndEverythingItReachesHaveNoFinding)
{
    Findings findings;
    const std::size_t files = checkCatalogue((dataDir / "catalogue.cat").string(), findings);
    EXPECT_TRUE(findings.all().empty()) << listed(findings);
    EXPECT_GT(files, 2u);  // the lists and scripts were reached, not only the catalogue
}

TEST(SampleProduct, EveryBuildScriptHasNoFinding)
{
    // The lease example lies outside the lists folder, so the loop below would not come upon it.
    std::vector<std::filesystem::path> scripts = {dataDir / "examples" / "lease.bld"};
    for (const auto& entry : std::filesystem::directory_iterator(dataDir / "lists"))
        if (entry.path().extension() == ".bld")
            scripts.push_back(entry.path());
    for (const auto& path : scripts) {
        Findings findings;
        std::optional<tavrel::TextReader> script = tavrel::TextReader::openFile(path.string());
        // The reader is moved out of the optional next, so a file that did not open must end the
        // test here.
        ASSERT_TRUE(script) << path;
        checkScript(std::move(*script), path.string(), findings);
        EXPECT_TRUE(findings.all().empty()) << listed(findings);
    }
}

}  // namespace
