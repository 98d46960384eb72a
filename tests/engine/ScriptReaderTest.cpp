/*
 * Feeds short scripts held in strings to readNextStep and compares the steps, the answer table and
 * the trace with what is expected. The table-driven cases go through walk, which reads until
 * QK_END or QK_STOP while describe turns each step into one string; the other tests call the
 * reader directly. The reader moves the script's position on and leaves the question in the
 * interview's state. The next call writes over that state, so a step has to be described or
 * answered before another is read.
 */
#include "FreshInterview.h"

#include "engine/AnswerStore.h"
#include "engine/ScriptReader.h"
#include "engine/TemplateMerge.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace tavrel;
using tavrel::test::FreshInterview;

// Kinds with a fixed name are listed in the switch; numbered kinds get their option count as a
// suffix, so QK_CHECKS3 becomes "CHECKS3". A new kind that is neither listed here nor a set of
// check boxes would come out under the CHOICE name.
std::string kindName(QuestionKind kind)
{
    switch (kind) {
    case QK_STOP: return "STOP";
    case QK_TEXT: return "TEXT";
    case QK_YESNO: return "YESNO";
    case QK_END: return "END";
    case QK_CONTINUE: return "CONTINUE";
    case QK_CHECK_YESNO: return "CHECK_YESNO";
    case QK_DATE: return "DATE";
    default: break;
    }
    if (isCheckBoxes(kind))
        return "CHECKS" + std::to_string(optionCount(kind));
    return "CHOICE" + std::to_string(optionCount(kind));
}

std::string causeName(StopCause cause)
{
    // There is no default label, so a compiler that checks enum switches can point out a cause
    // that has no name yet. The return below is reached only by a value that is not listed.
    switch (cause) {
    case StopCause::None: return "None";
    case StopCause::EndOfFile: return "EndOfFile";
    case StopCause::MalformedQuestion: return "MalformedQuestion";
    case StopCause::EndInSkippedSection: return "EndInSkippedSection";
    case StopCause::EndInQuestion: return "EndInQuestion";
    }
    return "?";
}

// One step as "KIND name|prompt|help|label;label", shortened for the kinds
// that show no dialog.
std::string describe(const InterviewState& s, QuestionKind kind, const StepTrace& trace)
{
    // A stop shows its cause and not the question, because the state can still hold the name and
    // prompt of the line that was rejected.
    if (kind == QK_STOP)
        return "STOP " + causeName(trace.stopCause);
    if (kind == QK_END)
        return "END";
    // Two things end in QK_CONTINUE: a condition leaves the question name empty and gives plain
    // "CONTINUE", a declaration gives "CONTINUE #Always". The name comes from the state, where it
    // is longer than the one in the table if it was cut there.
    if (kind == QK_CONTINUE)
        return s.questionName.empty() ? "CONTINUE" : "CONTINUE " + s.questionName.str();
    // Both separators are written even when prompt and help are empty, so "@1" alone gives "TEXT
    // @1||". Help keeps its line feeds.
    std::string text = kindName(kind) + " " + s.questionName.str() + "|" + s.promptText.str() + "|" + s.helpText.str();
    // Reads just the labels this kind uses, since those of an earlier, longer choice stay in the
    // array. An empty label still gets its separator: labels "" and "B" end the text in "|;B".
    for (int k = 0; k < optionCount(kind); ++k)
        text += (k == 0 ? "|" : ";") + s.choiceLabels[static_cast<std::size_t>(k)].str();
    return text;
}

// Collects the described steps, the closing END or STOP included, so the expected lists have to
// name it too.
std::vector<std::string> walk(Interview& interview, TextReader& script)
{
    std::vector<std::string> steps;
    // The bound turns a reader that never reaches an end into a failed comparison of 50 steps;
    // without it the test would hang.
    for (int guard = 0; guard < 50; ++guard) {
        // A new trace for each step keeps the cause of one step from showing up in another.
        StepTrace trace;
        const QuestionKind kind = readNextStep(interview, script, trace);
        steps.push_back(describe(interview.state, kind, trace));
        if (kind == QK_END || kind == QK_STOP)
            break;
    }
    return steps;
}

