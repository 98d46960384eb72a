#include "FreshInterview.h"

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

// Every kind of question, a "KEY IN VALUE" option and an amount among them,
// and a condition that decides whether two questions are asked.
constexpr const char everyKind[] = "@1 Name:\n"
                                   "!2 Rent:\n"
                                   "#Pets May the tenant keep pets?\n"
                                   "#if# #Pets\n"
                                   "@5 Which pet?\n"
                                   "#Vet/#NoVet Must the pet see a vet?\n"
                                   "yes\n"
                                   "KEY IN VALUE\n"
                                   "#endif\n"
                                   "^Yard Has the house a yard?\n"
                                   "^a/^b/^c Which rooms?\n"
                                   "Kitchen\n"
                                   "KEY IN VALUE\n"
                                   "Attic\n"
                                   "|4 Begins on:\n"
                                   "#end control\n"
                                   "[@1] [!2] [@5] [#Vet] [#NoVet] [#a] [#b] [#c] [|4]\n";

std::string givenText(const GivenAnswers& answers)
{
    return answers.answersText("\\s.bld", "Lease", "0123456789abcdef");
}

GivenAnswers parsed(std::string_view text)
{
    AnswersFileFault fault;
    std::optional<GivenAnswers> answers = GivenAnswers::parse(text, fault);
    EXPECT_TRUE(answers) << "line " << fault.line << ": " << fault.text;
    return answers.value_or(GivenAnswers{});
}

class Replay : public FreshInterview {
protected:
    TextReader script{everyKind};

    // Answers the questions in turn as the dialogs would, each by its callback.
    void answerByHand()
    {
        const auto next = [&](QuestionKind expected) {
            QuestionKind kind = QK_CONTINUE;
            while (kind == QK_CONTINUE)
                kind = readNextStep(interview, script);
            ASSERT_EQ(kind, expected) << interview.state.questionName.str();
        };
        next(QK_TEXT);
        storeText(interview, "Ann Smith");
        next(QK_TEXT);
        ASSERT_EQ(storeAmount(interview, "1200.50"), StoreOutcome::Stored);
        next(QK_YESNO);
        storeYesNo(interview, true);
        next(QK_TEXT);
        storeText(interview, "cat");
        next(QK_CHOICE2);
        ASSERT_EQ(storeChoice(interview, 2, 2, [](int, std::string_view) { return std::string("twice a year"); }),
                  StoreOutcome::Stored);
        next(QK_CHECK_YESNO);
        storeYesCheck(interview, false);
        next(QK_CHECKS3);
        const bool boxes[] = {true, true, false};
        ASSERT_EQ(storeCheckBoxes(interview, boxes, [](int, std::string_view) { return std::string("Cellar"); }),
                  StoreOutcome::Stored);
        next(QK_DATE);
        storeDate(interview, "March 1, 1995");
        next(QK_END);
    }
};

// What the dialogs stored is stored again from the answers file alone, slot
// for slot: every kind's value survives the file's form.
TEST_F(Replay, AnswersFileGivesTheSameTableAsTheDialogs)
{
    answerByHand();
    const std::vector<std::string> byHand = slotsOf(interview.answers);
    const std::string text = givenText(interview.givenAnswers);
    EXPECT_EQ(text, "; Script: \\s.bld\n; Title: Lease\n; Fingerprint: 0123456789abcdef\n; Charset: windows-1252\n"
                    "; @1 text=Name:\n@1=Ann Smith\n"
                    "; !2 amount=Rent:\n!2=1200.50\n"
                    "; #Pets yes-no=May the tenant keep pets?\n#Pets=Yes\n"
                    "; @5 text=Which pet?\n@5=cat\n"
                    "; #Vet,#NoVet choice=Must the pet see a vet?\n; #Vet,#NoVet option 2=KEY IN VALUE\n"
                    "#Vet,#NoVet=2\n#Vet,#NoVet[2]=twice a year\n"
                    "; ^Yard yes-box=Has the house a yard?\n^Yard=No\n"
                    "; ^a,^b,^c boxes=Which rooms?\n; ^a,^b,^c option 1=Kitchen\n; ^a,^b,^c option 2=KEY IN VALUE\n"
                    "^a,^b,^c=1,2\n^a,^b,^c[2]=Cellar\n"
                    "; |4 date=Begins on:\n|4=March 1, 1995\n")
        << "names as the reader gives them: '/' is ','; each answer after its question's form, prompt and labels";

    const GivenAnswers fromFile = parsed(text);
    EXPECT_EQ(fromFile.script(), "\\s.bld");
    EXPECT_EQ(fromFile.title(), "Lease");
    const ReplayStop stop = replayInterview(interview, script, fromFile, 100);
    EXPECT_EQ(stop.kind, QK_END);
    EXPECT_EQ(stop.answered, 8);
    EXPECT_EQ(slotsOf(interview.answers), byHand);
    EXPECT_EQ(givenText(interview.givenAnswers), text);
}

