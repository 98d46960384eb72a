// One small build script per finding: each must give exactly its finding, at
// its line, and nothing else.

#include "CheckTestSupport.h"

#include "tools/tavrel-check/ScriptCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tavrel;
using namespace tavrel::check;
using tavrel::check::test::listed;

// Feeds small build scripts to checkScript from memory and looks at the findings that come back.
// Most scripts are rows of this struct: one parameterized test runs each row and compares the
// finding's file, line, severity and a piece of its text. The rows come in three groups, for
// errors, for warnings on the question part and for warnings on the template. The plain tests
// after them take what a row cannot say, such as scripts with two findings or with none, and sizes
// just inside a limit. PrintTo gives a failing row by its name, since a script can run to
// thousands of lines.
struct ScriptCase {
    const char* name;
    friend void PrintTo(const ScriptCase& row, std::ostream* os) { *os << row.name; }
    std::string script;
    Severity severity;
    std::size_t line;
    const char* text;  // a piece of the finding's text that names the mistake
};

// Joins the copies with nothing between them, so a caller that wants blanks or line feeds puts
// them in the text. Zero times gives an empty string.
std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// Template lines of 65 references each to a text answer.
std::string manyReferenceLines(int lines) { return repeated(repeated("@1", 65) + "\n", lines); }

// Two of these make the 260 characters of help that the help_of_260 row expects to be too many.
const std::string longestHelpLine = "~" + std::string(129, 'h') + "\n";  // 130 characters, 130 of help text
// Five is the most markers a question may have, so this is the largest single question. It takes
// six lines: the markers with their prompt, then one label for each box.
const std::string fiveBoxes = "^a/^b/^c/^d/^e Boxes?\na\nb\nc\nd\ne\n";

class ScriptFindings : public testing::TestWithParam<ScriptCase> {};

// A row states the whole result, so a second finding fails it even when the expected one is there.
// A script for a new row must therefore be clean apart from its one mistake, down to its end
// marker and the names its template uses.
TEST_P(ScriptFindings, GiveExactlyTheirFindingAtTheirLine)
{
    const ScriptCase& row = GetParam();
    Findings findings;
    checkScript(TextReader(row.script), "case.bld", findings);
    // Ends the test on any other count, because front() on an empty list is undefined. The list of
    // findings is printed to show what came instead.
    ASSERT_EQ(findings.all().size(), 1u) << listed(findings);
    const Finding& finding = findings.all().front();
    EXPECT_EQ(finding.file, "case.bld");
    EXPECT_EQ(finding.line, row.line) << listed(findings);
    EXPECT_EQ(finding.severity, row.severity) << listed(findings);
    EXPECT_NE(finding.text.find(row.text), std::string::npos) << listed(findings);
}