// Names come in slot order, so a comparison with this list checks the order of the entries as well
// as their presence.
std::vector<std::string> tableNames(const AnswerTable& table)
{
    std::vector<std::string> names;
    for (int i = 0; i < table.answerCount(); ++i)
        names.push_back(table.slot(i).name.str());
    return names;
}

struct ReaderCase {
    // Becomes part of the test's name, so it has to be unique within its suite and made of
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> answered;  // names in the table before the walk
    std::string script;
    // Written in the form describe gives, down to the final END or STOP.
    std::vector<std::string> steps;
    std::vector<std::string> tableAfter;  // beyond the answered names

    // GoogleTest finds this by argument-dependent lookup and prints the case name in its messages;
    // otherwise it would fall back to dumping the bytes of the struct.
    friend void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }
};

// GoogleTest makes a new fixture object for each case. The expected tables count on its interview
// starting with no answers.
class ReaderWalk : public FreshInterview, public testing::WithParamInterface<ReaderCase> {};

TEST_P(ReaderWalk, ReadsTheQuestionPartStepByStep)
{
    const ReaderCase& c = GetParam();
    // The names go in before the first read, because a condition is judged while its line is being
    // read.
    for (const std::string& name : c.answered)
        interview.answers.appendAnswer(name, "", "Yes");
    TextReader script(c.script);
    EXPECT_EQ(walk(interview, script), c.steps);
    // Answers from before the walk keep their places and declared names follow them, so the
    // expected table is one list after the other.
    std::vector<std::string> expectedTable = c.answered;
    expectedTable.insert(expectedTable.end(), c.tableAfter.begin(), c.tableAfter.end());
    EXPECT_EQ(tableNames(interview.answers), expectedTable);
}

// Chosen around two limits: "@1 " is 3 characters, so with x127 the line has 130 and fits together
// with its line feed, while x128 makes it 131 and does not. A prompt holds 127 characters, so x128
// also loses its last one there.
const std::string x127(127, 'x');
const std::string x128(128, 'x');
const std::string h100(100, 'h');

