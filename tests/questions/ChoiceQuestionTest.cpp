// The yes/no, choice and check-box questions, as a person answers them.
#include "QuestionTest.h"

#include <string>
#include <vector>

#include "engine/AnswerTable.h"
#include "questions/CheckChoiceDialog.h"
#include "questions/ChoiceDialog.h"
#include "questions/YesCheckDialog.h"
#include "questions/YesNoDialog.h"

namespace tavrel::test {
namespace {

using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;

void pressTimes(Turn& t, Key key, int times)
{
    for (int i = 0; i < times; ++i)
        t.press(key);
}

const std::vector<std::string> fiveLabels = { "Monthly", "Weekly", "Daily", "Yearly", "Never" };

class SingleChoice : public QuestionTest {};

TEST_F(SingleChoice, YesNoStoresYesUntouchedAndNothingForNo)
{
    ask("#Pets", "Are pets allowed?");
    {
        ScriptedUser user;
        user.onDialog(res::IDD_YES_NO, [](Turn& t) {
            EXPECT_TRUE(t.dialog()->isChecked(res::IDC_YES));
            EXPECT_FALSE(t.dialog()->isChecked(res::IDC_NO));
            EXPECT_EQ(t.dialog()->itemText(res::IDC_NO, 131), "No");
            t.click(res::IDOK);
        });
        YesNoDialog dialog(interview, session);
        EXPECT_EQ(dialog.doModal(), res::IDOK);
    }
    ScriptedUser user;
    user.onDialog(res::IDD_YES_NO, [](Turn& t) {
        t.click(res::IDC_NO);
        EXPECT_FALSE(t.dialog()->isChecked(res::IDC_YES));
        t.click(res::IDOK);
    });
    YesNoDialog dialog(interview, session);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "#Pets|Are pets allowed?|Yes" }));
}

TEST_F(SingleChoice, EachCountShowsItsLabelsAndStoresTheChosenOptionUnderItsOwnName)
{
    for (int n = 2; n <= 5; ++n) {
        interview.answers.resetAnswers();
        ask("#a,#b,^c,#d,#e", "How often?", fiveLabels);
        ScriptedUser user;
        user.onDialog(res::IDD_CHOICE2 + n - 2, [&](Turn& t) {
            for (int k = 1; k <= n; ++k)
                EXPECT_EQ(t.dialog()->itemText(res::IDC_OPTION1 + k - 1, 131), fiveLabels[k - 1]) << n;
            EXPECT_TRUE(t.dialog()->isChecked(res::IDC_OPTION1));
            t.click(res::IDC_OPTION1 + 1);
            t.click(res::IDC_OPTION1 + n - 1);  // the last one wins: one group
            t.click(res::IDOK);
        });
        ChoiceDialog dialog(interview, session, n);
        EXPECT_EQ(dialog.doModal(), res::IDOK);
        const std::string name = "#" + std::string(1, char('a' + n - 1));  // "^c" is kept as "#c"
        EXPECT_EQ(slotsOf(interview.answers), (Slots{ name + "|How often?|" + fiveLabels[n - 1] })) << n;
    }
}

TEST_F(SingleChoice, ContinueUntouchedStoresOptionOneAndAMissingNameIsEmpty)
{
    ask("#a", "How often?", fiveLabels);
    for (const bool second : { false, true }) {
        ScriptedUser user;
        user.onDialog(105, [&](Turn& t) {
            if (second)
                t.click(res::IDC_OPTION1 + 1);
            t.click(res::IDOK);
        });
        ChoiceDialog dialog(interview, session, 3);
        EXPECT_EQ(dialog.doModal(), res::IDOK);
    }
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "#a|How often?|Monthly", "|How often?|Weekly" }));
}