INSTANTIATE_TEST_SUITE_P(Errors, ScriptFindings, testing::Values(
    ScriptCase{"choice_without_prompt", "#a/#b\n#end control\n", Severity::Error, 1, "has no prompt after them"},
    ScriptCase{"six_hash_markers", "#a/#b/#c/#d/#e/#f Which?\n#end control\n", Severity::Error, 1,
               "at most five choices"},
    ScriptCase{"six_caret_markers", "^a/^b/^c/^d/^e/^f Which?\n#end control\n", Severity::Error, 1,
               "at most five choices"},
    ScriptCase{"date_with_two_bars", "|1/|2 When?\n#end control\n", Severity::Error, 1, "exactly one"},
    ScriptCase{"date_without_prompt", "|4\n#end control\n", Severity::Error, 1, "has no prompt, so the interview stops"},
    ScriptCase{"file_ends_inside_labels", "#Always\n#a/#b/#c Which?\none\ntwo\n", Severity::Error, 2,
               "before all 3 labels"},
    ScriptCase{"no_end_control", "@1 Name?\n#Always\n", Severity::Error, 2, "no \"#end control\" line"},
    // The reader stops among the help lines, still before any end marker.
    ScriptCase{"file_ends_among_help_lines", "@1 Name?\n~Type it.\n", Severity::Error, 1, "no \"#end control\" line"},
    // The end marker inside the section is skipped when the condition fails.
    ScriptCase{"condition_without_endif", "#A Pets?\n#if# #A\n@1 Pet?\n#end control\n", Severity::Error, 2,
               "no \"#endif\" follows"}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(QuestionPartWarnings, ScriptFindings, testing::Values(
    ScriptCase{"six_markers_on_text_line", "@1/@2/@3/@4/@5/@6 Which?\n#end control\n", Severity::Warning, 1,
               "passes over this question"},
    ScriptCase{"line_of_131", std::string(131, 'x') + "\n#end control\n", Severity::Warning, 1, "has 131 characters"},
    ScriptCase{"name_of_32", "#" + std::string(31, 'N') + " Question?\n#end control\n", Severity::Warning, 1,
               "has 32 characters; only its first 31"},
    ScriptCase{"declared_name_of_32", "#" + std::string(31, 'N') + "\n#end control\n", Severity::Warning, 1,
               "has 32 characters"},
    ScriptCase{"list_name_of_32", "#a/#" + std::string(31, 'N') + " Which?\none\ntwo\n#end control\n",
               Severity::Warning, 1, "has 32 characters"},
    ScriptCase{"prompt_wider_than_its_line", "@1 " + repeated("Name ", 17) + "\n#end control\n", Severity::Warning, 1,
               "the prompt needs 2 lines of 431 pixels at the dialogs' font, but the question dialog shows one line"},
    ScriptCase{"prompt_wider_than_its_two_lines", "#Y " + repeated("WWW ", 23) + "\n#end control\n",
               Severity::Warning, 1, "needs 3 lines of 417 pixels"},
    ScriptCase{"prompt_wider_than_the_key_in_value_line", "#a/#b " + repeated("Which ", 15) + "\none\nKEY IN VALUE\n"
               "#end control\n", Severity::Warning, 1, "the \"KEY IN VALUE\" dialog shows one line"},
    ScriptCase{"choice_label_wider_than_its_option", "#a/#b Which?\none\n" + repeated("wide ", 12) + "w\n#end control\n",
               Severity::Warning, 3, "this label is 381 pixels wide at the dialogs' font, but its option has room for 372"},
    ScriptCase{"box_label_wider_than_its_option", "^a/^b/^c/^d Which?\na\nb\nc\n" + repeated("wide ", 12)
               + "w\n#end control\n", Severity::Warning, 5, "room for 379, so the dialog cuts it after \"...ide wide wide wide wide \""},
    ScriptCase{"help_of_260", "@1 Name?\n" + longestHelpLine + longestHelpLine + "#end control\n", Severity::Warning,
               1, "has 260 characters"},
    ScriptCase{"help_before_and_after_question", longestHelpLine + "@1 Name?\n" + longestHelpLine + "#end control\n",
               Severity::Warning, 2, "has 260 characters"},
    ScriptCase{"condition_nothing_stores", "#if# #Nothing\n#endif\n#end control\n", Severity::Warning, 1,
               "never holds"},
    ScriptCase{"caret_name_in_condition", "^A/^B Which?\na\nb\n#if# ^A\n#endif\n#end control\n", Severity::Warning, 4,
               "\"^A\" never matches"},
    ScriptCase{"end_control_inside_section", "#A Pets?\n#if# #A\n#end control\n#endif\n#end control\n",
               Severity::Warning, 3, "inside the conditional section of line 2"},
    // @3 is asked when #A is answered No: the first "#endif" ends the outer section too.
    ScriptCase{"condition_inside_section", "#A Pets?\n#B Cats?\n#if# #A\n@1 Which?\n#if# #B\n@2 Name?\n#endif\n"
                                          "@3 Vet?\n#endif\n#end control\n",
               Severity::Warning, 5, "the \"#endif\" of line 7 ends both, so the condition of line 3 does not govern "
                                     "the questions after it"}),
    [](const auto& info) { return std::string(info.param.name); });

// Template lines are numbered from the top of the script, not from the end marker, which is why
// the size row adds 2 for the question and the marker before it. Its script runs 29 lines past the
// one that crosses the limit, to show that the warning is not repeated. In the amount row, the
// answer to "!5" can be used both as !5 and as @5, so only @6 is left to report.
INSTANTIATE_TEST_SUITE_P(TemplateWarnings, ScriptFindings, testing::Values(
    ScriptCase{"marker_with_trailing_blank", "#Always\n#end control\n#Always \ntext\n", Severity::Warning, 3,
               "ends in blanks"},
    ScriptCase{"marker_nothing_stores", "#end control\n#Pets\ntext\n", Severity::Warning, 2, "stores \"#Pets\""},
    ScriptCase{"marker_of_yes_check_box", "^Agree Agree?\n#end control\n#Agree\ntext\n", Severity::Warning, 3,
               "is a yes check box"},
    ScriptCase{"reference_nothing_stores", "@1 Name?\n#end control\nRent @3 from @1.\n", Severity::Warning, 3,
               "stores \"@3\""},
    ScriptCase{"amount_stores_words_and_figure_only", "!5 Rent?\n#end control\nRent !5 ($@5) and @6.\n",
               Severity::Warning, 3, "stores \"@6\""},
    ScriptCase{"caret_box_name_as_marker", "^A/^B Which?\na\nb\n#end control\n^A\ntext\n", Severity::Warning, 5,
               "write \"#A\""},
    ScriptCase{"yes_check_box_as_marker", "^Agree Agree?\n#end control\n^Agree\n", Severity::Warning, 3,
               "the yes check box \"^Agree\""},
    ScriptCase{"comment_after_text", "#end control\nThe rent /* check */\n", Severity::Warning, 2,
               "the whole line, text and all"},
    ScriptCase{"text_after_comment", "#end control\n/* check */ The rent\n", Severity::Warning, 2,
               "the whole line, text and all"},
    ScriptCase{"marker_with_comment", "#A Pets?\n#end control\n#A /* pets */\n", Severity::Warning, 3,
               "the whole line, text and all"},
    ScriptCase{"at_sign_without_digit", "#end control\nWrite to me @ home.\n", Severity::Warning, 2,
               "\"@\" with no digit"},
    // 65 references a line, each up to 146 characters: line 7,071 of the
    // template passes 64 MiB, and the warning is given once.
    ScriptCase{"template_that_can_pass_the_size_limit", "@1 Name?\n#end control\n" + manyReferenceLines(7100),
               Severity::Warning, 2 + 7071, "grows past 64 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

// A text longer than a dialog keeps is too wide for it as well: both are said.
TEST(ScriptFindings, ATextOverItsCapacityIsAlsoTooWideForItsControl)
{
    // Holds two pieces of text where ScriptCase has one, because these scripts give two findings
    // for the same line.
    struct Row {
        const char* name;
        std::string script;
        std::size_t line;
        const char* capacity;
        const char* width;
    };
    // "@" alone is a name, so the prompt can take 128 of the 130 characters.
    const Row rows[] = {
        { "prompt of 128", "@ " + std::string(128, 'p') + "\n#end control\n", 1, "the prompt has 128", "the prompt needs" },
        { "label of 128", "#a/#b Which?\n" + std::string(128, 'l') + "\ntwo\n#end control\n", 2, "this label has 128",
          "this label is 508 pixels wide" },
    };
    // One character over is enough: a prompt of 127 passes in the next test and 128 does not. The
    // label's 508 pixels are 127 times the four pixels of an "l", a width that follows from 93 of
    // them filling an option of 372.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Findings findings;
        checkScript(TextReader(row.script), "case.bld", findings);
        ASSERT_EQ(findings.all().size(), 2u) << listed(findings);
        for (const Finding& f : findings.all())
            EXPECT_EQ(f.line, row.line) << listed(findings);
        // Searches the joined list and not a particular finding, so the order of the two does not
        // matter.
        EXPECT_NE(listed(findings).find(row.capacity), std::string::npos) << listed(findings);
        EXPECT_NE(listed(findings).find(row.width), std::string::npos) << listed(findings);
    }
}

// What the format allows must pass without a word.
TEST(ScriptFindings, AllowsWhatTheFormatAllows)
{
    // Several lines sit right at a limit: a name of 31 characters, a prompt of 127, a label of 93
    // narrow letters and a line of 130. Others show which names count as stored. "#Witnessed" is
    // declared inside a section that may be skipped, yet the template may use it. A box that
    // stands alone keeps its caret in a condition, unlike "^A" of a group, which never matches
    // there.
    const std::string script =
        "~Help may stand before a question.\n"
        "@1 Name?\n"
        "#" + std::string(30, 'N') + " A name of 31 characters?\n"
        // The longest texts that still fit their dialogs: a prompt of two
        // lines and a label as wide as its option.
        "# " + repeated("iiii ", 25) + "ii\n"
        "#a/#b Which?\n" + std::string(93, 'l') + "\ntwo\n"
        "^Witness Witness?\n"
        "#if# ^Witness\n"
        "#Witnessed\n"
        "#endif\n"
        "!2 Rent?\n"
        "|3 When?\n"
        + std::string(130, 'x') + "\n"
        "#end control\n"
        "/* a comment on its own line */\n"
        "  /* indented */\n"
        "Rent of!2 dollars ($@2) from @1 on |3.\n"
        "#Witnessed\n"
        "#a\n"
        "#endif\n"
        "   \n";
    Findings findings;
    checkScript(TextReader(script), "fine.bld", findings);
    EXPECT_TRUE(findings.all().empty()) << listed(findings);
}

TEST(ScriptFindings, ATemplateThatStaysWithinTheSizeLimitIsNotWarnedOf)
{
    Findings findings;
    // One line fewer than it takes to pass the limit. A line can grow to 65 times 146, or 9,490
    // characters, and one more for the line itself. 7,070 lines then come to 67,101,370, just
    // under the 67,108,864 of 64 MiB, while 7,071 come to 67,110,861.
    checkScript(TextReader("@1 Name?\n#end control\n" + manyReferenceLines(7070)), "fits.bld", findings);
    EXPECT_TRUE(findings.all().empty()) << listed(findings);
}

// The answer table grows with the interview, so no number of answers is
// too many: 105 check boxes and 51 amounts (102 answers) pass.
TEST(ScriptFindings, ManyAnswersAreNotWarnedOf)
{
    Findings findings;
    // The same five boxes and the same amount are asked again and again, so this also shows that a
    // name stored more than once gives no finding.
    checkScript(TextReader(repeated(fiveBoxes, 21) + repeated("!1 Rent?\n", 51) + "#end control\n"), "long.bld",
                findings);
    EXPECT_TRUE(findings.all().empty()) << listed(findings);
}

TEST(ScriptFindings, ReadOnAfterAMalformedLineToShowEveryMistake)
{
    Findings findings;
    checkScript(TextReader("#a/#b\n|1/|2 When?\n@1 Name?\n#end control\nHello @1.\n"), "case.bld", findings);
    ASSERT_EQ(findings.all().size(), 2u) << listed(findings);
    EXPECT_EQ(findings.all()[0].line, 1u);
    EXPECT_EQ(findings.all()[1].line, 2u);
}

// After the skip the questions go on, and their names count for the template.
TEST(ScriptFindings, FollowTheQuestionsPastAnEndMarkerInsideASection)
{
    Findings findings;
    checkScript(TextReader("#A Pets?\n#if# #A\n#end control\n#endif\n@1 Name?\n#end control\nHello @1.\n"), "case.bld",
                findings);
    ASSERT_EQ(findings.all().size(), 1u) << listed(findings);
    EXPECT_EQ(findings.all()[0].line, 3u);
}

}  // namespace
