// The program as authors and editors meet it: its lines, its summary and its
// exit status.

#include "CheckTestSupport.h"
#include "tests/support/HostileFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

using tavrel::check::test::ScratchFolder;

struct CheckerRun {
    std::string output;
    // Stays -1 when the checker could not be started or did not exit normally, a value that no
    // expected status equals.
    int status = -1;
};

// Runs the checker with a time limit, so that one that blocks fails the test
// (status 124) instead of stalling the run.
CheckerRun runChecker(const std::string& arguments)
{
    CheckerRun run;
    // The shell splits this line, so paths in the arguments must not contain blanks or shell
    // characters. Error output is joined to standard output, so the tests see both in one text.
    const std::string command = "timeout 20 " + std::string(TAVREL_CHECK_TOOL) + " " + arguments + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    std::size_t n;
    // Reads until the pipe is closed before waiting for the exit status; a checker with much
    // output would otherwise block on a full pipe. The count n, not a terminating zero, sets the
    // length, so zero bytes in the output survive.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(CommandLine, BundledProductChecksCleanWithStatusZero)
{
    const std::string data = std::string(TAVREL_SOURCE_DIR) + "/data";
    const CheckerRun run = runChecker("--werror --catalogue " + data + "/catalogue.cat " + data + "/examples/lease.bld");
    EXPECT_EQ(run.status, 0) << run.output;
    // The count covers the files the catalogue leads to as well as the script named here, so
    // adding or removing a sample document changes it. With --werror a single warning in the
    // sample data fails this test.
    EXPECT_EQ(run.output, "tavrel-check: 0 errors, 0 warnings in 20 files\n");
}

TEST(CommandLine, ErrorsGiveStatusOneInTheCompilersForm)
{
    const ScratchFolder folder("cli-error");
    const std::string script = folder.write("broken.bld", "#a/#b\n#end control\n");
    const CheckerRun run = runChecker(script);
    EXPECT_EQ(run.status, 1);
    // ":1: error:" is ten characters, so the comparison ends just before the message text.
    EXPECT_EQ(run.output.substr(0, script.size() + 10), script + ":1: error:");
    EXPECT_NE(run.output.find("\ntavrel-check: 1 error, 0 warnings in 1 file\n"), std::string::npos) << run.output;
}

TEST(CommandLine, WarningsFailOnlyWithWerror)
{
    const ScratchFolder folder("cli-warning");
    // The text uses @3, but no line before "#end control" asks for it. That is worth a warning,
    // not an error.
    const std::string script = folder.write("odd.bld", "#end control\nRent @3.\n");

    const CheckerRun plain = runChecker(script);
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.output.substr(0, script.size() + 12), script + ":2: warning:");

    // --werror changes the word in the line and the count in the summary, not just the exit
    // status.
    const CheckerRun strict = runChecker("--werror " + script);
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.output.substr(0, script.size() + 10), script + ":2: error:");
    EXPECT_NE(strict.output.find("1 error, 0 warnings"), std::string::npos) << strict.output;
}

TEST(CommandLine, RefusesWhatItCannotCheck)
{
    // Status 2 means the command itself was refused; status 1 is kept for errors found in the
    // files.
    EXPECT_EQ(runChecker("").status, 2);
    EXPECT_EQ(runChecker("--catalogue").status, 2);
    EXPECT_EQ(runChecker("--frobnicate x.bld").status, 2);
    // Refused for its name, with the right option suggested. Taken as a script that cannot be
    // read, it would end with status 1 as in the next test.
    const CheckerRun catalogueAsScript = runChecker("catalogue.cat");
    EXPECT_EQ(catalogueAsScript.status, 2);
    EXPECT_NE(catalogueAsScript.output.find("--catalogue catalogue.cat"), std::string::npos);
}

TEST(CommandLine, AScriptThatCannotBeReadIsAnError)
{
    const CheckerRun run = runChecker("/nonexistent/missing.bld");
    EXPECT_EQ(run.status, 1);
    // The 32 characters are the path's 24 and ": error:". No line number stands between them,
    // since the finding concerns the whole file.
    EXPECT_EQ(run.output.substr(0, 32), "/nonexistent/missing.bld: error:");
}

class HostileCheckedFiles : public testing::TestWithParam<tavrel::test::HostileCase> {};

// Planted as a script or as a catalogue, each is an error that names the
// file, at once, and is left as it was.
TEST_P(HostileCheckedFiles, AreErrorsThatNameTheFile)
{
    ScratchFolder scratch(std::string("hostile-") + GetParam().name);
    for (const char* name : {"planted.bld", "planted.cat"}) {
        const std::filesystem::path planted = scratch.path() / name;
        ASSERT_TRUE(tavrel::test::plantHostile(GetParam().kind, planted));
        // The extension decides how the planted file is passed, so one loop covers the script
        // reader and the catalogue reader.
        const bool script = planted.extension() == ".bld";
        SCOPED_TRACE(name);
        const CheckerRun run = runChecker((script ? "" : "--catalogue ") + planted.string());
        // 124 is the status timeout gives when it had to stop the checker. Checked first, so that
        // a hang is reported as one and not as a wrong status.
        ASSERT_NE(run.status, 124) << "hung";
        if (GetParam().kind != tavrel::test::Hostile::garbage) {
            EXPECT_EQ(run.status, 1) << run.output;
            EXPECT_EQ(run.output.substr(0, planted.string().size() + 9), planted.string() + ": error: ") << run.output;
        } else {
            // Garbage is a regular file that can be read, so its content decides between 0 and 1;
            // the test only rules out a crash, a refusal or a hang.
            EXPECT_TRUE(run.status == 0 || run.status == 1) << run.output;  // judged as what it claims to be
        }
        EXPECT_TRUE(tavrel::test::stillPlanted(GetParam().kind, planted));
    }
}

// Runs the shared list of hostile kinds, so a kind added there is tried on the checker without a
// change here.
INSTANTIATE_TEST_SUITE_P(Kinds, HostileCheckedFiles, testing::ValuesIn(tavrel::test::hostileCases),
                         tavrel::test::hostileCaseName);

}  // namespace
