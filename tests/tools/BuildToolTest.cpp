/*
 * Runs the tavrel-build program as a process of its own in scratch folders and checks its exit
 * status, its two output streams and the files it leaves. One parameterised test serves the tables
 * of cases: it writes a script and an answers file, runs the tool and compares both streams
 * exactly, so a reworded message must be changed here too. The cases expect status 0 for a
 * document made, 2 for bad answers, options or files, and 1 for a script that stops the interview.
 * The separate tests cover what one such run cannot show: a second run on the first one's answers,
 * earlier files and temporaries in the folder, failing writes and unreadable input.
 */
#include "BuildToolRun.h"
#include "platform/FileWrite.h"
#include "tests/support/HostileFiles.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace tavrel::test;
namespace fs = std::filesystem;

// Built from the source folder's path, because the tool is started inside a scratch folder that
// holds none of the example files.
const fs::path examples = fs::path(TAVREL_SOURCE_DIR) / "data" / "examples";

// The exact bytes expected: a space before each line joined into a paragraph, CR LF between
// paragraphs and no line end after the last. The two spaces before the amount in words belong to
// the expected text.
const std::string leaseDocument =
    " This lease is made between J. Landlord, landlord, and K. Tenant, tenant."
    " The monthly rent is  seven hundred fifty & no/100 dollars ($750.00).\r\n"
    " The lease runs for one year. The tenant may keep one cat.\r\n"
    " The lease begins on March 1, 1995.";

TEST(LeaseExample, WritesTheLeaseDocument)
{
    // The same two files are run twice, first to standard output and then with -o, and both must
    // give the same bytes. With -o nothing may go to standard output.
    ScratchFolder scratch("lease");
    const std::vector<std::string> files = {(examples / "lease.bld").string(), (examples / "lease-answers.txt").string()};
    const ProgramRun toStdout = runBuildTool(scratch.path(), files);
    EXPECT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, leaseDocument);

    std::vector<std::string> toFile = files;
    toFile.insert(toFile.end(), {"-o", "7.wri"});
    const ProgramRun run = runBuildTool(scratch.path(), toFile);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(readBytes(scratch.path() / "7.wri"), leaseDocument);
}

// One run of the tool: the two input files, the further arguments and what must come out. A new
// case needs no code of its own, just a row in one of the tables below.
struct ToolCase {
    // Names the scratch folder and, through the function at the end of each table, the test
    // itself. GoogleTest takes letters, digits and underscores there and wants no name twice in
    // one table.
    const char* name;
    std::string script;
    std::string answers;
    std::vector<std::string> args;  // after "script.bld answers.txt"
    int status;
    std::string out;
    std::string err;

    // GoogleTest finds this through the argument's type and prints the name for a failed case;
    // without it the report would show the struct as raw bytes.
    friend void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }
};

// Holds no state. The four tables, Answers, Errors, Charsets and Stops, are all run through the
// one test below.
class BuildTool : public testing::TestWithParam<ToolCase> {};

