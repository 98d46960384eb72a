// What every question dialog shares: opening, Cancel, Help and the help
// pop-up, and the settings check on construction.
#include "QuestionTest.h"

#include <memory>
#include <ostream>

#include "engine/AnswerTable.h"
#include "platform/ui/Application.h"
#include "questions/HelpPopup.h"
#include "questions/KeyInValueDialog.h"
#include "questions/QuestionDialogs.h"

namespace tavrel::test {
namespace {

using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;

// Puts every kind of question that has a dialog through the same checks of opening, cancelling,
// help and settings, then tests the help pop-up by itself. One KindCase holds what differs between
// kinds, and the EveryKind tests run once for each row of the table. The rows are filled by
// position, so a new field must be added to each row in the same place. A script is queued before
// the dialog is built, because construction can already show message boxes that need an answer.
struct KindCase {
    const char* name;
    QuestionKind kind;
    int templateId;
    int focus;  // where the focus is when the dialog opens
    // The button that opens the help; the two yes/no templates have their own id for it.
    int help;
    // Whether building the dialog reads the profile and reports missing settings; false for the
    // date alone.
    bool checksSettings;

    // GoogleTest finds this by argument lookup and prints the row's name in a failure, where it
    // would otherwise dump the bytes of the struct.
    friend void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }
};

// Each opens with the focus on its answer: the field, the checked option,
// the first box, the month.
const KindCase kinds[] = {
    { "Text", QK_TEXT, res::IDD_TEXT_QUESTION, res::IDC_ANSWER, res::IDC_HELP, true },
    { "YesNo", QK_YESNO, res::IDD_YES_NO, res::IDC_YES, res::IDC_YES_NO_HELP, true },
    { "Choice2", QK_CHOICE2, choiceTemplate(2), res::IDC_OPTION1, res::IDC_HELP, true },
    { "Choice3", QK_CHOICE3, choiceTemplate(3), res::IDC_OPTION1, res::IDC_HELP, true },
    { "Choice4", QK_CHOICE4, choiceTemplate(4), res::IDC_OPTION1, res::IDC_HELP, true },
    { "Choice5", QK_CHOICE5, choiceTemplate(5), res::IDC_OPTION1, res::IDC_HELP, true },
    { "YesCheck", QK_CHECK_YESNO, res::IDD_YES_CHECK, res::IDC_YES_BOX, res::IDC_YES_NO_HELP, true },
    { "Checks2", QK_CHECKS2, checksTemplate(2), res::IDC_BOX1, res::IDC_HELP, true },
    { "Checks3", QK_CHECKS3, checksTemplate(3), res::IDC_BOX1, res::IDC_HELP, true },
    { "Checks4", QK_CHECKS4, checksTemplate(4), res::IDC_BOX1, res::IDC_HELP, true },
    { "Checks5", QK_CHECKS5, checksTemplate(5), res::IDC_BOX1, res::IDC_HELP, true },
    { "Date", QK_DATE, res::IDD_DATE_QUESTION, res::IDC_MONTH, res::IDC_HELP, false },
};

// Asks the same question of every kind. Five names and five labels are enough for the largest
// kinds, so no row needs a question of its own.
class EveryKind : public QuestionTest, public ::testing::WithParamInterface<KindCase> {
protected:
    void SetUp() override
    {
        QuestionTest::SetUp();
        ask("#a,#b,#c,#d,#e", "Who signs the lease?", { "One", "Two", "Three", "Four", "Five" });
        interview.state.helpText = "Name the person\nwho signs.";
    }

