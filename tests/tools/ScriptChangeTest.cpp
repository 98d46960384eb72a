// What becomes of a document's kept answers when its build script was edited
// after the document was saved: one row for each kind of change, as the
// README's table lists them. The answers file is made as the program makes
// it (--answers-out writes the same form as N.ans) from the script as it
// was, then built with the script as it is now.
#include "BuildToolRun.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace tavrel::test;

// A text, a choice whose options store their own names and an amount.
const std::string questionsBefore = "@1 Name:\n"
                                    "@3/@4 Which state's law governs?\n"
                                    "Texas\n"
                                    "Ohio\n"
                                    "!2 Price?\n";
const std::string templatePart = "#end control\n@1 pays $@2 under the law of @3@4.@5@6\n";
const std::string answers = "@1=Ann\n@3,@4=2\n!2=100\n";

struct ChangeCase {
    const char* name;
    std::string questionsNow;
    int status;                  // without --defaults
    std::vector<std::string> told;  // each on standard error, with or without --defaults
    int statusWithDefaults;
    std::string documentWithDefaults;  // when that status is 0
};

std::ostream& operator<<(std::ostream& out, const ChangeCase& c) { return out << c.name; }

class ScriptChange : public testing::TestWithParam<ChangeCase> {};

TEST_P(ScriptChange, IsNamedAndNoAnswerGoesAstray)
{
    const ChangeCase& c = GetParam();
    ScratchFolder scratch("script-change");
    writeBytes(scratch.path() / "before.bld", questionsBefore + templatePart);
    writeBytes(scratch.path() / "now.bld", c.questionsNow + templatePart);
    writeBytes(scratch.path() / "answers.txt", answers);
    const ProgramRun kept = runBuildTool(scratch.path(), {"before.bld", "answers.txt", "--answers-out", "7.ans"});
    ASSERT_EQ(kept.status, 0) << kept.err;

    const ProgramRun strict = runBuildTool(scratch.path(), {"now.bld", "7.ans"});
    EXPECT_EQ(strict.status, c.status) << strict.err;
    if (c.status != 0) {
        EXPECT_EQ(strict.out, "") << "nothing is built from answers that cannot be placed";
    }
    const ProgramRun lenient = runBuildTool(scratch.path(), {"now.bld", "7.ans", "--defaults"});
    EXPECT_EQ(lenient.status, c.statusWithDefaults) << lenient.err;
    for (const std::string& text : c.told) {
        EXPECT_NE(strict.err.find(text), std::string::npos) << strict.err;
        EXPECT_NE(lenient.err.find(text), std::string::npos) << lenient.err;
    }
    if (c.told.empty()) {
        EXPECT_EQ(strict.err, "");
        EXPECT_EQ(lenient.err, "");
    }
    if (c.statusWithDefaults == 0) {
        EXPECT_EQ(lenient.out, c.documentWithDefaults);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ScriptChange,
    testing::Values(
        ChangeCase{"unchanged", questionsBefore, 0, {}, 0, " Ann pays $100 under the law of Ohio."},
        ChangeCase{"options_reordered",
                   "@1 Name:\n@3/@4 Which state's law governs?\nOhio\nTexas\n!2 Price?\n",
                   0,
                   {"7.ans:9: warning: \"@3,@4\": the answer follows its option: \"Ohio\" is now option 1, not 2 "
                    "(now.bld:2)"},
                   0,
                   " Ann pays $100 under the law of Ohio."},
        // The names listed in another order are the same question.
        ChangeCase{"options_reordered_with_their_names",
                   "@1 Name:\n@4/@3 Which state's law governs?\nOhio\nTexas\n!2 Price?\n",
                   0,
                   {"7.ans:9: warning: \"@3,@4\": the answer follows its option: \"Ohio\" is now option 1, not 2 "
                    "(now.bld:2)"},
                   0,
                   " Ann pays $100 under the law of Ohio."},
        ChangeCase{"label_no_longer_offered",
                   "@1 Name:\n@3/@4 Which state's law governs?\nTexas\nIndiana\n!2 Price?\n",
                   2,
                   {"\"@3,@4\": the option \"Ohio\" chosen before is no longer offered (now.bld:2)"},
                   0,
                   " Ann pays $100 under the law of Texas."},
        ChangeCase{"prompt_changed",
                   "@1 Name of the buyer:\n@3/@4 Which state's law governs?\nTexas\nOhio\n!2 Price?\n",
                   2,
                   {"7.ans:6: ", "\"@1\": the question was \"Name:\" and is now \"Name of the buyer:\" (now.bld:1)"},
                   0,
                   "  pays $100 under the law of Ohio."},
        ChangeCase{"question_removed",
                   "@1 Name:\n@3/@4 Which state's law governs?\nTexas\nOhio\n",
                   2,
                   {"\"!2\": the script no longer asks the question \"Price?\": it was removed or renamed"},
                   0,
                   " Ann pays $ under the law of Ohio."},
        ChangeCase{"question_added",
                   questionsBefore + "@5 Witness:\n",
                   2,
                   {"now.bld:6: ", "\"@5\": no answer was kept for the question \"Witness:\""},
                   0,
                   " Ann pays $100 under the law of Ohio."},
        ChangeCase{"question_renamed",
                   "@6 Name:\n@3/@4 Which state's law governs?\nTexas\nOhio\n!2 Price?\n",
                   2,
                   {"\"@1\": the script no longer asks the question \"Name:\"",
                    "\"@6\": no answer was kept for the question \"Name:\""},
                   0,
                   "  pays $100 under the law of Ohio."},
        // A question's form is part of its name ("!" amount, "@" text), so a
        // changed form is a renamed question: the old answer is not used.
        ChangeCase{"kind_changed",
                   "@1 Name:\n@3/@4 Which state's law governs?\nTexas\nOhio\n@2 Price?\n",
                   2,
                   {"\"!2\": the script no longer asks the question \"Price?\"",
                    "\"@2\": no answer was kept for the question \"Price?\""},
                   0,
                   " Ann pays $ under the law of Ohio."}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// An answers file written before prompts were kept, or by hand, is taken by
// option number as it always was: nothing to compare, nothing told.
TEST(ScriptChangeOlderFile, IsTakenByNumberWithoutAWord)
{
    ScratchFolder scratch("script-change-old");
    writeBytes(scratch.path() / "now.bld",
               "@1 Name:\n@4/@3 Which state's law governs?\nOhio\nTexas\n!2 Price?\n" + templatePart);
    writeBytes(scratch.path() / "7.ans", "; Script: now.bld\n; Title: Sale\n@1=Ann\n@4,@3=2\n!2=100\n");
    const ProgramRun run = runBuildTool(scratch.path(), {"now.bld", "7.ans"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, " Ann pays $100 under the law of Texas.");
}

// A document's answers kept in one set and built in the other are the
// same questions: the prompts and labels the file keeps are read in its
// set, so nothing is told as changed and the option is found by its label.
// An answer the document's set cannot write is refused at its line,
// with --defaults too, never answered otherwise.
TEST(ScriptChangeAcrossSets, NonAsciiPromptsAndLabelsAreTheSameQuestion)
{
    struct Row {
        const char* keptIn;
        const char* builtIn;
        std::string name;  // the answer to the first question, in UTF-8
        int status;        // with --defaults or without
        std::string err;
        std::string document;
    } rows[] = {
        {"utf-8", "windows-1252", "Zo\xC3\xAB", 0, "", " Zo\xEB agrees to \x8Akoda\x92s terms."},
        {"windows-1252", "utf-8", "Zo\xC3\xAB", 0, "", " Zo\xC3\xAB agrees to \xC5\xA0koda\xE2\x80\x99s terms."},
        {"utf-8", "windows-1252", "\xC5\x81\xC3\xB3" "d\xC5\xBA", 2,  // "Łódź"
         "7.ans:6: error: the answer for \"@1\" holds \"\xC5\x81\", which cannot be written in this document "
         "(Windows-1252)\n",
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.keptIn) + " " + row.name);
        ScratchFolder scratch("script-change-sets");
        // In UTF-8, as an author on Linux writes it; each build reads it in its document's set.
        writeBytes(scratch.path() / "script.bld", "@1 Name of the caf\xC3\xA9 owner:\n"
                                                  "@3/@4 Whose terms govern?\n"
                                                  "Zo\xC3\xAB\xE2\x80\x99s terms\n"
                                                  "\xC5\xA0koda\xE2\x80\x99s terms\n"
                                                  "#end control\n@1 agrees to @3@4.\n");
        writeBytes(scratch.path() / "answers.txt", "@1=" + row.name + "\n@3,@4=2\n");
        const ProgramRun kept = runBuildTool(
            scratch.path(), {"script.bld", "answers.txt", "--answers-out", "7.ans", "--charset", row.keptIn});
        ASSERT_EQ(kept.status, 0) << kept.err;
        ASSERT_NE(readBytes(scratch.path() / "7.ans").find(std::string("; Charset: ") + row.keptIn), std::string::npos);

        for (const bool defaults : {false, true}) {
            std::vector<std::string> args = {"script.bld", "7.ans", "--charset", row.builtIn};
            if (defaults)
                args.push_back("--defaults");
            const ProgramRun built = runBuildTool(scratch.path(), args);
            EXPECT_EQ(built.status, row.status) << built.err;
            EXPECT_EQ(built.err, row.err) << "nothing told as changed";
            EXPECT_EQ(built.out, row.document);
        }
    }
}

}  // namespace