// The status and both streams are compared with EXPECT, so one failing run shows all its
// differences at once, the message on standard error among them.
TEST_P(BuildTool, AnswersAndReports)
{
    const ToolCase& c = GetParam();
    ScratchFolder scratch(std::string("tool-") + c.name);
    writeBytes(scratch.path() / "script.bld", c.script);
    writeBytes(scratch.path() / "answers.txt", c.answers);
    // The two file names come first and the case's arguments after them, so a plain name in args
    // counts as a third file, which "three_files" relies on.
    std::vector<std::string> args = {"script.bld", "answers.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProgramRun run = runBuildTool(scratch.path(), args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, c.err);
}

// Cut to 131 characters below, the most a text question holds; the refusal at 132 is among the
// charset cases.
const std::string t140(140, 't');
// Follows the error line when the arguments themselves are wrong. An unknown charset gets its one
// error line without it.
const std::string usage =
    "usage: tavrel-build SCRIPT ANSWERS [-o OUTPUT] [--answers-out FILE] [--format wri|docx|odt|pdf]\n"
    "           [--letterhead FILE] [--charset SET] [--defaults] [--help]\n"
    "       tavrel-build --batch ROWS.csv SCRIPT --out FOLDER [--charset SET] [--strict] [--jobs N]\n";

// Of two lines for one name the first counts, and an answer to a question the script does not ask
// is passed over. The name ends at the first "=", so "@1=a=b" answers "a=b". An empty value is an
// answer: it prints nothing between the brackets, and for boxes it means that none is ticked. Text
// under a marker that was not chosen is left out, and "#Always" starts text that goes in
// regardless.
INSTANTIATE_TEST_SUITE_P(Answers, BuildTool, testing::Values(
    ToolCase{"first_answer_counts", "@1 Q\n#end control\n@1\n", "@1=first\n\n@1=second\n#Never=Yes\n", {}, 0, " first", ""},
    ToolCase{"split_at_the_first_equals", "@1 Q\n#end control\n@1\n", "@1=a=b\n", {}, 0, " a=b", ""},
    ToolCase{"empty_value_is_an_answer", "@1 Q\n#end control\n[@1]\n", "@1=\n", {}, 0, " []", ""},
    ToolCase{"text_of_131_characters", "@1 Q\n#end control\n@1\n", "@1=" + t140.substr(0, 131) + "\n", {}, 0,
             " " + t140.substr(0, 131), ""},
    ToolCase{"no_boxes_set", "^a/^b Q\nA\nB\n#Always\n#end control\n#a\nA\n#b\nB\n#Always\nend\n", "^a,^b=\n", {}, 0,
             " end", ""},
    ToolCase{"yes_no_no", "#Pets Q\n#Always\n#end control\n#Pets\npets\n#Always\nend\n", "#Pets=No\n", {}, 0, " end", ""}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Errors, BuildTool, testing::Values(
    ToolCase{"missing_answer", "Title\n@1 Name:\n#end control\n", "", {}, 2, "",
             "script.bld:2: error: no answer for the question \"@1\" (\"Name:\") in answers.txt\n"},
    ToolCase{"missing_key_in_value", "#a/#b Q\nA\nKEY IN VALUE\n#end control\n", "#a,#b=2\n", {}, 2, "",
             "script.bld:1: error: option 2 of \"#a,#b\" is a \"KEY IN VALUE\" option and needs the line "
             "#a,#b[2]=TEXT in answers.txt\n"},
    ToolCase{"invalid_amount", "x\n\n!3 Rent:\n#end control\n", "!3=1,200.50\n", {}, 2, "",
             "script.bld:3: error: TAVREL: Invalid amount entered. (!3=1,200.50)\n"},
    // Continue at once on an empty amount field is refused as well.
    ToolCase{"amount_has_no_default", "!3 Rent:\n#end control\n", "", {"--defaults"}, 2, "",
             "script.bld:1: error: TAVREL: Invalid amount entered. (!3=)\n"},
    ToolCase{"yes_no_spelling", "#Pets Pets?\n#end control\n", "#Pets=yes\n", {}, 2, "",
             "script.bld:1: error: the answer for \"#Pets\" must be Yes or No, not \"yes\"\n"},
    ToolCase{"choice_out_of_range", "#a/#b Q\nA\nB\n#end control\n", "#a,#b=3\n", {}, 2, "",
             "script.bld:1: error: the answer for \"#a,#b\" must be an option number from 1 to 2, not \"3\"\n"},
    ToolCase{"box_list_with_a_gap", "^a/^b Q\nA\nB\n#end control\n", "^a,^b=1,,2\n", {}, 2, "",
             "script.bld:1: error: the answer for \"^a,^b\" must list box numbers from 1 to 2 separated by "
             "commas, not \"1,,2\"\n"},
    // No dialog can type a line break, so no answer holds one: the answers
    // file is refused at the line, never read as two.
    ToolCase{"carriage_return_in_an_answer", "@1 Q\n#end control\n@1\n", "@1=fee\r#Court=Yes\n", {}, 2, "",
             "answers.txt:1: error: the answer for \"@1\" holds a carriage return, which no question dialog can take; "
             "an answer is one line\n"},
    ToolCase{"carriage_return_in_a_key_in_value_text", "#a/#b Q\nA\nKEY IN VALUE\n#end control\n", "#a,#b=2\n#a,#b[2]=x\ry\n",
             {}, 2, "",
             "answers.txt:2: error: the answer for \"#a,#b[2]\" holds a carriage return, which no question dialog can take; "
             "an answer is one line\n"},
    ToolCase{"ctrl_z_in_an_answer", "@1 Q\n#end control\n@1\n", "@1=fee\x1a\n#Court=Yes\n", {}, 2, "",
             "answers.txt:1: error: the answer for \"@1\" holds a Ctrl-Z, which no question dialog can take; "
             "an answer is one line\n"},
    // An old editor's Ctrl-Z at the very end only marks the end.
    ToolCase{"ctrl_z_at_the_end", "@1 Q\n#end control\n@1\n", "@1=fee\r\n\x1a", {}, 0, " fee", ""},
    ToolCase{"answer_line_without_equals", "@1 Q\n#end control\n", "@1=x\nnothing\n", {}, 2, "",
             "answers.txt:2: error: an answer line needs the form NAME=VALUE\n"},
    ToolCase{"unknown_option", "@1 Q\n#end control\n", "@1=x\n", {"--fast"}, 2, "",
             "tavrel-build: error: unknown option --fast\n" + usage},
    // An option is its whole name, its value the next argument.
    ToolCase{"option_joined_to_its_value", "@1 Q\n#end control\n", "@1=x\n", {"--charset=utf-8"}, 2, "",
             "tavrel-build: error: unknown option --charset=utf-8\n" + usage},
    ToolCase{"option_without_its_value", "@1 Q\n#end control\n", "@1=x\n", {"-o"}, 2, "",
             "tavrel-build: error: -o needs a file name\n" + usage},
    ToolCase{"three_files", "", "", {"more.bld"}, 2, "",
             "tavrel-build: error: expected a script and an answers file\n" + usage}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes the bytes of a u8 literal into a std::string, since C++20 does not convert char8_t text by
// itself.
std::string utf8(std::u8string_view text) { return { reinterpret_cast<const char*>(text.data()), text.size() }; }
// The document is the answer alone, so the expected output is a space and the answer's bytes in
// the document's set.
const std::string textScript = "@1 Q\n#end control\n@1\n";
// The second option asks for a text of its own, given on the line "#a,#b[2]=". The body does not
// use it: " end" shows that the text was accepted, and the length limit is what these cases test.
const std::string keyInScript = "#a/#b Q\nA\nKEY IN VALUE\n#end control\nend\n";
// The count is in pieces, not bytes: 131 times "Ł" is 262 bytes in UTF-8 but 131 characters, which
// must still fit a question that holds 131.
std::string times(int n, std::string_view piece)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += piece;
    return text;
}

// Answers in UTF-8 (a Linux user's file), or Windows-1252 where a line is
// not UTF-8, go into the document in its own set, or are refused by name.
INSTANTIATE_TEST_SUITE_P(Charsets, BuildTool, testing::Values(
    ToolCase{"utf8_answers_into_windows_1252", textScript, "@1=" + utf8(u8"O’Brien – Škoda €5") + "\n", {}, 0,
             " O\x92" "Brien \x96 \x8Akoda \x80" "5", ""},
    ToolCase{"windows_1252_answers_as_they_are", textScript, "@1=O\x92" "Brien, caf\xE9\n", {}, 0,
             " O\x92" "Brien, caf\xE9", ""},
    ToolCase{"utf8_answers_into_utf8", textScript, "@1=" + utf8(u8"Zoë Łukasiewicz 😀") + "\n", {"--charset", "utf-8"}, 0,
             " " + utf8(u8"Zoë Łukasiewicz 😀"), ""},
    ToolCase{"windows_1252_answers_into_utf8", textScript, "@1=O\x92" "Brien\n", {"--charset", "utf-8"}, 0,
             " " + utf8(u8"O’Brien"), ""},
    // An answers file Tavrel wrote names its set, and is read in it: "Ã©"
    // in Windows-1252 is not taken for "é" in UTF-8.
    ToolCase{"named_windows_1252_answers_as_they_are", textScript, "; Charset: windows-1252\n@1=\xC3\xA9\n", {}, 0,
             " \xC3\xA9", ""},
    ToolCase{"named_windows_1252_answers_into_utf8", textScript, "; Charset: windows-1252\n@1=\xC3\xA9\n",
             {"--charset", "utf-8"}, 0, " " + utf8(u8"Ã©"), ""},
    ToolCase{"named_utf8_answers_into_windows_1252", textScript, "; Charset: utf-8\n@1=\xC3\xA9\n", {}, 0, " \xE9", ""},
    ToolCase{"utf8_capacity_counts_characters", textScript, "@1=" + times(131, utf8(u8"Ł")) + "\n",
             {"--charset", "utf-8"}, 0, " " + times(131, utf8(u8"Ł")), ""},
    ToolCase{"polish_refused_in_windows_1252", textScript, "; a comment\n@1=" + utf8(u8"Zoë Łukasiewicz") + "\n", {}, 2,
             "", "answers.txt:2: error: the answer for \"@1\" holds \"Ł\", which cannot be written in this document "
                 "(Windows-1252)\n"},
    ToolCase{"emoji_refused_in_windows_1252", textScript, "@1=ok " + utf8(u8"😀") + "\n", {}, 2, "",
             "answers.txt:1: error: the answer for \"@1\" holds \"" + utf8(u8"😀") +
                 "\", which cannot be written in this document (Windows-1252)\n"},
    ToolCase{"answer_longer_than_its_question", textScript, "@1=" + std::string(132, 'x') + "\n", {}, 2, "",
             "answers.txt:1: error: the answer for \"@1\" has 132 characters; the question holds 131\n"},
    ToolCase{"key_in_value_longer_than_127", keyInScript, "#a,#b=2\n#a,#b[2]=" + std::string(128, 'k') + "\n", {}, 2,
             "", "answers.txt:2: error: the answer for \"#a,#b[2]\" has 128 characters; the question holds 127\n"},
    ToolCase{"key_in_value_of_127", keyInScript, "#a,#b=2\n#a,#b[2]=" + std::string(127, 'k') + "\n", {}, 0,
             " end", ""},
    // The script's own text goes into the document in the document's set too.
    ToolCase{"single_byte_script_into_utf8", "@1 Q\n#end control\nCaf\xE9 @1\n", "@1=" + utf8(u8"Łódź") + "\n",
             {"--charset", "utf-8"}, 0, " " + utf8(u8"Café Łódź"), ""},
    ToolCase{"unknown_charset", textScript, "@1=x\n", {"--charset", "latin1"}, 2, "",
             "tavrel-build: error: --charset takes windows-1252 or utf-8, not latin1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Faults in the script itself, hence status 1 and no output. The line named is where the interview
// cannot go on: the last line when "#end control" is missing, the condition's own line when its
// "#endif" is missing, and the question's line when the file ends among its labels, as with three
// markers and the one label "A".
INSTANTIATE_TEST_SUITE_P(Stops, BuildTool, testing::Values(
    ToolCase{"malformed_question", "Title\n#a/#b\n#end control\n", "", {}, 1, "",
             "script.bld:2: error: the interview stops: this question line fits no question kind (a \"#\" or "
             "\"^\" line needs 1 to 5 markers and, with more than one, a prompt; a \"|\" line needs one \"|\" "
             "and a prompt)\n"},
    ToolCase{"no_end_marker", "@1 Q\n#Always\n", "@1=x\n", {}, 1, "",
             "script.bld:2: error: the interview stops: the file ends before \"#end control\"\n"},
    ToolCase{"no_endif", "@1 Q\n#if# #X\n@2 a\n", "@1=x\n", {}, 1, "",
             "script.bld:2: error: the interview stops: this condition does not hold and no \"#endif\" follows it\n"},
    ToolCase{"missing_labels", "#a/#b/#c Q\nA\n", "", {}, 1, "",
             "script.bld:1: error: the interview stops: the file ends inside this question, among its help "
             "lines or before all its labels\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every byte a dialog can type, in texts and in a "KEY IN VALUE" text, is
// kept by the answers file and comes back unchanged: the rebuild from it
// writes the same document and the same answers file, in either set. So do
// the texts an answers line could be mistaken by: "=", ";" at the start,
// blanks around, "[", and bytes of the single-byte set that read as UTF-8.
TEST(BuildToolFiles, EveryStorableAnswerComesBackByteForByteThroughItsAnswersFile)
{
    // Bytes 1 to 255 without line feed, carriage return and Ctrl-Z, which an answer cannot hold:
    // 252 bytes. The null byte is left out as well, since the loop starts at 1.
    std::string typable;
    for (int c = 1; c < 256; ++c) {
        if (c != '\n' && c != '\r' && c != 0x1a)
            typable += static_cast<char>(c);
    }
    // The last entry is UTF-8 for characters whose Windows-1252 bytes, C3 A9 and C9 94, are
    // themselves valid UTF-8. The rebuild gets it right only if the answers file is read in the
    // set it was written in.
    const std::vector<std::string> lookAlikes = {"=", "=x=", ";x", "; @1 text=Q", " lead", "trail ", " ", "[", "[2]",
                                                 "\xC3\x83\xC2\xA9 \xC3\x89\xE2\x80\x9D"};  // "Ã©", "É”"
    for (const char* charset : {"windows-1252", "utf-8"}) {
        SCOPED_TRACE(charset);
        ScratchFolder scratch(std::string("answers-round-trip-") + charset);
        std::vector<std::string> values;
        // 100 bytes stay below the 131 a text question holds. The 252 bytes make three values of
        // 100, 100 and 52, and with the ten look-alikes there are 13 questions.
        for (std::size_t at = 0; at < typable.size(); at += 100)
            values.push_back(typable.substr(at, 100));
        values.insert(values.end(), lookAlikes.begin(), lookAlikes.end());
        std::string script, answers;
        for (std::size_t n = 1; n <= values.size(); ++n) {
            script += "@" + std::to_string(n) + " Q\n";
            answers += "@" + std::to_string(n) + "=" + values[n - 1] + "\n";
        }
        // The body names @1 to @13 by hand, so it must grow with the list of values; a value
        // beyond it would still be asked but would not show in the document.
        script += "#a/#b Q\nA\nKEY IN VALUE\n#c/#d Q\nC\nKEY IN VALUE\n#end control\n@1@2@3@4@5@6@7@8@9@10@11@12@13\n#b\n#a\n";
        // This text starts with ";=", which looks like a comment and like a second separator, and
        // with 62 bytes it stays within the 127 such a text may have.
        answers += "#a,#b=2\n#a,#b[2]=;=" + typable.substr(0, 60) + "\n#c,#d=2\n#c,#d[2]=" + lookAlikes.back() + "\n";
        writeBytes(scratch.path() / "script.bld", script);
        writeBytes(scratch.path() / "answers.txt", answers);
        const ProgramRun first = runBuildTool(scratch.path(), {"script.bld", "answers.txt", "-o", "first.wri",
                                                               "--answers-out", "first.ans", "--charset", charset});
        ASSERT_EQ(first.status, 0) << first.err;
        // The second run reads the answers file the first one wrote, with the same script and set.
        // If a value were changed on the way out or in, the documents or the two answers files
        // would differ.
        const ProgramRun again = runBuildTool(
            scratch.path(), {"script.bld", "first.ans", "-o", "again.wri", "--answers-out", "again.ans", "--charset", charset});
        ASSERT_EQ(again.status, 0) << again.err;
        EXPECT_EQ(readBytes(scratch.path() / "again.wri"), readBytes(scratch.path() / "first.wri"));
        EXPECT_EQ(readBytes(scratch.path() / "again.ans"), readBytes(scratch.path() / "first.ans"));
        const std::string kept = readBytes(scratch.path() / "first.ans");
        // Checked for Windows-1252 alone: there the input bytes must stand in the file unchanged,
        // while in UTF-8 the bytes from 0x80 up are written as longer sequences and the pieces
        // would not be found.
        if (std::string(charset) == "windows-1252") {
            for (std::size_t at = 0; at < typable.size(); at += 100)
                EXPECT_NE(kept.find("=" + typable.substr(at, 100) + "\r\n"), std::string::npos) << at;
            EXPECT_NE(kept.find("#a,#b[2]=;=" + typable.substr(0, 60) + "\r\n"), std::string::npos);
            EXPECT_NE(kept.find("=\xC3\xA9 \xC9\x94\r\n"), std::string::npos) << "in the document's set";
        }
        // Runs over the look-alikes except the last: with 13 values and 10 look-alikes, n goes
        // from 4 to 12. The last one changes its bytes in Windows-1252 and is checked above. The
        // line ends on both sides of the text show that blanks at the ends are kept.
        for (std::size_t n = values.size() - lookAlikes.size() + 1; n < values.size(); ++n)
            EXPECT_NE(kept.find("\r\n@" + std::to_string(n) + "=" + values[n - 1] + "\r\n"), std::string::npos) << n;
    }
}

TEST(BuildToolFiles, AStoppedInterviewWritesNothingToTheOutput)
{
    ScratchFolder scratch("stopped-output");
    // The first question is answered properly, and the second line, two markers without a prompt,
    // then stops the interview, so the stop comes after work has begun.
    writeBytes(scratch.path() / "script.bld", "@1 Q\n#a/#b\n");
    writeBytes(scratch.path() / "answers.txt", "@1=x\n");
    writeBytes(scratch.path() / "old.wri", "earlier document");
    const ProgramRun run = runBuildTool(scratch.path(), {"script.bld", "answers.txt", "-o", "old.wri"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(readBytes(scratch.path() / "old.wri"), "earlier document");
    // The script, the answers and the earlier document make three entries; a temporary left behind
    // would be a fourth.
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 3);
}

TEST(BuildToolFiles, UnreadableFilesAreNamed)
{
    ScratchFolder scratch("unreadable");
    // A script that asks nothing goes with an empty answers file, so the missing file or folder is
    // the one thing that can fail.
    writeBytes(scratch.path() / "script.bld", "#end control\n");
    writeBytes(scratch.path() / "answers.txt", "");
    EXPECT_EQ(runBuildTool(scratch.path(), {"gone.bld", "answers.txt"}).err,
              "tavrel-build: error: cannot read the script gone.bld\n");
    const ProgramRun noAnswers = runBuildTool(scratch.path(), {"script.bld", "gone.txt"});
    EXPECT_EQ(noAnswers.status, 2);
    EXPECT_EQ(noAnswers.err, "tavrel-build: error: cannot read the answers file gone.txt\n");
    const ProgramRun noFolder = runBuildTool(scratch.path(), {"script.bld", "answers.txt", "-o", "no/such/1.wri"});
    EXPECT_EQ(noFolder.status, 2);
    // Searched for as a part of the message, so whatever else the message says is left open. The
    // folders in the path do not exist, and the tool must report that instead of making them.
    EXPECT_NE(noFolder.err.find("cannot create no/such/1.wri"), std::string::npos) << noFolder.err;
}

// A run killed while it wrote leaves at most a hidden temporary beside the
// document; the next run into the same file removes it, but never one of a
// run still writing.
TEST(BuildToolFiles, TheNextRunRemovesTheTemporaryOfAKilledOne)
{
    ScratchFolder scratch("killed-run");
    writeBytes(scratch.path() / "script.bld", "#end control\nA\n");
    writeBytes(scratch.path() / "answers.txt", "");
    // The child ends at once and is waited for, which gives a process number that was real but no
    // longer belongs to a running process.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    // The rest of a temporary's name after the process number. The mark comes from the product's
    // own function, so the planted names carry the mark of the machine the test runs on.
    const std::string here = "-00000000000000ff-" + tavrel::machineMark();
    const std::string killed = ".7.wri.tavrel-part-" + std::to_string(gone) + here;
    // This test process is alive while the tool runs, so its number stands for a run that is still
    // writing, and the file must stay.
    const std::string running = ".7.wri.tavrel-part-" + std::to_string(getpid()) + here;
    writeBytes(scratch.path() / killed, "half a docu");
    writeBytes(scratch.path() / running, "half a docu");
    const ProgramRun run = runBuildTool(scratch.path(), {"script.bld", "answers.txt", "-o", "7.wri"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(readBytes(scratch.path() / "7.wri"), " A");
    // The dead process's temporary is gone and the live one's is still there, beside the new
    // document and the two inputs.
    EXPECT_EQ(namesIn(scratch.path()), (std::vector<std::string>{running, "7.wri", "answers.txt", "script.bld"}));
}

// A document that cannot be written (a full disk) is an error, not a success.
TEST(BuildToolFiles, AFailedWriteOfTheDocumentIsReported)
{
    ScratchFolder scratch("full-disk");
    writeBytes(scratch.path() / "script.bld", "#end control\nA\n");
    writeBytes(scratch.path() / "answers.txt", "");
    // On Linux a write to /dev/full fails as on a full disk. A document this short may sit in a
    // buffer until the output is flushed, so the tool has to notice a failure that comes that
    // late. Standard error is not redirected and still brings the message.
    const ProgramRun run = runInFolder(scratch.path(), "{ '" TAVREL_BUILD_TOOL "' script.bld answers.txt >/dev/full; }");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tavrel-build: error: cannot write the document to standard output\n");
}

// Takes its cases from the shared list of hostile files, so a kind added there is tried here as
// well.
class HostileBuildFiles : public testing::TestWithParam<tavrel::test::HostileCase> {};

// Planted in the place of the script or of the answers, each ends the run at
// once with a message that names the file, and is left as it was.
TEST_P(HostileBuildFiles, EndTheRunAtOnceWithTheFileNamed)
{
    ScratchFolder scratch(std::string("hostile-") + GetParam().name);
    const fs::path folder = scratch.path();
    for (const char* planted : {"script.bld", "answers.txt"}) {
        SCOPED_TRACE(planted);
        // Both files are written anew for each pass and then one is replaced, so the planted file
        // is the sole reason for a failure.
        writeBytes(folder / "script.bld", "@1 Name:\n#end control\n@1\n");
        writeBytes(folder / "answers.txt", "@1=Dana\n");
        fs::remove(folder / planted);
        ASSERT_TRUE(tavrel::test::plantHostile(GetParam().kind, folder / planted));
        // The time limit makes a reader that blocks fail instead of stalling the run.
        const std::string command = "cd '" + folder.string() + "' && timeout 20 '" TAVREL_BUILD_TOOL
                                    "' script.bld answers.txt -o out.wri >/dev/null 2>err.txt";
        const int raw = std::system(command.c_str());
        // system() returns a wait status, not the exit code. A shell that did not exit normally
        // gives -1, which matches none of the statuses accepted below.
        const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        const std::string err = readBytes(folder / "err.txt");
        ASSERT_NE(status, 124) << "hung";
        // Garbage can be opened and read, so the run fails later, on what the file says: as a
        // script or as an answers file, with 1 or 2. The other kinds must already fail at reading,
        // with 2 and the file's name.
        if (GetParam().kind == tavrel::test::Hostile::garbage)
            EXPECT_TRUE(status == 1 || status == 2) << status << " " << err;  // stopped, or a bad answer line
        else
            EXPECT_EQ(status, 2) << err;
        if (GetParam().kind != tavrel::test::Hostile::garbage) {
            EXPECT_NE(err.find(std::string("cannot read the ") + (planted == std::string("script.bld") ? "script" : "answers file")
                               + " " + planted),
                      std::string::npos) << err;
        }
        // Not even an empty document may appear, since the run failed before it had one to write.
        EXPECT_FALSE(fs::exists(folder / "out.wri"));
        EXPECT_TRUE(tavrel::test::stillPlanted(GetParam().kind, folder / planted));
        // remove_all takes a folder as well as a file. The second name, with ".loop" added, is
        // cleared for the next pass too; remove() just returns false where there is no such file.
        fs::remove_all(folder / planted);
        fs::remove(folder / (std::string(planted) + ".loop"));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileBuildFiles, testing::ValuesIn(tavrel::test::hostileCases),
                         tavrel::test::hostileCaseName);

TEST(BuildToolFiles, HelpExplainsTheAnswersFile)
{
    ScratchFolder scratch("help");
    // Help needs no script or answers file and is a success: the text goes to standard output and
    // standard error stays empty. Two fragments are looked for, so the rest of the wording may
    // change.
    const ProgramRun run = runBuildTool(scratch.path(), {"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("NAME=VALUE"), std::string::npos);
    EXPECT_NE(run.out.find("--defaults"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

}  // namespace