    // What Continue pressed at once stores; the table is emptied again.
    Slots storedByContinueAlone(const KindCase& c)
    {
        ScriptedUser user;
        user.onDialog(c.templateId, [](Turn& t) { t.click(res::IDOK); });
        // The result is checked here too, so that a run that was cancelled cannot serve as the
        // yardstick for the second run.
        EXPECT_EQ(makeQuestionDialog(c.kind, interview, session)->doModal(), res::IDOK);
        const Slots stored = slotsOf(interview.answers);
        // The caller runs the same question again and compares the whole table, so nothing of this
        // first run may stay in it.
        interview.answers.resetAnswers();
        return stored;
    }
};

TEST_P(EveryKind, OpensCentredOnTheQuestionWithoutExampleAndCancelStoresNothing)
{
    const KindCase& c = GetParam();
    ScriptedUser user;
    user.onDialog(c.templateId, "Lease", [&](Turn& t) {
        const ui::Dialog& d = *t.dialog();
        EXPECT_EQ(d.itemText(res::IDC_STATIC, 131), "Who signs the lease?");
        EXPECT_EQ(d.focusedItem(), c.focus);
        const ui::Rect r = d.windowRect();
        EXPECT_EQ((ui::Point{ r.left, r.top }), ui::centredPosition(ui::screenRect(), r));
        // Opening the question sets the anchor to its lower left corner, which is where the help
        // pop-up later puts its upper left one.
        EXPECT_EQ(interview.state.helpAnchorX, r.left);
        EXPECT_EQ(interview.state.helpAnchorY, r.bottom);
        EXPECT_FALSE(d.isItemVisible(res::IDC_QUESTION_EXAMPLE));
        EXPECT_FALSE(d.isItemEnabled(res::IDC_QUESTION_EXAMPLE));
        t.click(res::IDCANCEL);
    });
    const std::unique_ptr<ui::Dialog> dialog = makeQuestionDialog(c.kind, interview, session);
    // A null dialog must end the test here, before doModal is called through it.
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->doModal(), res::IDCANCEL);
    EXPECT_EQ(interview.answers.answerCount(), 0);
}

TEST_P(EveryKind, EscapeAndTheCloseButtonCancelToo)
{
    const KindCase& c = GetParam();
    // The plus turns each lambda into a plain function pointer. Without it the two would have
    // different types and the braced list could not be deduced.
    for (const auto& cancel : { +[](Turn& t) { t.press(Key::Escape); }, +[](Turn& t) { t.closeWindow(); } }) {
        ScriptedUser user;
        user.onDialog(c.templateId, cancel);
        EXPECT_EQ(makeQuestionDialog(c.kind, interview, session)->doModal(), res::IDCANCEL);
    }
    EXPECT_EQ(interview.answers.answerCount(), 0);
}

// F1 opens the help as Help does, wherever the focus is; Continue stays the
// button Enter presses.
TEST_P(EveryKind, F1OpensTheHelpAndEnterStillContinues)
{
    const KindCase& c = GetParam();
    // The yardstick must be taken first: it runs a dialog of its own with its own script, and
    // leaves the table empty for the run below.
    const Slots direct = storedByContinueAlone(c);

    ScriptedUser user;
    // One doModal takes three turns: the question, the pop-up over it, and the question again once
    // the pop-up has closed.
    user.onDialog(c.templateId, [](Turn& t) {
            EXPECT_EQ(t.framedButton(), res::IDOK);
            t.press(Key::F1);
        })
        .onDialog(res::IDD_HELP_POPUP, [](Turn& t) {
            EXPECT_EQ(t.dialog()->itemText(res::IDC_STATIC, 255), "Name the person\nwho signs.");
            t.press(Key::Escape);
        })
        .onDialog(c.templateId, [&](Turn& t) {
            // Closing the pop-up must give the focus back to the answer, where it was when F1 was
            // pressed.
            EXPECT_EQ(t.dialog()->focusedItem(), c.focus);
            t.press(Key::Enter);
        });
    EXPECT_EQ(makeQuestionDialog(c.kind, interview, session)->doModal(), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), direct);
}

