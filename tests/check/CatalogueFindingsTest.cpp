// One small catalogue per finding, with its document lists and scripts on
// disk: each must give exactly its finding, in its file, at its line.

#include "CheckTestSupport.h"

#include "tools/tavrel-check/CatalogueCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace tavrel;
using namespace tavrel::check;
using tavrel::check::test::listed;
using tavrel::check::test::ScratchFolder;

const std::string topNode = "1;I; 1-<Top>\n";
const std::string docsNode = "1;1;D; 2  -<Docs>;\\lists\\docs.lst\n";
const std::string docsList = "doc.bld A document\n~What it is for.\n";
// A script without findings; its "#end control" line is required, as the case
// reached_script_checked shows.
const std::string fineScript = "@1 Name?\n#end control\nHello @1.\n";

struct CatalogueCase {
    const char* name;
    friend void PrintTo(const CatalogueCase& row, std::ostream* os) { *os << row.name; }
    std::map<std::string, std::string> files;  // relative path and content; "catalogue.cat" is checked
    const char* findingFile;                   // relative path of the file the finding names
    Severity severity;
    std::size_t line;
    // Only a part of the message, so the rest of its wording may change freely.
    const char* text;
};

// A catalogue whose files are all there, with `changed` put in place.
std::map<std::string, std::string> product(std::map<std::string, std::string> changed)
{
    std::map<std::string, std::string> files = {
        {"catalogue.cat", topNode + docsNode}, {"lists/docs.lst", docsList}, {"lists/doc.bld", fineScript}};
    // A path already in the set has its whole text replaced, and a new path is added. A case must
    // therefore repeat the parts of the base text it wants to keep, as most do with topNode.
    for (auto& [path, text] : changed)
        files[path] = text;
    return files;
}

class CatalogueFindings : public testing::TestWithParam<CatalogueCase> {};

TEST_P(CatalogueFindings, GiveExactlyTheirFindingAtTheirLine)
{
    const CatalogueCase& row = GetParam();
    const ScratchFolder folder(row.name);
    for (const auto& [path, text] : row.files)
        folder.write(path, text);
    Findings findings;
    checkCatalogue((folder.path() / "catalogue.cat").string(), findings);
    // Stops the test here unless there is exactly one finding, which front() below needs. It also
    // catches a fault that is reported twice or drags a second finding along.
    ASSERT_EQ(findings.all().size(), 1u) << listed(findings);
    const Finding& finding = findings.all().front();
    EXPECT_EQ(finding.file, (folder.path() / row.findingFile).string());
    EXPECT_EQ(finding.line, row.line) << listed(findings);
    EXPECT_EQ(finding.severity, row.severity) << listed(findings);
    EXPECT_NE(finding.text.find(row.text), std::string::npos) << listed(findings);
}

// A finding is placed where the author has to correct something: a missing list at the catalogue
// node that names it, a missing script at its entry in the list, here the second line, and a fault
// inside a script in the script itself. Where the node no longer leads to docs.lst, the list and
// script still on disk go unreached and add no finding.
INSTANTIATE_TEST_SUITE_P(Errors, CatalogueFindings, testing::Values(
    CatalogueCase{"d_node_without_list", product({{"catalogue.cat", topNode + "1;1;D; 2  -<Docs>\n"}}),
                  "catalogue.cat", Severity::Error, 2, "names no document list"},
    CatalogueCase{"list_not_found", product({{"catalogue.cat", topNode + "1;1;D; 2  -<Docs>;\\lists\\gone.lst\n"}}),
                  "catalogue.cat", Severity::Error, 2, "\"TAVREL: File <\\lists\\gone.lst> done not exist\""},
    CatalogueCase{"script_not_found", product({{"lists/docs.lst", "doc.bld A document\ngone.bld Gone\n"}}),
                  "lists/docs.lst", Severity::Error, 2, "\"TAVREL: Unable to open file\""},
    CatalogueCase{"key_with_leading_zero", product({{"catalogue.cat", topNode + docsNode + "1;02;I; 2 -<Zero>\n"}}),
                  "catalogue.cat", Severity::Error, 3, "not well formed"},
    CatalogueCase{"key_without_marker", product({{"catalogue.cat", topNode + docsNode + "1;2; 2 -<None>\n"}}),
                  "catalogue.cat", Severity::Error, 3, "not well formed"},
    // The "D" node of the bad script's list is fine; the finding is the script's own.
    CatalogueCase{"reached_script_checked", product({{"lists/doc.bld", "@1 Name?\n"}}), "lists/doc.bld",
                  Severity::Error, 1, "no \"#end control\""}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Warnings, CatalogueFindings, testing::Values(
    CatalogueCase{"children_with_a_gap",
                  product({{"catalogue.cat", topNode + docsNode + "1;3;D; 2  -<Far>;\\lists\\docs.lst\n"}}),
                  "catalogue.cat", Severity::Warning, 3, "there is no 1;2;"},
    CatalogueCase{"node_number_twice", product({{"catalogue.cat", topNode + docsNode + "1;1;I; 2 -<Again>\n"}}),
                  "catalogue.cat", Severity::Warning, 3, "first on line 2"},
    // 117 characters, "@" and the list's 15: 133.
    CatalogueCase{"stored_text_over_131", product({{"lists/docs.lst", "doc.bld " + std::string(109, 't') + "\n"}}),
                  "lists/docs.lst", Severity::Warning, 1, "has 133 characters"},
    CatalogueCase{"list_line_over_130",
                  product({{"lists/docs.lst", "doc.bld A document\n~" + std::string(130, 'd') + "~\n"}}),
                  "lists/docs.lst", Severity::Warning, 2, "has 132 characters"}),
    [](const auto& info) { return std::string(info.param.name); });

// Separator entries name no script, and a list named twice is read once.
TEST(CatalogueFindings, PassOverSeparatorsAndListsNamedTwice)
{
    const ScratchFolder folder("separators");
    folder.write("catalogue.cat", topNode + docsNode + "1;2;D; 2  -<Again>;\\lists\\docs.lst\n");
    // No file 9999.xxx is written, so treating the separator as a document would give an error for
    // a missing script.
    folder.write("lists/docs.lst", docsList + "9999.xxx ----------\n");
    folder.write("lists/doc.bld", fineScript);
    Findings findings;
    // The result counts the files read: the catalogue, the list and the script. The list is named
    // by two nodes but counted once.
    EXPECT_EQ(checkCatalogue((folder.path() / "catalogue.cat").string(), findings), 3u);
    EXPECT_TRUE(findings.all().empty()) << listed(findings);
}

TEST(CatalogueFindings, NameACatalogueThatCannotBeRead)
{
    Findings findings;
    checkCatalogue("/nonexistent/catalogue.cat", findings);
    ASSERT_EQ(findings.all().size(), 1u);
    EXPECT_EQ(findings.all()[0].severity, Severity::Error);
    EXPECT_EQ(findings.all()[0].line, 0u);
}

}  // namespace
