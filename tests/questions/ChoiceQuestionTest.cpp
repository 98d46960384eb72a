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

// A dialog with n options shows the first n of these.
const std::vector<std::string> fiveLabels = { "Monthly", "Weekly", "Daily", "Yearly", "Never" };

// Rows for each count of options a dialog has, named by the count.
const int optionCounts[] = { 2, 3, 4, 5 };
std::string countName(const testing::TestParamInfo<int>& info)
{
    static const char* const names[] = { "two", "three", "four", "five" };
    // The shortest dialog has two options, so the count less 2 is the index. A count outside 2 to
    // 5 in optionCounts would read past this table.
    return names[info.param - 2];
}

class SingleChoice : public QuestionTest {};
class SingleChoiceCount : public QuestionTest, public testing::WithParamInterface<int> {};

TEST_F(SingleChoice, YesNoStoresYesUntouchedAndNothingForNo)
{
    ask("#Pets", "Are pets allowed?");
    {
        // The inner block ends this user, and the dialog it answers, before the second round sets
        // up its own.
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
        // The two buttons are one group, so setting No clears Yes.
        EXPECT_FALSE(t.dialog()->isChecked(res::IDC_YES));
        t.click(res::IDOK);
    });
    YesNoDialog dialog(interview, session);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    // A slot reads as name, question and answer text with bars between them. The one slot here is
    // from the first round: answering No neither adds a slot nor takes the earlier Yes away.
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "#Pets|Are pets allowed?|Yes" }));
}

TEST_P(SingleChoiceCount, ShowsItsLabelsAndStoresTheLastOptionClicked)
{
    const int n = GetParam();
    ask("#a,#b,^c,#d,#e", "How often?", fiveLabels);
    ScriptedUser user;
    user.onDialog(choiceTemplate(n), [&](Turn& t) {
        // The options have consecutive ids from IDC_OPTION1, so option k has the id IDC_OPTION1 +
        // k - 1 and the label at index k - 1.
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(t.dialog()->itemText(res::IDC_OPTION1 + k - 1, 131), fiveLabels[k - 1]);
        EXPECT_TRUE(t.dialog()->isChecked(res::IDC_OPTION1));
        // With two options this click and the next hit the same button, which simply stays set.
        t.click(res::IDC_OPTION1 + 1);
        t.click(res::IDC_OPTION1 + n - 1);  // the last one wins: one group
        t.click(res::IDOK);
    });
    ChoiceDialog dialog(interview, session, n);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    // The name and the label stored are those of the same option: for n = 4 the slot is "#d|How
    // often?|Yearly".
    const std::string name = "#" + std::string(1, char('a' + n - 1));  // "^c" is kept as "#c"
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ name + "|How often?|" + fiveLabels[n - 1] }));
}

INSTANTIATE_TEST_SUITE_P(Options, SingleChoiceCount, testing::ValuesIn(optionCounts), countName);

TEST_F(SingleChoice, ContinueUntouchedStoresOptionOne)
{
    ask("#a,#b,#c", "How often?", fiveLabels);
    ScriptedUser user;
    // Option one is set from the start, so Continue alone counts as choosing it. Nobody has to
    // click an option for an answer to be stored.
    user.onDialog(choiceTemplate(3), [](Turn& t) { t.click(res::IDOK); });
    ChoiceDialog dialog(interview, session, 3);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "#a|How often?|Monthly" }));
}

