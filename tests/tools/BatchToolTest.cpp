// tavrel-build --batch as an office runs it: one document a row in the rows'
// order on every core, bad rows named by their line, nothing half-written
// after a crash, one run at a time in a folder.

#include "BuildToolRun.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace tavrel::test;
namespace fs = std::filesystem;

const std::string letter = "@1 Name:\n#Paid Paid?\n#end control\nDear @1.\n#Paid\nThank you.\n";

std::string manyRows(int count)
{
    std::string rows = "@1,#Paid\n";
    for (int i = 1; i <= count; ++i)
        rows += "D" + std::to_string(i) + "," + (i % 2 ? "Yes" : "No") + "\n";
    return rows;
}

// Works out the document of row i of manyRows without the tool. The odd and even rule has to stay
// the same in both, or right documents would be reported as wrong.
std::string letterFor(int i) { return " Dear D" + std::to_string(i) + "." + (i % 2 ? " Thank you." : ""); }

// The text of a document carries its row's number, so a thread that mixes up two rows, or writes
// one under another's name, shows up as a wrong letter in the loop.
TEST(Batch, EveryRowsDocumentUnderItsNumberOnManyThreads)
{
    ScratchFolder scratch("batch-order");
    writeBytes(scratch.path() / "letter.bld", letter);
    writeBytes(scratch.path() / "rows.csv", manyRows(300));
    const ProgramRun run = runBuildTool(scratch.path(), {"--batch", "rows.csv", "letter.bld", "--out", "out", "--jobs", "7"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");  // not a terminal: no progress bar
    EXPECT_EQ(namesIn(scratch.path() / "out").size(), 301u);  // and the lock
    for (int i = 1; i <= 300; ++i) {
        // Numbers are padded to four digits here, as in row-0007.wri; the 200000 rows of the kill
        // test below give six, as in row-000010.wri.
        char name[32];
        std::snprintf(name, sizeof name, "row-%04d.wri", i);
        ASSERT_EQ(readBytes(scratch.path() / "out" / name), letterFor(i)) << name;
    }
}

TEST(Batch, TheBundledLeaseFromATableIsWhatOneRunMakes)
{
    ScratchFolder scratch("batch-lease");
    const fs::path examples = fs::path(TAVREL_SOURCE_DIR) / "data" / "examples";
    // A question with several markers is one column, headed by the markers joined with commas, so
    // that header must be quoted or it would split. The value 2 picks the second marker, #Year;
    // "1,3" sets boxes 1 and 3, and the column ending in [3] holds the text for box 3.
    writeBytes(scratch.path() / "rows.csv",
               "@1,@2,!3,#Pets,\"#Month,#Year\",\"^Heat,^Water,^Power\",\"^Heat,^Water,^Power[3]\",|4,@5\r\n"
               "J. Landlord,K. Tenant,750.00,Yes,2,\"1,3\",electricity,\"March 1, 1995\",cat\r\n");
    const ProgramRun batch = runBuildTool(scratch.path(), {"--batch", "rows.csv", (examples / "lease.bld").string(), "--out", "."});
    EXPECT_EQ(batch.status, 0) << batch.err;
    const ProgramRun one = runBuildTool(scratch.path(), {(examples / "lease.bld").string(), (examples / "lease-answers.txt").string()});
    EXPECT_EQ(readBytes(scratch.path() / "row-0001.wri"), one.out);
}

// A script whose document grows with its one answer: 65 references a line,
// so a long name passes the 64 MiB merge limit and a short one gives a few
// MiB, more than a row merges before it waits for room among the threads.
std::string growingLetter()
{
    std::string line;
    for (int i = 0; i < 65; ++i)
        line += "@1";
    std::string script = "@1 Name:\n#end control\n";
    for (int i = 0; i < 8000; ++i)
        script += line + "\n";
    return script;
}

std::string growingLetterFor(const std::string& name)
{
    std::string line;
    for (int i = 0; i < 65; ++i)
        line += name;
    std::string document;
    for (int i = 0; i < 8000; ++i)
        document += " " + line;  // the lines of a paragraph, joined
    return document;
}

// Rows past the merge limit are refused by their line while the rows around
// them, small ones and ones of several MiB, come out whole in their order.
TEST(Batch, RowsPastTheMergeLimitAreRefusedAndTheOthersComeOut)
{
    ScratchFolder scratch("batch-large");
    writeBytes(scratch.path() / "grows.bld", growingLetter());
    const std::string longName(131, 'x');  // 8000 lines of 65 x 131: past 64 MiB
    const std::vector<std::string> names = {"a", longName, "bb", longName, longName, "ccc", std::string(8, 'd'), longName};
    std::string rows = "@1\n";
    for (const std::string& name : names)
        rows += name + "\n";
    writeBytes(scratch.path() / "rows.csv", rows);
    for (const char* jobs : {"1", "3", "12"}) {
        fs::remove_all(scratch.path() / "out");
        const ProgramRun run =
            runBuildTool(scratch.path(), {"--batch", "rows.csv", "grows.bld", "--out", "out", "--jobs", jobs});
        EXPECT_EQ(run.status, 2) << jobs;
        std::string refused;
        for (std::size_t i = 0; i < names.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "row-%04zu.wri", i + 1);
            if (names[i] == longName) {
                refused += "rows.csv:" + std::to_string(i + 2) +
                           ": error: the document would be larger than 64 MiB (grows.bld:2); the row is skipped\n";
                EXPECT_FALSE(fs::exists(scratch.path() / "out" / name)) << name;
            } else {
                EXPECT_EQ(readBytes(scratch.path() / "out" / name), growingLetterFor(names[i])) << name;
            }
        }
        EXPECT_EQ(run.err, refused) << jobs;
    }
}

// One table and what the run must make of it. The name serves for the scratch folder and for the
// test, so it must be unique and hold only letters, digits and underscores. The written list
// leaves out the lock file, which the test adds.
struct BadRowCase {
    const char* name;
    std::string rows;
    std::vector<std::string> args;  // after --batch rows.csv letter.bld --out out
    int status;
    std::string err;
    std::vector<std::string> written;

    friend void PrintTo(const BadRowCase& c, std::ostream* os) { *os << c.name; }
};

class BatchRows : public testing::TestWithParam<BadRowCase> {};

TEST_P(BatchRows, ABadRowIsNamedByItsLineAndSkippedOrStopsTheRun)
{
    const BadRowCase& c = GetParam();
    ScratchFolder scratch(std::string("batch-") + c.name);
    writeBytes(scratch.path() / "letter.bld", letter);
    writeBytes(scratch.path() / "rows.csv", c.rows);
    std::vector<std::string> args = {"--batch", "rows.csv", "letter.bld", "--out", "out"};
    // The extra arguments come last, so a case can break the command line too: a second --out with
    // nothing after it is the missing value in no_out_folder.
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = runBuildTool(scratch.path(), args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    std::vector<std::string> written = {".tavrel.lock"};
    written.insert(written.end(), c.written.begin(), c.written.end());
    // A run refused before it makes the folder passes only if the case expects no documents.
    if (fs::exists(scratch.path() / "out"))
        EXPECT_EQ(namesIn(scratch.path() / "out"), written);
    else
        EXPECT_TRUE(c.written.empty());
}

const std::string skipped = " (letter.bld:2); the row is skipped\n";
const std::string noLineBreaks =
    ", which no question dialog can take; an answer is one line (letter.bld:1); the row is skipped\n";
const std::string batchUsage =
    "usage: tavrel-build --batch ROWS.csv SCRIPT --out FOLDER [--format wri|docx|odt|pdf[,...]] [--letterhead FILE]\n"
    "           [--charset SET] [--strict] [--defaults] [--jobs N]\n"
    "       tavrel-build --batch ROWS.csv SCRIPT --library [--description TEXT] [--strict] [--defaults] [--jobs N]\n"
    "       [--ignore-column NAME]... [--extra-columns ignore]\n";
// The column in these cases is an at sign with a small letter L, easily taken for @1 with the
// digit. It is refused even with --defaults, which otherwise fills in for a missing column.
const std::string unusedColumn =
    "names no question of letter.bld; give --ignore-column \"@l\" if it is meant to be left out\n";

INSTANTIATE_TEST_SUITE_P(Rows, BatchRows, testing::Values(
    BadRowCase{"invalid_answer_after_a_field_of_two_lines", "@1,#Paid\n\"A\nB\",Yes\nC,yes\nD,No\n", {}, 2,
               "rows.csv:2: error: the answer for \"@1\" holds a line feed" + noLineBreaks +
               "rows.csv:4: error: the answer for \"#Paid\" must be Yes or No, not \"yes\"" + skipped,
               {"row-0003.wri"}},
    // A cell that goes on after a line break as if it were an answers line
    // stays one answer and is refused, whatever the line break.
    BadRowCase{"line_breaks_in_cells", "@1,#Paid\n\"fee\r\n#Paid=Yes\",No\n\"a\rb\",No\n\"a\x1a\",No\nD,No\n", {}, 2,
               "rows.csv:2: error: the answer for \"@1\" holds a line feed" + noLineBreaks +
                   "rows.csv:4: error: the answer for \"@1\" holds a carriage return" + noLineBreaks +
                   "rows.csv:5: error: the answer for \"@1\" holds a Ctrl-Z" + noLineBreaks,
               {"row-0004.wri"}},
    BadRowCase{"missing_column", "@1\nA\n", {}, 2,
               "rows.csv:2: error: no answer for the question \"#Paid\" (\"Paid?\") in the row" + skipped, {}},
    BadRowCase{"missing_column_with_defaults", "@1\nA\n", {"--defaults"}, 0, "", {"row-0001.wri"}},
    BadRowCase{"too_few_fields", "@1,#Paid\nA,Yes\nB\n", {}, 2,
               "rows.csv:3: error: this row has 1 fields and the header 2; the row is skipped\n", {"row-0001.wri"}},
    BadRowCase{"strict_stops_at_the_first", "@1,#Paid\nA,Yes\nB,maybe\nC,No\nD,no\n", {"--strict"}, 2,
               "rows.csv:3: error: the answer for \"#Paid\" must be Yes or No, not \"maybe\" (letter.bld:2); the run "
               "stops at this row\n"
               "tavrel-build: the run stopped at row 2 of 4 (rows.csv:3); 1 document was written, those of the rows "
               "before it\n",
               {"row-0001.wri"}},
    // A header that names no question is the whole table's error, with --defaults too.
    BadRowCase{"column_of_no_question", "@l,#Paid\nA,Yes\n", {}, 2,
               "rows.csv:1: error: the column 1, \"@l\", " + unusedColumn, {}},
    BadRowCase{"column_of_no_question_with_defaults", "@l,#Paid\nA,Yes\n", {"--defaults"}, 2,
               "rows.csv:1: error: the column 1, \"@l\", " + unusedColumn, {}},
    BadRowCase{"column_left_out_by_name", "@1,#Paid,@l\nA,Yes,x\n", {"--ignore-column", "@l"}, 0, "", {"row-0001.wri"}},
    BadRowCase{"extra_columns_left_out", "@1,#Paid,Note,@l\nA,Yes,x,y\n", {"--extra-columns", "ignore"}, 0, "",
               {"row-0001.wri"}},
    BadRowCase{"extra_columns_takes_one_word", "@1\nA\n", {"--extra-columns", "keep"}, 2,
               "tavrel-build: error: --extra-columns takes only the word ignore, not keep\n" + batchUsage, {}},
    BadRowCase{"header_names_are_trimmed", "\" @1 \",#Paid \nA,Yes\n", {}, 0, "", {"row-0001.wri"}},
    BadRowCase{"malformed_table_writes_nothing", "@1,#Paid\nA,Yes\n\"B,No\n", {}, 2,
               "rows.csv:3: error: a quoted field is never closed (it begins on line 3)\n", {}},
    BadRowCase{"no_out_folder", "@1\nA\n", {"--out"}, 2,
               "tavrel-build: error: --out needs a value\n"
               + batchUsage, {}},
    BadRowCase{"out_and_library", "@1\nA\n", {"--library"}, 2,
               "tavrel-build: error: --out and --library cannot be given together\n" + batchUsage, {}},
    BadRowCase{"jobs_zero", "@1\nA\n", {"--jobs", "0"}, 2,
               "tavrel-build: error: --jobs needs a number of threads from 1 to 1024, not 0\n"
               + batchUsage, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A run into the folder of an earlier run replaces its documents as a whole:
// the earlier file of a row that fails now, or of a row the table no longer
// has, is removed, so no other client's document stays beside this run's.
// Files of other names are left alone.
TEST(BatchFolder, ARunReplacesTheDocumentsOfAnEarlierRun)
{
    ScratchFolder scratch("batch-again");
    writeBytes(scratch.path() / "letter.bld", letter);
    writeBytes(scratch.path() / "rows.csv", "@1,#Paid\nA,Yes\nB,No\nC,No\n");
    ASSERT_EQ(runBuildTool(scratch.path(), {"--batch", "rows.csv", "letter.bld", "--out", "out"}).status, 0);
    // These try the rule for names: row-0002.docx has a row's number and goes in spite of its
    // other format, while row-draft.wri has no number and stays, as notes.txt does.
    writeBytes(scratch.path() / "out" / "notes.txt", "mine");
    writeBytes(scratch.path() / "out" / "row-0002.docx", "an earlier run's Word file");
    writeBytes(scratch.path() / "out" / "row-draft.wri", "not a row's");
    writeBytes(scratch.path() / "rows.csv", "@1,#Paid\nD,Yes\nE,maybe\n");
    const ProgramRun again = runBuildTool(scratch.path(), {"--batch", "rows.csv", "letter.bld", "--out", "out"});
    EXPECT_EQ(again.status, 2);
    // Row 2 fails now and row 3 is gone from the table, so of the numbered files only row-0001.wri
    // is left.
    EXPECT_EQ(namesIn(scratch.path() / "out"),
              (std::vector<std::string>{".tavrel.lock", "notes.txt", "row-0001.wri", "row-draft.wri"}));
    EXPECT_EQ(readBytes(scratch.path() / "out" / "row-0001.wri"), " Dear D. Thank you.");
}

// Starts the tool and returns without waiting for it. There is no shell in between, so the process
// id is the tool's own and a SIGKILL sent to it hits the batch itself. The caller has to collect
// the child with waitpid.
pid_t startBatch(const fs::path& folder, const std::string& out)
{
    const pid_t child = fork();
    if (child == 0) {
        // The arguments are relative names, so the child changes folder first; the test's own
        // folder stays as it was. A failed step leaves through _exit, which skips the exit
        // handlers and the buffered output copied from the test process.
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        freopen("/dev/null", "w", stderr);
        execl(TAVREL_BUILD_TOOL, TAVREL_BUILD_TOOL, "--batch", "rows.csv", "letter.bld", "--out", out.c_str(),
              "--jobs", "2", static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

// Killed mid-run, a batch leaves only whole documents; a second run meanwhile
// is refused the folder, and the next run clears the killed one's temporaries.
TEST(Batch, KilledMidRunLeavesOnlyWholeDocumentsAndOneRunAtATime)
{
    ScratchFolder scratch("batch-kill");
    constexpr int rows = 200000;
    writeBytes(scratch.path() / "letter.bld", letter);
    writeBytes(scratch.path() / "rows.csv", manyRows(rows));
    const fs::path out = scratch.path() / "out";
    const pid_t first = startBatch(scratch.path(), "out");
    // Wait until it has written some documents, then try a second run. The
    // run flushes its documents to disk, which waits for every other writer on
    // a busy machine, so the wait is long; a run that ends meanwhile fails at once.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    int status = 0;
    while (!fs::exists(out / "row-000010.wri") && std::chrono::steady_clock::now() < giveUp) {
        // With WNOHANG, waitpid gives 0 while the child runs and its id once it has ended.
        ASSERT_EQ(waitpid(first, &status, WNOHANG), 0) << "the run ended before its tenth document";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The loop also ends when the time is up, so the file is looked for again. FAIL leaves the
    // test at once, so the child is killed and collected first.
    if (!fs::exists(out / "row-000010.wri")) {
        kill(first, SIGKILL);
        waitpid(first, &status, 0);
        FAIL() << "the run wrote no tenth document in two minutes";
    }
    const ProgramRun second = runBuildTool(scratch.path(), {"--batch", "rows.csv", "letter.bld", "--out", "out"});
    EXPECT_EQ(second.status, 2);
    EXPECT_NE(second.err.find("is being written by another run"), std::string::npos) << second.err;
    kill(first, SIGKILL);
    waitpid(first, &status, 0);
    // A run that had ended by itself would leave an exit status here, and the checks below would
    // say nothing about an interrupted one.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed; give it more rows";

    std::size_t whole = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("row-"))
            continue;
        // std::stoi stops at the dot and reads in base ten in spite of the leading zeros:
        // 000010.wri gives 10.
        const int number = std::stoi(name.substr(4));
        ASSERT_EQ(readBytes(entry.path()), letterFor(number)) << name;
        ++whole;
    }
    EXPECT_GE(whole, 10u);

    writeBytes(scratch.path() / "rows.csv", manyRows(3));
    // Success also shows that the killed run's hold on the folder ended with it, even if its lock
    // file still lies there.
    const ProgramRun again = runBuildTool(scratch.path(), {"--batch", "rows.csv", "letter.bld", "--out", "out"});
    EXPECT_EQ(again.status, 0) << again.err;
    for (const auto& entry : fs::directory_iterator(out))
        EXPECT_EQ(entry.path().filename().string().find(".tavrel-part-"), std::string::npos) << entry.path();
    EXPECT_EQ(readBytes(out / "row-0001.wri"), letterFor(1));
}

}  // namespace

namespace {

// A table that is no plain file is refused at once, with its reason.
TEST(Batch, TablesThatAreNoPlainFileAreRefusedWithoutWaiting)
{
    ScratchFolder scratch("batch-hostile");
    writeBytes(scratch.path() / "letter.bld", letter);
    // Opening a FIFO to read normally waits for a writer, and none comes here, so a plain open
    // would hang; /dev/zero in the list below can be opened but never ends.
    ASSERT_EQ(mkfifo((scratch.path() / "fifo.csv").c_str(), 0644), 0);
    fs::create_directories(scratch.path() / "folder.csv");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fifo.csv", "tavrel-build: error: the table fifo.csv is not a plain file\n"},
        {"folder.csv", "tavrel-build: error: the table folder.csv is not a plain file\n"},
        {"/dev/zero", "tavrel-build: error: the table /dev/zero is not a plain file\n"},
        {"missing.csv", "tavrel-build: error: cannot read the table missing.csv: No such file or directory\n"},
    };
    for (const auto& [table, message] : cases) {
        const ProgramRun run = runBuildTool(scratch.path(), {"--batch", table, "letter.bld", "--out", "out"});
        EXPECT_EQ(run.status, 2) << table;
        EXPECT_EQ(run.err, message);
    }
    // The runs above all name the same folder, so one look at the end shows that none of them made
    // it for a table it refused.
    EXPECT_FALSE(fs::exists(scratch.path() / "out"));
}

}  // namespace