// A group of radio buttons is one tab stop, its checked button, reached from
// Continue past Cancel and Help; the arrow keys move the choice within it.
TEST_F(SingleChoice, TheKeyboardAloneChoosesAnyOption)
{
    struct Row {
        const char* name;
        int templateId;
        int count;  // 0: the yes/no dialog
        int firstOption;
        int chosen;  // 1 to count
        Slots stored;
    };
    const Row rows[] = {
        { "No in the yes/no dialog", res::IDD_YES_NO, 0, res::IDC_YES, 2, {} },
        { "the second of two", res::IDD_CHOICE2, 2, res::IDC_OPTION1, 2, { "#b|How often?|Weekly" } },
        { "the fourth of five", res::IDD_CHOICE2 + 3, 5, res::IDC_OPTION1, 4, { "#d|How often?|Yearly" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        interview.answers.resetAnswers();
        ask("#a,#b,#c,#d,#e", "How often?", fiveLabels);
        ScriptedUser user;
        user.onDialog(row.templateId, [&](Turn& t) {
            ui::Dialog& d = *t.dialog();
            EXPECT_EQ(d.focusedItem(), res::IDOK);
            pressTimes(t, Key::Tab, 2);
            EXPECT_EQ(d.focusedItem(), row.templateId == res::IDD_YES_NO ? res::IDC_YES_NO_HELP : res::IDC_HELP);
            t.press(Key::Tab);
            EXPECT_EQ(d.focusedItem(), row.firstOption);
            pressTimes(t, Key::Down, row.chosen - 1);
            const int chosen = row.firstOption + row.chosen - 1;
            EXPECT_TRUE(d.isChecked(chosen));
            EXPECT_FALSE(d.isChecked(row.firstOption));
            // Round again: the tab stop is now the option chosen.
            t.press(Key::Tab);
            EXPECT_EQ(d.focusedItem(), res::IDOK);
            pressTimes(t, Key::Tab, 3);
            EXPECT_EQ(d.focusedItem(), chosen);
            t.press(Key::BackTab);
            EXPECT_NE(d.focusedItem(), row.firstOption);  // the other options are no tab stops
            pressTimes(t, Key::Tab, 1);
            t.press(Key::Enter);  // the default button, Continue
        });
        if (row.count == 0) {
            YesNoDialog dialog(interview, session);
            EXPECT_EQ(dialog.doModal(), res::IDOK);
        } else {
            ChoiceDialog dialog(interview, session, row.count);
            EXPECT_EQ(dialog.doModal(), res::IDOK);
        }
        EXPECT_EQ(slotsOf(interview.answers), row.stored);
    }
}

TEST_F(SingleChoice, ACountWithoutATemplateCannotBeShown)
{
    for (const int n : { 1, 6 }) {
        ChoiceDialog choice(interview, session, n);
        EXPECT_EQ(choice.doModal(), -1) << n;
        CheckChoiceDialog checks(interview, session, n);
        EXPECT_EQ(checks.doModal(), -1) << n;
    }
}

class MultipleChoice : public QuestionTest {};

TEST_F(MultipleChoice, YesCheckStoresYesWheneverYesIsSetAndTheNoBoxIsNotRead)
{
    struct Row {
        bool clickYes;  // Yes starts set
        bool clickNo;
        bool stored;
    };
    for (const Row row : { Row{ false, false, true }, Row{ false, true, true }, Row{ true, true, false },
                           Row{ true, false, false } }) {
        interview.answers.resetAnswers();
        ask("#Pets", "Are pets allowed?");
        ScriptedUser user;
        user.onDialog(res::IDD_YES_CHECK, [&](Turn& t) {
            EXPECT_TRUE(t.dialog()->isChecked(res::IDC_YES_BOX));
            EXPECT_FALSE(t.dialog()->isChecked(res::IDC_NO_BOX));
            if (row.clickYes)
                t.click(res::IDC_YES_BOX);
            if (row.clickNo)
                t.click(res::IDC_NO_BOX);
            EXPECT_EQ(t.dialog()->isChecked(res::IDC_YES_BOX), !row.clickYes);  // the boxes are independent
            t.click(res::IDOK);
        });
        YesCheckDialog dialog(interview, session);
        EXPECT_EQ(dialog.doModal(), res::IDOK);
        EXPECT_EQ(slotsOf(interview.answers), row.stored ? Slots{ "#Pets|Are pets allowed?|Yes" } : Slots{});
    }
}

TEST_F(MultipleChoice, ThreeBoxesWithOnlyTheSecondSetTakeThreeSlots)
{
    ask("#a,#b,#c", "Extras", { "Pool", "Garage", "Garden" });
    ScriptedUser user;
    user.onDialog(110, [](Turn& t) {
        t.click(res::IDC_BOX1);
        t.click(res::IDC_BOX1 + 1);
        t.click(res::IDOK);
    });
    CheckChoiceDialog dialog(interview, session, 3);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "|Extras|", "#b||Garage", "||" }));
}

// Every check box is a tab stop of its own, and Space toggles it.
TEST_F(MultipleChoice, TheKeyboardAloneSetsAndClearsTheBoxes)
{
    ask("#a,#b,#c", "Extras", { "Pool", "Garage", "Garden" });
    ScriptedUser user;
    user.onDialog(110, [](Turn& t) {
        ui::Dialog& d = *t.dialog();
        pressTimes(t, Key::Tab, 3);
        EXPECT_EQ(d.focusedItem(), res::IDC_BOX1);
        t.press(Key::Space);
        t.press(Key::Tab);
        EXPECT_EQ(d.focusedItem(), res::IDC_BOX1 + 1);
        t.press(Key::Space);
        t.press(Key::Tab);
        EXPECT_EQ(d.focusedItem(), res::IDC_BOX1 + 2);
        t.press(Key::Enter);
    });
    CheckChoiceDialog dialog(interview, session, 3);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "|Extras|", "#b||Garage", "||" }));
}

TEST_F(MultipleChoice, EachCountShowsItsLabelsAndContinueUntouchedStoresBoxOne)
{
    for (int n = 2; n <= 5; ++n) {
        interview.answers.resetAnswers();
        ask("#a,#b,#c,#d,#e", "Extras", fiveLabels);
        ScriptedUser user;
        user.onDialog(res::IDD_CHECKS2 + n - 2, [&](Turn& t) {
            for (int k = 1; k <= n; ++k) {
                EXPECT_EQ(t.dialog()->itemText(res::IDC_BOX1 + k - 1, 131), fiveLabels[k - 1]) << n;
                EXPECT_EQ(t.dialog()->isChecked(res::IDC_BOX1 + k - 1), k == 1) << n;
            }
            t.click(res::IDOK);
        });
        CheckChoiceDialog dialog(interview, session, n);
        EXPECT_EQ(dialog.doModal(), res::IDOK);
        Slots expected{ "#a|Extras|Monthly" };
        expected.resize(n, "||");
        EXPECT_EQ(slotsOf(interview.answers), expected) << n;
    }
}

TEST_F(MultipleChoice, AllBoxesClearedStillTakeASlotEach)
{
    ask("#a,#b,#c,#d,#e", "Extras", fiveLabels);
    ScriptedUser user;
    user.onDialog(112, [](Turn& t) {
        t.click(res::IDC_BOX1);
        t.click(res::IDOK);
    });
    CheckChoiceDialog dialog(interview, session, 5);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "|Extras|", "||", "||", "||", "||" }));
}

}  // namespace
}  // namespace tavrel::test