// A group of radio buttons is one tab stop, its checked button, where the
// focus starts; the arrow keys move the choice within it, and Tab goes on
// down to the buttons, left to right, and round to the choice again.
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
    // The yes/no row expects no slots, since No stores nothing. It is the one row that uses
    // neither the names nor the labels given to ask.
    const Row rows[] = {
        { "No in the yes/no dialog", res::IDD_YES_NO, 0, res::IDC_YES, 2, {} },
        { "the second of two", choiceTemplate(2), 2, res::IDC_OPTION1, 2, { "#b|How often?|Weekly" } },
        { "the fourth of five", choiceTemplate(5), 5, res::IDC_OPTION1, 4, { "#d|How often?|Yearly" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one interview, so the answer of the row before would otherwise still be
        // among the slots compared.
        interview.answers.resetAnswers();
        ask("#a,#b,#c,#d,#e", "How often?", fiveLabels);
        ScriptedUser user;
        user.onDialog(row.templateId, [&](Turn& t) {
            ui::Dialog& d = *t.dialog();
            EXPECT_EQ(d.focusedItem(), row.firstOption);
            EXPECT_EQ(t.framedButton(), res::IDOK);
            // The first option starts set, so reaching option m takes m - 1 presses: three for the
            // fourth of five.
            pressTimes(t, Key::Down, row.chosen - 1);
            const int chosen = row.firstOption + row.chosen - 1;
            EXPECT_TRUE(d.isChecked(chosen));
            // Holds because each row chooses option 2 or later. A row that chose the first option
            // would fail here.
            EXPECT_FALSE(d.isChecked(row.firstOption));
            t.press(Key::Tab);
            EXPECT_EQ(d.focusedItem(), res::IDOK);
            pressTimes(t, Key::Tab, 2);
            // The yes/no dialog has an id of its own for its Help button.
            const int help = row.templateId == res::IDD_YES_NO ? res::IDC_YES_NO_HELP : res::IDC_HELP;
            EXPECT_EQ(d.focusedItem(), help);
            // Round again, past the disabled Back: the tab stop is now the option chosen.
            t.press(Key::Tab);
            EXPECT_EQ(d.focusedItem(), chosen);
            t.press(Key::BackTab);
            EXPECT_EQ(d.focusedItem(), help);  // the other options are no tab stops
            // Help has the focus at this point. The focus goes back to the choice first, so that
            // Enter reaches the default button and not Help.
            t.press(Key::Tab);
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

// The counts 1 and 6 lie just outside the 2 to 5 that have templates. No scripted user is needed
// because no dialog opens, and doModal reports that with -1.
TEST_F(SingleChoice, ACountWithoutATemplateCannotBeShown)
{
    for (const int n : { 1, 6 }) {
        SCOPED_TRACE(testing::Message() << n << " options");
        ChoiceDialog choice(interview, session, n);
        EXPECT_EQ(choice.doModal(), -1);
        CheckChoiceDialog checks(interview, session, n);
        EXPECT_EQ(checks.doModal(), -1);
    }
}

class MultipleChoice : public QuestionTest {};

TEST_F(MultipleChoice, YesCheckStoresYesWheneverYesIsSetAndTheNoBoxIsNotRead)
{
    struct Row {
        const char* name;
        bool clickYes;  // Yes starts set
        bool clickNo;
        bool stored;
    };
    // The Yes box starts set, so a click on it clears it. What is stored follows from clickYes
    // alone: both rows with it false store Yes, whatever was done to the No box.
    const Row rows[] = {
        { "untouched", false, false, true },
        { "no set as well", false, true, true },
        { "yes cleared, no set", true, true, false },
        { "yes cleared", true, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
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
        // With Yes cleared the table stays empty. A set No box leaves no trace in the answers.
        EXPECT_EQ(slotsOf(interview.answers), row.stored ? Slots{ "#Pets|Are pets allowed?|Yes" } : Slots{});
    }
}

TEST_F(MultipleChoice, ThreeBoxesWithOnlyTheSecondSetTakeThreeSlots)
{
    ask("#a,#b,#c", "Extras", { "Pool", "Garage", "Garden" });
    ScriptedUser user;
    user.onDialog(checksTemplate(3), [](Turn& t) {
        // Box one starts set, so this click clears it, and the next one sets box two. Box three
        // stays as it was, clear.
        t.click(res::IDC_BOX1);
        t.click(res::IDC_BOX1 + 1);
        t.click(res::IDOK);
    });
    CheckChoiceDialog dialog(interview, session, 3);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    // There is one slot for each box, so a slot's place tells which box it belongs to. The
    // question is stored in the first slot even though that box is clear; a clear box leaves its
    // name and label empty, and a set one further down has both but no question.
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "|Extras|", "#b||Garage", "||" }));
}

// Every check box is a tab stop of its own, and Space toggles it.
TEST_F(MultipleChoice, TheKeyboardAloneSetsAndClearsTheBoxes)
{
    ask("#a,#b,#c", "Extras", { "Pool", "Garage", "Garden" });
    ScriptedUser user;
    user.onDialog(checksTemplate(3), [](Turn& t) {
        ui::Dialog& d = *t.dialog();
        EXPECT_EQ(d.focusedItem(), res::IDC_BOX1);  // the answer, not Continue
        EXPECT_EQ(t.framedButton(), res::IDOK);
        // Clears box one, which starts set. The Space further down sets box two, so the outcome is
        // the same as with the mouse in the test above.
        t.press(Key::Space);
        t.press(Key::Tab);
        EXPECT_EQ(d.focusedItem(), res::IDC_BOX1 + 1);
        t.press(Key::Space);
        t.press(Key::Tab);
        EXPECT_EQ(d.focusedItem(), res::IDC_BOX1 + 2);
        // The focus is on box three, yet Enter goes to Continue and leaves the box clear, as the
        // empty third slot shows.
        t.press(Key::Enter);
    });
    CheckChoiceDialog dialog(interview, session, 3);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "|Extras|", "#b||Garage", "||" }));
}

class MultipleChoiceCount : public QuestionTest, public testing::WithParamInterface<int> {};

TEST_P(MultipleChoiceCount, ShowsItsLabelsAndContinueUntouchedStoresBoxOne)
{
    const int n = GetParam();
    ask("#a,#b,#c,#d,#e", "Extras", fiveLabels);
    ScriptedUser user;
    user.onDialog(checksTemplate(n), [&](Turn& t) {
        for (int k = 1; k <= n; ++k) {
            EXPECT_EQ(t.dialog()->itemText(res::IDC_BOX1 + k - 1, 131), fiveLabels[k - 1]);
            // Only the first box starts set, however many there are.
            EXPECT_EQ(t.dialog()->isChecked(res::IDC_BOX1 + k - 1), k == 1);
        }
        t.click(res::IDOK);
    });
    CheckChoiceDialog dialog(interview, session, n);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    Slots expected{ "#a|Extras|Monthly" };
    // Fills up with one empty slot for each box left clear: for n = 3 that makes
    // "#a|Extras|Monthly", "||" and "||".
    expected.resize(static_cast<std::size_t>(n), "||");
    EXPECT_EQ(slotsOf(interview.answers), expected);
}

// Runs the test once for each count from two to five, with the count as a word at the end of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Boxes, MultipleChoiceCount, testing::ValuesIn(optionCounts), countName);

}  // namespace
}  // namespace tavrel::test
