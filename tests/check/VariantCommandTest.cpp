// tavrel-check --variants as authors run it: the folder it writes, the limit,
// its arguments, and documents that are what tavrel-build makes from the same
// answers.

#include "CheckTestSupport.h"
#include "tests/support/ProgramRun.h"

#include "platform/TextFile.h"
#include "tools/tavrel-check/VariantReport.h"
#include "tools/tavrel-check/VariantWalk.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using namespace tavrel;
using namespace tavrel::check;
using tavrel::test::namesIn;
using tavrel::test::ProgramRun;
using tavrel::test::readBytes;
using tavrel::test::runInFolder;
using tavrel::test::ScratchFolder;
namespace fs = std::filesystem;

// Runs the built tools as separate processes in scratch folders and judges them by exit status,
// output and the files they leave. A finished walk ends with status 0, a script with too many
// variants or too large a document with 1, and bad arguments or a folder in use with 2. The last
// test joins the two tools: it walks a script in this process, hands each variant's answers to
// tavrel-build and compares the documents.
const fs::path dataDir = fs::path(TAVREL_SOURCE_DIR) / "data";

// Runs a tool with arguments already quoted for the shell.
ProgramRun runProgram(const std::string& program, const std::string& arguments, const fs::path& folder)
{
    // Only the program's path gets its quotes here. The arguments go to the shell as they are, so
    // callers put quotes round the paths they pass.
    return runInFolder(folder, "'" + program + "' " + arguments);
}