// The first word ends at the first space, and its first character decides which markers are
// counted. "#Month/#Year How long?" has two, so it is CHOICE2, its slash turns into a comma and
// the next two lines are labels. Without a prompt a single "#" or "^" name is a declaration and
// enters the table, while several of them stop the reader. "@" and "!" lines need no prompt, and
// six of their markers are passed over where six "#" stop. A long declared name is cut in the
// table to 31 characters, its marker included.
INSTANTIATE_TEST_SUITE_P(LineKinds, ReaderWalk, testing::Values(
    ReaderCase{"ignored_lines", {}, "Lease title\n\n   \n\t@1 tab first\nplain\n#end control\n", {"END"}, {}},
    ReaderCase{"end_marker_ignores_the_rest", {}, "#end controlled by us\n", {"END"}, {}},
    // The tests are case-sensitive: this is a yes/no question named "#END".
    ReaderCase{"end_marker_in_capitals", {}, "#END CONTROL\n#end control\n", {"YESNO #END|CONTROL|", "END"}, {}},
    ReaderCase{"text_question", {}, "@1 Name of the landlord:\n#end control\n",
               {"TEXT @1|Name of the landlord:|", "END"}, {}},
    ReaderCase{"text_without_prompt", {}, "@1\n#end control\n", {"TEXT @1||", "END"}, {}},
    ReaderCase{"amount_is_a_text_question", {}, "!3 Monthly rent:\n#end control\n", {"TEXT !3|Monthly rent:|", "END"}, {}},
    ReaderCase{"prompt_keeps_its_blanks", {}, "@1  two  blanks \n#end control\n", {"TEXT @1| two  blanks |", "END"}, {}},
    ReaderCase{"yes_no", {}, "#Pets Keep pets?\n#end control\n", {"YESNO #Pets|Keep pets?|", "END"}, {}},
    ReaderCase{"slash_becomes_comma", {}, "#a/b Question?\n#end control\n", {"YESNO #a,b|Question?|", "END"}, {}},
    ReaderCase{"declaration", {}, "#Always\n#end control\n", {"CONTINUE #Always", "END"}, {"#Always"}},
    ReaderCase{"declaration_with_blanks_only", {}, "#Always   \n#end control\n", {"CONTINUE #Always", "END"}, {"#Always"}},
    // Only the space separates the first word; a tab does not.
    ReaderCase{"tab_is_part_of_the_word", {}, "#Pets\tKeep?\n#end control\n",
               {"CONTINUE #Pets\tKeep?", "END"}, {"#Pets\tKeep?"}},
    ReaderCase{"declaration_name_cut_to_a_name", {}, "#" + std::string(40, 'd') + "\n#end control\n",
               {"CONTINUE #" + std::string(40, 'd'), "END"}, {"#" + std::string(30, 'd')}},
    ReaderCase{"choice", {}, "#Month/#Year How long?\nfrom month to month\nfor one year\n#end control\n",
               {"CHOICE2 #Month,#Year|How long?||from month to month;for one year", "END"}, {}},
    ReaderCase{"choice_of_five", {}, "#a#b#c#d#e Pick\n1\n2\n3\n4\n5\n#end control\n",
               {"CHOICE5 #a#b#c#d#e|Pick||1;2;3;4;5", "END"}, {}},
    ReaderCase{"hash_choice_without_prompt_stops", {}, "#a/#b\nA\nB\n#end control\n", {"STOP MalformedQuestion"}, {}},
    ReaderCase{"six_hashes_stop", {}, "#a#b#c#d#e#f Pick\n#end control\n", {"STOP MalformedQuestion"}, {}},
    ReaderCase{"at_choice_without_prompt", {}, "@1/@2\nA\nB\n#end control\n", {"CHOICE2 @1,@2|||A;B", "END"}, {}},
    ReaderCase{"at_and_bang_count_together", {}, "@1!2 Which?\nA\nB\n#end control\n",
               {"CHOICE2 @1!2|Which?||A;B", "END"}, {}},
    ReaderCase{"other_markers_do_not_count", {}, "#a^b@c Q?\n#end control\n", {"YESNO #a^b@c|Q?|", "END"}, {}},
    ReaderCase{"six_ats_are_passed_over", {}, "~kept\n@1/@2/@3/@4/@5/@6 Choose\n@7 Next\n#end control\n",
               {"TEXT @7|Next|kept\n", "END"}, {}},
    ReaderCase{"yes_check_box", {}, "^Agree Do you agree?\n#end control\n", {"CHECK_YESNO ^Agree|Do you agree?|", "END"}, {}},
    ReaderCase{"check_boxes", {}, "^Heat/^Water/^Power Which?\nheat\nwater\nKEY IN VALUE\n#end control\n",
               {"CHECKS3 ^Heat,^Water,^Power|Which?||heat;water;KEY IN VALUE", "END"}, {}},
    ReaderCase{"caret_declaration_keeps_its_caret", {}, "^Flag\n#end control\n", {"CONTINUE ^Flag", "END"}, {"^Flag"}},
    ReaderCase{"check_boxes_without_prompt_stop", {}, "^a/^b\nA\nB\n", {"STOP MalformedQuestion"}, {}},
    ReaderCase{"date", {}, "|4 Date the lease begins:\n#end control\n", {"DATE |4|Date the lease begins:|", "END"}, {}},
    ReaderCase{"date_without_prompt_stops", {}, "|4\n#end control\n", {"STOP MalformedQuestion"}, {}},
    ReaderCase{"two_dates_stop", {}, "|4/|5 Dates\n#end control\n", {"STOP MalformedQuestion"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Help lines on either side of a question are joined, each with its line feed, until the labels
// begin; help after the labels belongs to the next step. Labels are taken by count alone, so with
// "#a/#b/#c" the first "#end control" is the third label and only the second one ends the part. In
// the last case three lines of 101 characters make 303, and the cut at 255 leaves 53 of the third.
INSTANTIATE_TEST_SUITE_P(HelpAndLabels, ReaderWalk, testing::Values(
    ReaderCase{"help_before_and_after_join", {}, "~before\n@1 Q\n~after\n#end control\n",
               {"TEXT @1|Q|before\nafter\n", "END"}, {}},
    ReaderCase{"each_step_starts_with_empty_help", {}, "~one\n@1 A\n@2 B\n#end control\n",
               {"TEXT @1|A|one\n", "TEXT @2|B|", "END"}, {}},
    ReaderCase{"help_after_labels_is_the_next_questions", {}, "#a/#b Q\nA\nB\n~next\n@1 T\n#end control\n",
               {"CHOICE2 #a,#b|Q||A;B", "TEXT @1|T|next\n", "END"}, {}},
    ReaderCase{"help_before_a_declaration_is_not_carried_on", {}, "~lost\n#Always\n@1 Q\n#end control\n",
               {"CONTINUE #Always", "TEXT @1|Q|", "END"}, {"#Always"}},
    ReaderCase{"labels_are_never_classified", {}, "#a/#b/#c Q\n#Tenant\n~tilde\n#end control\n#end control\n",
               {"CHOICE3 #a,#b,#c|Q||#Tenant;~tilde;#end control", "END"}, {}},
    ReaderCase{"empty_label", {}, "#a/#b Q\n\nB\n#end control\n", {"CHOICE2 #a,#b|Q||;B", "END"}, {}},
    ReaderCase{"labels_above_n_stay", {}, "#a/#b/#c Q\nA\nB\nC\n#x/#y R\nX\nY\n#end control\n",
               {"CHOICE3 #a,#b,#c|Q||A;B;C", "CHOICE2 #x,#y|R||X;Y", "END"}, {}},
    ReaderCase{"help_cut_at_255", {}, "~" + h100 + "\n~" + h100 + "\n~" + h100 + "\n@1 Q\n#end control\n",
               {"TEXT @1|Q|" + (h100 + "\n" + h100 + "\n" + h100).substr(0, 255), "END"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A condition holds when a name from the table occurs anywhere in its line, so "#Pet" is found in
// "#Pets", and "#" is found in "#if#" itself. If it fails, the same step skips to the next line
// starting with "#endif", passing over nested "#if#" and "#end control" lines unread. If it holds,
// "#endif" is later read like any other line: alone it is a declaration that enters the table,
// with text it is a yes/no question.
INSTANTIATE_TEST_SUITE_P(Conditions, ReaderWalk, testing::Values(
    ReaderCase{"true_condition_reads_on", {"#Pets"}, "#if# #Pets\n@5 Kind?\n#endif\n#end control\n",
               {"CONTINUE", "TEXT @5|Kind?|", "CONTINUE #endif", "END"}, {"#endif"}},
    ReaderCase{"name_inside_a_longer_word", {"#Pet"}, "#if# #Pets\n@5 Kind?\n#endif\n#end control\n",
               {"CONTINUE", "TEXT @5|Kind?|", "CONTINUE #endif", "END"}, {"#endif"}},
    ReaderCase{"any_listed_name_will_do", {"#Cat"}, "#if# #Dog or #Cat\n@5 Kind?\n#endif\n#end control\n",
               {"CONTINUE", "TEXT @5|Kind?|", "CONTINUE #endif", "END"}, {"#endif"}},
    ReaderCase{"hash_alone_makes_every_condition_hold", {"#"}, "#if# @9\n@5 Q\n#endif\n#end control\n",
               {"CONTINUE", "TEXT @5|Q|", "CONTINUE #endif", "END"}, {"#endif"}},
    ReaderCase{"false_condition_skips_unread",
               {"#Other"}, "#if# #Pets\n@5 Kind?\n#end control\n~help\n#if# #Other\n#endif trailing\n@6 After\n#end control\n",
               {"CONTINUE", "TEXT @6|After|", "END"}, {}},
    ReaderCase{"endif_with_text_is_a_question", {"#P"}, "#if# #P\n#endif Really?\n#end control\n",
               {"CONTINUE", "YESNO #endif|Really?|", "END"}, {}},
    ReaderCase{"two_sections_in_a_row", {}, "#if# #X\n@1 a\n#endif\n#if# #Y\n@2 b\n#endif\n@3 c\n#end control\n",
               {"CONTINUE", "CONTINUE", "TEXT @3|c|", "END"}, {}},
    ReaderCase{"condition_is_case_sensitive", {"#pets"}, "#if# #Pets\n@5 Kind?\n#endif\n#end control\n",
               {"CONTINUE", "END"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The cause tells where the script ran out: between steps, in a skipped section, or within a
// question. Even "#Pets Keep pets?", which needs no labels, stops with EndInQuestion, because the
// reader goes on looking for help after a question and needs a further line to finish it. Ctrl-Z
// counts as the end of the file, so an end marker behind it is not seen.
INSTANTIATE_TEST_SUITE_P(FileEnds, ReaderWalk, testing::Values(
    ReaderCase{"no_end_marker", {}, "@1 Q\n#Always\n", {"TEXT @1|Q|", "CONTINUE #Always", "STOP EndOfFile"}, {"#Always"}},
    ReaderCase{"empty_file", {}, "", {"STOP EndOfFile"}, {}},
    ReaderCase{"end_in_skipped_section", {}, "#if# #X\n@1 a\n", {"STOP EndInSkippedSection"}, {}},
    ReaderCase{"end_after_help_lines", {}, "@1 Q\n~help\n", {"STOP EndInQuestion"}, {}},
    ReaderCase{"end_right_after_a_question", {}, "#Pets Keep pets?", {"STOP EndInQuestion"}, {}},
    ReaderCase{"end_before_all_labels", {}, "#a/#b/#c Q\nA\nB\n", {"STOP EndInQuestion"}, {}},
    ReaderCase{"crlf_lines", {}, "@1 Name\r\n#a/#b Q\r\nA\r\nB\r\n#end control\r\n",
               {"TEXT @1|Name|", "CHOICE2 #a,#b|Q||A;B", "END"}, {}},
    ReaderCase{"ctrl_z_ends_the_file", {}, "#Always\n\x1a#end control\n", {"CONTINUE #Always", "STOP EndOfFile"}, {"#Always"}},
    ReaderCase{"ctrl_z_after_end_marker", {}, "@1 Q\n#end control\x1a\n", {"TEXT @1|Q|", "END"}, {}},
    // 130 characters and the line feed are one line.
    ReaderCase{"line_of_130", {}, "@1 " + x127 + "\n#end control\n", {"TEXT @1|" + x127 + "|", "END"}, {}},
    // With 131 the line feed comes back as an empty line, which is ignored;
    // the prompt is cut to its 127 characters.
    ReaderCase{"line_of_131", {}, "@1 " + x128 + "\n#end control\n", {"TEXT @1|" + x127 + "|", "END"}, {}},
    ReaderCase{"rest_of_a_long_line_is_a_line", {}, "@1 " + x128 + "#Always\n#end control\n",
               {"TEXT @1|" + x127 + "|", "CONTINUE #Always", "END"}, {"#Always"}}),
    [](const auto& info) { return std::string(info.param.name); });

using ReaderPosition = FreshInterview;

// The template is merged from wherever the script stands, so reading the end marker must use up
// that line and nothing after it.
TEST_F(ReaderPosition, LeavesTheScriptOnTheTemplateAfterTheEndMarker)
{
    TextReader script("@1 Q\n~help\n#end control\nTemplate line\n");
    EXPECT_EQ(readNextStep(interview, script), QK_TEXT);
    // The first step had to come upon this line to know that the help was over, yet the line is
    // still there to be read as a step of its own.
    EXPECT_EQ(readNextStep(interview, script), QK_END);
    std::string line;
    ASSERT_TRUE(script.readLine(line));
    // readLine hands out the line with its line feed.
    EXPECT_EQ(line, "Template line\n");
}

TEST_F(ReaderPosition, TracesTheLineThatDecidedTheStep)
{
    TextReader script("Title\n~help\n@1 Q\n\n#if# #None\n@2 skipped\n#endif\n#a/#b\n");
    StepTrace trace;
    EXPECT_EQ(readNextStep(interview, script, trace), QK_TEXT);
    EXPECT_EQ(script.lineNumberAt(trace.line), 3u);
    EXPECT_EQ(readNextStep(interview, script, trace), QK_CONTINUE);
    EXPECT_EQ(script.lineNumberAt(trace.line), 5u);
    EXPECT_EQ(readNextStep(interview, script, trace), QK_STOP);
    EXPECT_EQ(script.lineNumberAt(trace.line), 8u);
    EXPECT_EQ(trace.stopCause, StopCause::MalformedQuestion);
}

// Six markers are one more than a choice can have. The step is a stop, but the state already holds
// the split line, with its slashes turned into commas, so a caller must go by the returned kind
// before using the name or prompt.
TEST_F(ReaderPosition, ARejectedLineStillLeavesItsPrompt)
{
    TextReader script("#a/#b/#c/#d/#e/#f Too many\n");
    EXPECT_EQ(readNextStep(interview, script), QK_STOP);
    EXPECT_EQ(interview.state.questionName, "#a,#b,#c,#d,#e,#f");
    EXPECT_EQ(interview.state.promptText, "Too many");
}


// A checker follows both ways through a condition with a judge of its own.
TEST_F(ReaderPosition, AJudgeDecidesConditionsInsteadOfTheAnswers)
{
    const std::string text = "#if# #Pets\n@1 Pet?\n#endif\n#end control\n";
    std::vector<std::string> judged;
    // Copies each condition into a string of its own, as a string_view need not stay valid after
    // the call.
    const ConditionJudge holds = [&](std::string_view condition) {
        judged.emplace_back(condition);
        return true;
    };
    TextReader script(text);
    StepTrace trace;
    // The table is empty here, so going by the answers would skip the section; that "@1" is read
    // next is the judge's doing.
    EXPECT_EQ(readNextStep(interview, script, trace, holds), QK_CONTINUE);
    EXPECT_EQ(readNextStep(interview, script, trace, holds), QK_TEXT);
    // The judge is asked once and gets the whole line, "#if#" included, without its line feed.
    EXPECT_EQ(judged, std::vector<std::string>{"#if# #Pets"});

    // Now the answers would make the condition hold, so the skip that follows can only come from
    // the judge saying no.
    interview.answers.appendAnswer("#Pets", "", "Yes");
    TextReader skipped(text);
    EXPECT_EQ(readNextStep(interview, skipped, trace, [](std::string_view) { return false; }), QK_CONTINUE);
    // Called without a judge: the section is already behind the script's position, and what is
    // left is the end marker.
    EXPECT_EQ(readNextStep(interview, skipped, trace), QK_END);
}

// tavrel-build runs interviews side by side: each reads into its own state,
// stores into its own table and judges its conditions by that table alone.
TEST(Interviews, SideBySideSeeNothingOfEachOther)
{
    const std::string text = "@1 Name?\n#if# @1\n#Pets Pets?\n#endif\n#end control\nHello @1.\n";
    Interview first;
    Interview second;
    // These interviews are made without the fixture, so the test resets their answers itself
    // before the first read.
    first.resetAnswers();
    second.resetAnswers();
    TextReader firstScript(text);
    TextReader secondScript(text);
    ASSERT_EQ(readNextStep(first, firstScript), QK_TEXT);
    ASSERT_EQ(readNextStep(second, secondScript), QK_TEXT);
    // storeText is given no name. The answer goes under the question just read, which is why the
    // condition on "@1" holds afterwards, and why it has to be called before another step changes
    // the question name.
    storeText(first, "Ann");

    EXPECT_EQ(readNextStep(first, firstScript), QK_CONTINUE);
    EXPECT_EQ(readNextStep(first, firstScript), QK_YESNO);
    EXPECT_EQ(readNextStep(second, secondScript), QK_CONTINUE);  // skipped: the second has no @1
    EXPECT_EQ(readNextStep(second, secondScript), QK_END);
    EXPECT_EQ(first.state.questionName, "#Pets");
    // The skipped condition left the second interview without a question name, although the first
    // one is at "#Pets" by now.
    EXPECT_EQ(second.state.questionName, "");
    // The merge starts behind the end marker, where this script stands. With no answer to "@1" the
    // reference leaves nothing between "Hello " and the full stop.
    EXPECT_EQ(mergedText(second, secondScript), " Hello .");
    // "#Pets" was read but not answered, so "Ann" is the one answer given.
    EXPECT_EQ(first.givenAnswers.size(), 1u);
    EXPECT_EQ(second.givenAnswers.size(), 0u);
}

TEST_F(ReaderPosition, TracesWhatTheBuffersCut)
{
    // With its tilde the line has 130 characters, the longest that is read in one piece. Each line
    // adds 129 characters and a line feed to the help, so two make 260, which is 5 more than the
    // help text holds.
    const std::string help(129, 'h');
    TextReader script("~" + help + "\n#a/#b Which?\n~" + help + "\none\ntwo\n@1/@2/@3/@4/@5/@6 Six\n@7 Seven\n#end control\n");
    StepTrace trace;
    EXPECT_EQ(readNextStep(interview, script, trace), QK_CHOICE2);
    EXPECT_EQ(trace.helpLength, 260u);  // both lines with their line feeds
    EXPECT_EQ(interview.state.helpText.size(), 255u);
    EXPECT_EQ(script.lineNumberAt(trace.labels), 4u);
    EXPECT_TRUE(trace.ignoredLines.empty());

    // The same trace is handed in again: the reader clears it at each step, so the help length
    // drops back to 0. The line with six "@" is passed over within this one call and shows only
    // among the ignored lines.
    EXPECT_EQ(readNextStep(interview, script, trace), QK_TEXT);
    ASSERT_EQ(trace.ignoredLines.size(), 1u);
    EXPECT_EQ(script.lineNumberAt(trace.ignoredLines[0]), 6u);
    EXPECT_EQ(trace.helpLength, 0u);
}

TEST(SplitQuestionLine, CountsTheMarkersOfItsFirstCharacter)
{
    // "!" and "@" count together, which gives 2. The blanks at the end of the prompt stay because
    // there is text before them.
    const QuestionLine choice = splitQuestionLine("!1/@2 Which one?  ");
    EXPECT_EQ(choice.name, "!1,@2");
    EXPECT_EQ(choice.prompt, "Which one?  ");
    EXPECT_EQ(choice.markers, 2);
    EXPECT_EQ(splitQuestionLine("#a/^b/#c Q").markers, 2);  // "^" does not count on a "#" line
    EXPECT_EQ(splitQuestionLine("|4   ").prompt, "");          // only blanks: no prompt
    // A line that does not begin with a marker has none, whatever stands further on.
    EXPECT_EQ(splitQuestionLine("Title #a").markers, 0);
}

}  // namespace
