// Every folder of tests/golden is one document: its script, its answers, the
// bytes tavrel-build must write, and optionally extra arguments, one a line.

#include "BuildToolRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace tavrel::test;
namespace fs = std::filesystem;

const fs::path goldenRoot = fs::path(TAVREL_SOURCE_DIR) / "tests" / "golden";

// Plain files beside the folders are passed over. A missing golden folder makes the iterator
// throw, so it does not pass for an empty list.
std::vector<std::string> goldenCases()
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(goldenRoot))
        if (entry.is_directory())
            names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order; sorting gives the tests the same order on each
    // machine.
    std::sort(names.begin(), names.end());
    return names;
}

// A line is one argument just as it stands, with no splitting at blanks and no quoting, so an
// option and its value take two lines. Lines end at "\n" alone; a carriage return before it would
// stay in the argument.
std::vector<std::string> extraArguments(const fs::path& folder)
{
    std::vector<std::string> args;
    std::istringstream lines(readBytes(folder / "args"));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            args.push_back(line);
    return args;
}

class Golden : public testing::TestWithParam<std::string> {};

TEST_P(Golden, WritesTheExpectedDocument)
{
    const fs::path folder = goldenRoot / GetParam();
    // The prefix differs from the one in the test below, so the two tests of one folder do not
    // share a scratch name.
    ScratchFolder scratch("golden-" + GetParam());
    std::vector<std::string> args = {(folder / "script.bld").string(), (folder / "answers.txt").string()};
    const std::vector<std::string> extra = extraArguments(folder);
    args.insert(args.end(), extra.begin(), extra.end());
    const ProgramRun run = runBuildTool(scratch.path(), args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, readBytes(folder / "expected.wri"));
    // A warning fails the case even when the document is right: a golden run has to be silent.
    EXPECT_EQ(run.err, "");
}

// The answers the run used, defaults included, rebuild the same bytes
// alone: no --defaults, nothing but the answers file written.
TEST_P(Golden, AnswersItUsedRebuildTheSameDocument)
{
    const fs::path folder = goldenRoot / GetParam();
    ScratchFolder scratch("golden-again-" + GetParam());
    std::vector<std::string> args = {(folder / "script.bld").string(), (folder / "answers.txt").string(),
                                     "--answers-out", "used.ans"};
    const std::vector<std::string> extra = extraArguments(folder);
    args.insert(args.end(), extra.begin(), extra.end());
    // Asserted, not expected, since everything below reads the used.ans this run writes.
    ASSERT_EQ(runBuildTool(scratch.path(), args).status, 0);
    const std::string used = readBytes(scratch.path() / "used.ans");
    // The first header line repeats the script path as it was given on the command line, and the
    // header lines end in CRLF.
    EXPECT_TRUE(used.starts_with("; Script: " + (folder / "script.bld").string() + "\r\n; Title: ")) << used;

    const ProgramRun again = runBuildTool(scratch.path(), {(folder / "script.bld").string(), "used.ans"});
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(again.out, readBytes(folder / "expected.wri"));
}

// The folders are listed when the test program runs, so a new folder becomes two tests with no
// change here. Its name is used as the test name and must therefore keep to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Folders, Golden, testing::ValuesIn(goldenCases()),
                         [](const auto& info) { return info.param; });

}  // namespace