// Back to question n: the first n are answered again and the reader stands
// at question n + 1, whose texts the dialog shows.
TEST_F(Replay, StopsAtTheQuestionGoneBackTo)
{
    answerByHand();
    const GivenAnswers kept = interview.givenAnswers;
    struct Case {
        int questions;
        QuestionKind kind;
        const char* name;
    } cases[] = {
        {0, QK_TEXT, "@1"},              // the first question
        {4, QK_CHOICE2, "#Vet,#NoVet"},  // inside the condition
        {7, QK_DATE, "|4"},              // the last question
    };
    for (const Case& c : cases) {
        const ReplayStop stop = replayInterview(interview, script, kept, c.questions);
        EXPECT_EQ(stop.kind, c.kind) << c.questions;
        EXPECT_EQ(stop.answered, c.questions);
        EXPECT_EQ(interview.state.questionName.str(), c.name);
        EXPECT_EQ(interview.givenAnswers.size(), static_cast<std::size_t>(c.questions)) << "only the replayed ones";
    }
}

// A changed answer to a condition's question changes what follows: the
// questions it now skips are not asked, and a question with no kept answer
// is where the replay stops.
TEST_F(Replay, ChangedConditionChangesTheQuestionsThatFollow)
{
    answerByHand();
    GivenAnswers changed = parsed("#Pets=No\n");
    const GivenAnswers kept = changed.keptOver(interview.givenAnswers);
    EXPECT_EQ(kept.find("#Pets", QK_YESNO)->value, "No") << "the newer answer wins";

    const ReplayStop skipped = replayInterview(interview, script, kept, 100);
    EXPECT_EQ(skipped.kind, QK_END);
    EXPECT_EQ(skipped.answered, 6);
    EXPECT_EQ(interview.givenAnswers.find("@5", QK_TEXT), nullptr) << "the pet's answers are dropped";
    EXPECT_EQ(interview.answers.findAnswer("@5"), nullptr);

    // From No back to Yes without the pet's answers: it stops at "Which pet?".
    const ReplayStop asked = replayInterview(interview, script, parsed("@1=A\n!2=1\n#Pets=Yes\n"), 100);
    EXPECT_EQ(asked.kind, QK_TEXT);
    EXPECT_EQ(asked.answered, 3);
    EXPECT_EQ(interview.state.questionName.str(), "@5");
}

// An answer that does not fit its question (a file names no kind) stores
// nothing: the question is asked.
TEST_F(Replay, AnswerThatFitsNotIsAsked)
{
    for (const char* text : {"@1=A\n!2=12.345\n", "@1=A\n!2=1\n#Pets=Maybe\n", "@1=A\n!2=1\n#Pets=Yes\n@5=c\n#Vet,#NoVet=3\n"}) {
        const GivenAnswers answers = parsed(text);
        const ReplayStop stop = replayInterview(interview, script, answers, 100);
        EXPECT_EQ(static_cast<std::size_t>(stop.answered), answers.size() - 1) << text;
        EXPECT_EQ(interview.givenAnswers.size(), answers.size() - 1) << text;
    }
}

}  // namespace