TEST_P(EveryKind, HelpThenContinueStoresWhatContinueAloneStores)
{
    const KindCase& c = GetParam();
    const Slots direct = storedByContinueAlone(c);

    ScriptedUser user;
    user.onDialog(c.templateId, [&](Turn& t) { t.click(c.help); })
        .onDialog(res::IDD_HELP_POPUP, [this](Turn& t) {
            const ui::Rect r = t.dialog()->windowRect();
            // The anchor was set when the question opened, so this ties the pop-up's place to the
            // question's window.
            EXPECT_EQ((ui::Point{ r.left, r.top }),
                      (ui::Point{ interview.state.helpAnchorX, interview.state.helpAnchorY }));
            EXPECT_EQ(t.dialog()->itemText(res::IDC_STATIC, 255), "Name the person\nwho signs.");
            t.click(res::IDC_STATIC);  // a click on the text, not on OK
        })
        .onDialog(c.templateId, [](Turn& t) { t.click(res::IDOK); });
    EXPECT_EQ(makeQuestionDialog(c.kind, interview, session)->doModal(), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), direct);
}

TEST_P(EveryKind, ConstructionChecksTheSettingsExceptForTheDate)
{
    const KindCase& c = GetParam();
    // An empty profile lacks both settings, so a dialog that checks them reports PATH first and
    // IDXFILE second.
    profile.write("");
    ScriptedUser user;
    if (c.checksSettings) {
        user.onMessage("TAVREL: Unable to read PATH from <ntavrel.ini>", ui::Answer::Ok)
            .onMessage("TAVREL: Unable to read IDXFILE from <ntavrel.ini>", ui::Answer::Ok);
    }
    user.onDialog(c.templateId, [](Turn& t) { t.press(Key::Escape); });
    // The messages come while makeQuestionDialog builds the dialog, before doModal shows it, which
    // is why they are queued ahead of the dialog's turn.
    EXPECT_EQ(makeQuestionDialog(c.kind, interview, session)->doModal(), res::IDCANCEL);
    // For the date this proves that no message appeared; for the others, that each setting was
    // reported once.
    EXPECT_EQ(user.messages().size(), c.checksSettings ? 2u : 0u);
}

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(QuestionFrame, EveryKind, ::testing::ValuesIn(kinds),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.name; });

TEST(QuestionKinds, ThatAskNothingHaveNoDialog)
{
    Interview interview;
    ProgramSession session;
    // The factory gives null for these kinds, so a caller has to test the pointer or the kind
    // before it opens anything.
    for (const QuestionKind kind : { QK_STOP, QK_END, QK_CONTINUE })
        EXPECT_FALSE(makeQuestionDialog(kind, interview, session)) << kind;
}

class HelpPopupTest : public QuestionTest {};

TEST_F(HelpPopupTest, ClosesOnOkEnterEscapeOrAClickAndLeavesTheQuestionAsItWas)
{
    ask("#a,#b,#c", "Which one?", { "One", "Two", "Three" });
    const std::vector<void (*)(Turn&)> closings = {
        [](Turn& t) { t.click(res::IDOK); },
        [](Turn& t) { t.press(Key::Enter); },
        [](Turn& t) { t.press(Key::Escape); },
        [](Turn& t) { t.click(res::IDC_STATIC); },
    };
    ScriptedUser user;
    user.onDialog(choiceTemplate(3), [](Turn& t) {
        // The third option is chosen before the help opens, so a pop-up that reset the question
        // would be noticed in the next turn.
        t.click(res::IDC_OPTION1 + 2);
        t.click(res::IDC_HELP);
    });
    // Each time the pop-up has gone the question waits again, as it was.
    for (auto* close : closings) {
        // Each round closes the pop-up opened by the turn before and opens the next one. Four
        // closings leave a fifth pop-up open after the loop, which the turns queued below it close
        // before Continue is pressed.
        user.onDialog(res::IDD_HELP_POPUP, "", close).onDialog(choiceTemplate(3), [](Turn& t) {
            EXPECT_TRUE(t.dialog()->isChecked(res::IDC_OPTION1 + 2));
            t.click(res::IDC_HELP);
        });
    }
    user.onDialog(res::IDD_HELP_POPUP, [](Turn& t) { t.press(Key::Enter); })
        .onDialog(choiceTemplate(3), [](Turn& t) { t.click(res::IDOK); });
    EXPECT_EQ(makeQuestionDialog(QK_CHOICE3, interview, session)->doModal(), res::IDOK);
    // Names and labels are matched by position: the third option stores the third name, #c, with
    // the label Three.
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "#c|Which one?|Three" }));
}

