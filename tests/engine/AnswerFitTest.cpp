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