TEST(VariantCommand, WritesEachVariantAndTheIndexAndClearsWhatAnEarlierRunLeft)
{
    const ScratchFolder scratch("variants-folder");
    const fs::path out = scratch.path() / "lease";
    fs::create_directories(out);
    // The lease gives four variants, so a ninth can only be left over from an earlier run. It and
    // the unfinished part file below have to go, while the notes, which no run wrote, have to
    // stay.
    scratch.write("lease/variant-009.txt", "from a script with more variants\n");
    scratch.write("lease/.variant-001.txt.tavrel-part-99999-0", "half written by a killed run");
    scratch.write("lease/notes.txt", "the author's own\n");

    const std::string script = (dataDir / "examples" / "lease.bld").string();
    const ProgramRun r = runProgram(TAVREL_CHECK_TOOL, "--variants '" + script + "' -o '" + out.string() + "'", scratch.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // The lock file stays in the folder after the run, so its mere presence must not keep a later
    // run out.
    EXPECT_EQ(namesIn(out), (std::vector<std::string>{".tavrel.lock", "index.txt", "notes.txt", "variant-001.txt",
                                                      "variant-002.txt", "variant-003.txt", "variant-004.txt"}));
    EXPECT_EQ(readBytes(out / "index.txt"), r.out);
    // The 32 come from two answers about pets, two for month or year and eight sets of the three
    // boxes: 2 times 2 times 8.
    EXPECT_TRUE(r.out.starts_with(script + ": 4 variants from 32 combinations of answers\n")) << r.out;
    const std::string first = readBytes(out / "variant-001.txt");
    // Nothing after the last "=" means that no box was checked, which is the first set the walk
    // tries.
    EXPECT_TRUE(first.starts_with("Variant 1 of 4 of " + script + ", given by each of these combinations of answers:\n"
                                  "  #Pets=Yes #Month,#Year=1 ^Heat,^Water,^Power=\n")) << first;
    EXPECT_NE(first.find("\n----\n This lease is made between [@1], landlord, and [@2], tenant."), std::string::npos)
        << first;
}

TEST(VariantCommand, PastTheLimitItWritesNothingAndSaysWhy)
{
    const ScratchFolder scratch("variants-limit");
    const std::string script = (dataDir / "examples" / "lease.bld").string();
    const fs::path out = scratch.path() / "out-folder";
    // The lease has four variants, so a limit of 3 is passed by just one.
    const ProgramRun r = runProgram(TAVREL_CHECK_TOOL, "--variants '" + script + "' --limit 3 -o '" + out.string() + "'", scratch.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.starts_with("tavrel-check: error: " + script + " has more than 3 variants; nothing was written."))
        << r.err;
    EXPECT_NE(r.err.find(script + ":11: \"^Heat,^Water,^Power\" has 8 answers\n"), std::string::npos) << r.err;
    // Not even an empty folder may be left, so the limit has to be settled before the folder is
    // made.
    EXPECT_FALSE(fs::exists(out));
}

TEST(VariantCommand, AVariantPastTheMergeLimitFailsTheRun)
{
    const ScratchFolder scratch("variants-too-large");
    // Grows by one reference of two characters up to 130, the longest line that passes, which
    // gives 65 references.
    std::string line = "!1";
    while (line.size() + 2 <= 130)
        line += "!1";
    std::string script = "!1 Rent:\n#Big Big?\n#end control\n#Big\n";
    // Writes about 4 MiB of template, 32,264 lines with some 2.1 million references. The sample
    // amount in words takes at least 45 characters, so the document would need over 94 million,
    // well past the limit of about 67 million.
    for (std::size_t size = 0; size <= (std::size_t{64} << 20) / 16; size += line.size())
        script += line + "\n";
    scratch.write("big.bld", script);
    const ProgramRun r = runProgram(TAVREL_CHECK_TOOL, "--variants big.bld", scratch.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("big.bld:3: error: the document would be larger than 64 MiB"), std::string::npos)
        << r.out.substr(0, 400);
}

TEST(VariantCommand, RefusesBadArgumentsAndAFolderAnotherRunHolds)
{
    const ScratchFolder scratch("variants-args");
    const std::string script = (dataDir / "examples" / "lease.bld").string();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--variants '" + script + "' --limit 0", "--limit needs a whole number above 0, not 0"},
        {"--variants '" + script + "' --limit 12x", "--limit needs a whole number above 0, not 12x"},
        {"--variants", "--variants needs a value"},
        {"--variants '" + script + "' --werror", "unknown argument --werror with --variants"},
        {"--variants '" + (scratch.path() / "missing.bld").string() + "'", "cannot read the script"},
    };
    for (const auto& [arguments, message] : cases) {
        const ProgramRun r = runProgram(TAVREL_CHECK_TOOL, arguments, scratch.path());
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_NE(r.err.find(message), std::string::npos) << arguments << "\n" << r.err;
    }

    const fs::path out = scratch.path() / "held";
    fs::create_directories(out);
    // Plays the other run by holding the lock itself. The lock belongs to this open file, so the
    // tool, which opens the file anew, cannot get it until the descriptor is closed. The close
    // must therefore come after the run.
    const int fd = ::open((out / ".tavrel.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const ProgramRun held = runProgram(TAVREL_CHECK_TOOL, "--variants '" + script + "' -o '" + out.string() + "'", scratch.path());
    ::close(fd);
    EXPECT_EQ(held.status, 2);
    EXPECT_NE(held.err.find("is being written by another run"), std::string::npos) << held.err;
    EXPECT_FALSE(fs::exists(out / "index.txt"));
}

// What the walk shows is what users get: every bundled script's every
// variant, built by tavrel-build from its answers and samples, is the same
// document.
TEST(VariantCommand, EveryVariantIsWhatTavrelBuildMakesFromItsAnswers)
{
    const ScratchFolder scratch("variants-build");
    // The four scripts have 4, 12, 160 and 8 variants, so tavrel-build runs 184 times.
    for (const char* name : {"examples/lease.bld", "lists/demand.bld", "lists/roommate.bld", "lists/vehicle.bld"}) {
        const std::string script = (dataDir / name).string();
        const VariantWalk walk = walkVariants(*TextReader::openFile(script), 1000);
        for (std::size_t i = 0; i < walk.variants.size(); ++i) {
            std::string answers;
            // One combination is enough, because those listed under a variant all gave the same
            // document.
            for (const DecidingAnswer& a : walk.variants[i].combinations.front())
                answers += a.text() + "\n";
            // The samples answer the questions that decide nothing, such as names and amounts.
            // Without them the build would lack answers that the walk had filled in.
            for (const DecidingAnswer& a : walk.samples)
                answers += a.text() + "\n";
            const std::string answersPath = scratch.write("answers.txt", answers);
            const ProgramRun r = runProgram(TAVREL_BUILD_TOOL, "'" + script + "' '" + answersPath + "'", scratch.path());
            ASSERT_EQ(r.status, 0) << name << " variant " << i + 1 << ": " << r.err;
            // The walk holds its document as it is in memory, so it is put into the form written
            // to disk before it is compared with the tool's output.
            EXPECT_EQ(r.out, toDiskText(walk.variants[i].document)) << name << " variant " << i + 1;
        }
    }
}

}  // namespace