// Enter presses the focused push button, so that one is drawn as the default;
// once the focus is on a control that is no push button, Continue is again.
TEST_F(HelpPopupTest, TheDefaultFrameIsOnTheButtonEnterPresses)
{
    ask("@name", "Who signs?");
    ScriptedUser user;
    user.onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) {
            EXPECT_EQ(t.framedButton(), res::IDOK);
            t.typeText("Ann");
            t.click(res::IDC_HELP);
        })
        .onDialog(res::IDD_HELP_POPUP, [](Turn& t) { t.press(Key::Escape); })
        .onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) {
            // The click on Help gave it the focus, and the pop-up hands the focus back to it and
            // not to the answer.
            EXPECT_EQ(t.dialog()->focusedItem(), res::IDC_HELP);
            EXPECT_EQ(t.framedButton(), res::IDC_HELP);
            t.press(Key::Enter);  // Help again, as its frame says
        })
        .onDialog(res::IDD_HELP_POPUP, [](Turn& t) { t.press(Key::Enter); })
        .onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) {
            t.press(Key::Tab);  // round past the disabled Back, into the answer
            EXPECT_EQ(t.dialog()->focusedItem(), res::IDC_ANSWER);
            EXPECT_EQ(t.framedButton(), res::IDOK);
            t.press(Key::Tab);  // Continue
            t.press(Key::Tab);  // Cancel
            EXPECT_EQ(t.framedButton(), res::IDCANCEL);
            // Back from Cancel to Continue, so that Enter stores the answer and does not cancel.
            t.press(Key::BackTab);
            t.press(Key::Enter);
        });
    EXPECT_EQ(makeQuestionDialog(QK_TEXT, interview, session)->doModal(), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "@name|Who signs?|Ann" }));
}

TEST_F(HelpPopupTest, OpensAtTheAnchorEvenPastTheScreensEdgeAndMayBeEmpty)
{
    // No question opens in this test, so the anchor is set by hand and the help text stays empty.
    interview.state.helpAnchorX = 10;
    interview.state.helpAnchorY = 590;  // the screen is 600 high
    ScriptedUser user;
    user.onDialog(res::IDD_HELP_POPUP, [](Turn& t) {
        const ui::Rect r = t.dialog()->windowRect();
        // The pop-up stays exactly at the anchor, 10 from the top of the screen's lower edge, and
        // is not moved up to fit.
        EXPECT_EQ((ui::Point{ r.left, r.top }), (ui::Point{ 10, 590 }));
        EXPECT_EQ(t.dialog()->itemText(res::IDC_STATIC, 255), "");
        t.press(Key::Enter);
    });
    HelpPopup popup(interview.state, session);
    EXPECT_EQ(popup.doModal(), res::IDOK);
}

TEST_F(HelpPopupTest, AndTheKeyInValueDialogCheckTheSettingsToo)
{
    // IDXFILE is there and PATH is not, so each of the two dialogs reports one message.
    profile.write("[NTAVRELDIR]\nIDXFILE=/cat\n");
    ScriptedUser user;
    user.onMessage("TAVREL: Unable to read PATH from <ntavrel.ini>", ui::Answer::Ok)
        .onDialog(res::IDD_HELP_POPUP, [](Turn& t) { t.press(Key::Escape); })
        .onMessage("TAVREL: Unable to read PATH from <ntavrel.ini>", ui::Answer::Ok)
        .onDialog(res::IDD_KEY_IN_VALUE, [](Turn& t) { t.press(Key::Escape); });
    HelpPopup popup(interview.state, session);
    popup.doModal();
    // Built only after the pop-up has closed: its message is queued behind the pop-up's turn, so
    // building both dialogs first would break the order of the script.
    KeyInValueDialog keyIn(interview, session);
    EXPECT_EQ(keyIn.doModal(), res::IDCANCEL);
}

}  // namespace
}  // namespace tavrel::test
