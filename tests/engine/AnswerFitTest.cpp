// Kept answers meeting an edited script, in the engine: options followed by
// their labels with their typed texts, the notes of an answers file read in
// any order, and a fingerprint that only the question part moves.
#include "FreshInterview.h"

#include "engine/AnswerFit.h"
#include "engine/AnswerStore.h"
#include "engine/GivenAnswers.h"
#include "engine/InterviewReplay.h"
#include "engine/ScriptReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tavrel;
using tavrel::test::FreshInterview;
using tavrel::test::slotsOf;

GivenAnswers parsed(std::string_view text)
{
    AnswersFileFault fault;
    std::optional<GivenAnswers> answers = GivenAnswers::parse(text, fault);
    EXPECT_TRUE(answers) << "line " << fault.line << ": " << fault.text;
    return answers.value_or(GivenAnswers{});
}

class Fit : public FreshInterview {};

// Boxes 1 and 3 were set, box 3 with a typed text; the edited script puts the
// typed box first. The answer follows both labels, and the text its box.
TEST_F(Fit, BoxesFollowTheirLabelsWithTheirTypedTexts)
{
    const GivenAnswers kept = parsed("; Fingerprint: 0000000000000000\n"
                                     "; ^a,^b,^c boxes=Which rooms?\n"
                                     "; ^a,^b,^c option 1=Kitchen\n"
                                     "; ^a,^b,^c option 3=KEY IN VALUE\n"
                                     "^a,^b,^c=1,3\n"
                                     "^a,^b,^c[3]=Cellar\n");
    TextReader script("^a/^b/^c Which rooms?\nKEY IN VALUE\nAttic\nKitchen\n#end control\n");
    const ReplayStop stop = replayInterview(interview, script, kept, 100);
    EXPECT_EQ(stop.kind, QK_END);
    EXPECT_EQ(slotsOf(interview.answers),
              (std::vector<std::string>{"#a|Which rooms?|Cellar", "||", "#c||Kitchen"}));
    const std::vector<AnswerChange> changes = keptAnswerChanges(script, kept);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, AnswerChangeKind::OptionMoved);
    EXPECT_EQ(changes[0].answersLine, 5u);
    EXPECT_EQ(changes[0].scriptLine, 1u);
    EXPECT_EQ(changes[0].text, "the answer follows its option: \"Kitchen\" is now option 3, not 1; \"KEY IN VALUE\" is "
                               "now option 1, not 3");
}

// A note counts for its answer wherever it stands; other comments say
// nothing, and an answer without notes is taken as it stands.
TEST_F(Fit, NotesAreReadWhereverTheyStand)
{
    const GivenAnswers kept = parsed("@1=Ann\n; a free comment=with an equals sign\n; @1 text=Name:\n"
                                     "; @9 nonsense=x\n#a,#b=2\n");
    ASSERT_EQ(kept.inOrder().size(), 2u);
    EXPECT_EQ(kept.inOrder()[0].form, "text");
    EXPECT_EQ(kept.inOrder()[0].prompt, "Name:");
    EXPECT_EQ(kept.inOrder()[0].line, 1u);
    EXPECT_TRUE(kept.inOrder()[1].form.empty());
    interview.state.questionName = "#a,#b";
    interview.state.promptText = "Which?";
    const AnswerFit fit = fitKeptAnswer(interview.state, QK_CHOICE2, kept.inOrder()[1]);
    ASSERT_TRUE(fit.answer);
    EXPECT_EQ(fit.answer->value, "2");
    EXPECT_FALSE(fit.change);
}

// Answers read into another set than the one their file names: every text
// converted, or, where the set cannot write one, the whole answer kept as
// the file has it and refused by name for every question. A file that
// names no set is taken as it stands.
TEST_F(Fit, AnswersReadIntoAnotherSetAreConvertedOrRefusedWhole)
{
    const std::string answers = "; @1 text=Caf\xC3\xA9 owner:\n@1=Zo\xC3\xAB\n"
                                "; #a,#b choice=Which city?\n; #a,#b option 2=\xC5\x81\xC3\xB3" "d\xC5\xBA\n#a,#b=2\n";
    const GivenAnswers unnamed = parsed(answers).inSet(Charset::windows1252);
    EXPECT_EQ(unnamed.inOrder()[0].value, "Zo\xC3\xAB");
    EXPECT_FALSE(unnamed.inOrder()[1].unwritable);

    const GivenAnswers kept = parsed("; Charset: utf-8\n" + answers).inSet(Charset::windows1252);
    EXPECT_EQ(kept.charset(), Charset::windows1252);
    const GivenAnswer& name = kept.inOrder()[0];
    EXPECT_EQ(name.value, "Zo\xEB");
    EXPECT_EQ(name.prompt, "Caf\xE9 owner:");
    EXPECT_FALSE(name.unwritable);
    const GivenAnswer& city = kept.inOrder()[1];
    ASSERT_TRUE(city.unwritable);
    EXPECT_EQ(city.unwritable->character, U'\u0141');
    EXPECT_EQ(*city.labelFor(2), "\xC5\x81\xC3\xB3" "d\xC5\xBA") << "never half converted";

    TextReader script("@1 Caf\xE9 owner:\n#a/#b Which city?\nWarsaw\n\xC5\x81\xC3\xB3" "d\xC5\xBA\n#end control\n");
    const std::vector<AnswerChange> changes = keptAnswerChanges(script, kept);
    ASSERT_EQ(changes.size(), 1u) << "the name's prompt is the same question";
    EXPECT_EQ(changes[0].kind, AnswerChangeKind::Unwritable);
    EXPECT_EQ(changes[0].answersLine, 6u);
    EXPECT_EQ(changes[0].text,
              "the earlier answer cannot be offered: \xC5\x81 cannot be written in this document (Windows-1252)");
    const ReplayStop stop = replayInterview(interview, script, kept, 100);
    EXPECT_EQ(stop.answered, 1) << "the city is asked afresh";
}

// The fingerprint is the question part's: line ends and the template do not
// move it, a changed question does.
TEST(QuestionPartFingerprint, MovesWithTheQuestionsOnly)
{
    const auto fingerprint = [](std::string text) {
        TextReader script(text);
        return readQuestionPart(script).fingerprint;
    };
    const std::string same = fingerprint("@1 Name:\n#end control\nDear @1.\n");
    EXPECT_EQ(same.size(), 16u);
    EXPECT_EQ(fingerprint("@1 Name:\r\n#end control\r\nDear @1.\r\n"), same);
    EXPECT_EQ(fingerprint("@1 Name:\n#end control\nHello @1.\n"), same);
    EXPECT_NE(fingerprint("@1 Name?\n#end control\nDear @1.\n"), same);
    TextReader script("#if# #A\n@1 Name:\n#endif\n#B Yes?\n#end control\n");
    EXPECT_EQ(readQuestionPart(script).names, (std::vector<std::string>{"@1", "#B"}))
        << "a question inside a section, no declaration";
}

}  // namespace
