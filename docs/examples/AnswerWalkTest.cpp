// The walk of docs/architecture.md: a text answer and a yes/no answer from
// their dialogs to the document, through the calls the program makes, with
// the scripted user in the person's place.
#include "app/DocumentGeneration.h"
#include "engine/Interview.h"
#include "engine/ScriptReader.h"
#include "platform/TextFile.h"
#include "platform/ui/testing/ScriptedUser.h"
#include "questions/QuestionDialogs.h"
#include "resources/ProgramSession.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"
#include "tests/support/TestProfile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tavrel::example {
namespace {

using ui::testing::ScriptedUser;
using ui::testing::Turn;

const char* const script =
    "Loan of money\n"
    "@1 Name of the lender:\n"
    "#Pets May the tenant keep pets?\n"
    "#end control\n"
    "Lender: @1\n"
    "\n"
    "#Pets\n"
    "The tenant may keep a pet.\n";

TEST(AnswerWalk, ATextAnswerAndAYesNoAnswerReachTheDocument)
{
    TestProfile profile;
    profile.write("[NTAVRELDIR]\nPATH=/opt/tavrel/help\nIDXFILE=/opt/tavrel/catalogue.cat\n");
    ui::useResources(res::programResources());
    ProgramSession session;
    session.dialogCaption = "Loan agreement";

    struct Row {
        int button;            // clicked in the yes/no dialog
        std::string document;  // as it goes on disk
    };
    const Row rows[] = {
        { res::IDC_YES, " Lender: J. Lender\r\n The tenant may keep a pet." },
        { res::IDC_NO, " Lender: J. Lender\r\n" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button == res::IDC_YES ? "Yes" : "No");
        Interview interview;
        interview.resetAnswers();
        TextReader reader(script);
        ScriptedUser user;
        user.onDialog(res::IDD_TEXT_QUESTION, "Loan agreement", [](Turn& t) {
                t.typeText("J. Lender");
                t.click(res::IDOK);
            })
            .onDialog(res::IDD_YES_NO, "Loan agreement", [&](Turn& t) {
                t.click(row.button);
                t.click(res::IDOK);
            });

        // The text question: the reader leaves it in the interview, its dialog stores the answer.
        const QuestionKind lender = readNextStep(interview, reader);
        ASSERT_EQ(lender, QK_TEXT);
        EXPECT_EQ(interview.state.questionName.view(), "@1");
        EXPECT_EQ(makeQuestionDialog(lender, interview, session)->doModal(), res::IDOK);
        EXPECT_EQ(interview.answers.findAnswer("@1")->value.view(), "J. Lender");

        // The yes/no question: Yes stores "#Pets" with the value "Yes"; No stores nothing.
        const QuestionKind pets = readNextStep(interview, reader);
        ASSERT_EQ(pets, QK_YESNO);
        EXPECT_EQ(interview.state.questionName.view(), "#Pets");
        EXPECT_EQ(makeQuestionDialog(pets, interview, session)->doModal(), res::IDOK);
        EXPECT_EQ(interview.answers.findAnswer("#Pets") != nullptr, row.button == res::IDC_YES);

        // The template: "@1" is replaced by its answer; the section "#Pets" is
        // kept when the table holds "#Pets" and left out to the next marker
        // when it does not.
        ASSERT_EQ(readNextStep(interview, reader), QK_END);
        EXPECT_EQ(mergeDocument(interview, reader), std::optional(row.document));
    }
}

}  // namespace
}  // namespace tavrel::example
