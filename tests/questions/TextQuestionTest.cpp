// The text and amount question and the "KEY IN VALUE" dialog, as a person
// answers them.
#include "QuestionTest.h"

#include <ostream>
#include <string>

#include "engine/AmountWords.h"
#include "engine/AnswerTable.h"
#include "questions/ChoiceDialog.h"
#include "questions/CheckChoiceDialog.h"
#include "questions/TextQuestionDialog.h"

namespace tavrel::test {
namespace {

using ui::MessageRecord;
using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;

// Poses questions through ask, lets a scripted user answer them, and checks which slots the answer
// table then holds. A handler is queued on the ScriptedUser for each dialog or message box, in the
// order they come up; doModal then runs the dialog and the handlers act inside it. The script must
// therefore be complete before doModal, and the table is compared after it returns. A slot is
// written as name, prompt and value with bars between them. The first tests cover the text and
// amount question, the later ones the key-in dialog that a choice or check box opens.
const std::string invalidAmount = "TAVREL: Invalid amount entered.";

// The question must have been posed with ask before answer is called: the dialog takes it from the
// fixture's interview.
class TextQuestion : public QuestionTest {
protected:
    // Types the answer and presses Enter; gives the dialog's result.
    int answer(std::string_view typed)
    {
        ScriptedUser user;
        user.onDialog(res::IDD_TEXT_QUESTION, "Lease", [&](Turn& t) {
            t.typeText(typed);
            t.press(Key::Enter);
        });
        TextQuestionDialog dialog(interview, session);
        return dialog.doModal();
    }
};

TEST_F(TextQuestion, StoresTheTypedTextAsItStandsAndAtMost131Characters)
{
    // The three questions share one table, so the slots add up in the order asked. An empty text
    // is a valid answer here and still takes a slot; of the 140 characters the first 131 are kept.
    ask("@5", "Tenant's name");
    EXPECT_EQ(answer("John Smith, $5 - a.b"), res::IDOK);
    ask("@6", "Landlord's name");
    EXPECT_EQ(answer(""), res::IDOK);
    ask("@7", "Address");
    EXPECT_EQ(answer(std::string(140, 'x')), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "@5|Tenant's name|John Smith, $5 - a.b", "@6|Landlord's name|",
                                              "@7|Address|" + std::string(131, 'x') }));
}

TEST_F(TextQuestion, AnAmountIsStoredInWordsThenAsTyped)
{
    // One amount fills two slots: the words under the question's own name with "!", the typed
    // digits under the same number with "@". The words start with a blank, and the cents follow as
    // a fraction of 100.
    ask("!4", "Monthly rent");
    EXPECT_EQ(answer("1200.50"), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "!4|Monthly rent| one thousand two hundred & 50/100",
                                              "@4|Monthly rent|1200.50" }));
}

TEST_F(TextQuestion, AmountsWithAPointAtEitherEndOrNoneAreTaken)
{
    // The last value lies just under 1000000000000, which AmountRefused below expects to be
    // refused, so the two tests together hold the upper limit in place.
    for (const std::string typed : { "5.", ".5", "1234", "999999999999.99" }) {
        // Without the reset the slots of the previous amount would still be in the table and the
        // comparison would fail from the second pass on.
        interview.answers.resetAnswers();
        ask("!4", "Rent");
        EXPECT_EQ(answer(typed), res::IDOK) << typed;
        std::string words;
        // The expected words come from amountInWords itself, so this test is about acceptance and
        // the two slots, not the wording. The leading 0 leaves the value as it is: ".5" is read as
        // 0.5.
        amountInWords(std::stod("0" + typed), words);
        EXPECT_EQ(slotsOf(interview.answers), (Slots{ "!4|Rent|" + words, "@4|Rent|" + typed })) << typed;
    }
}

// One amount that Enter must not accept; name also becomes the last part of the test's name.
struct RefusedAmount {
    const char* name;
    std::string typed;  // typed where the filter lets it through, else pasted
    bool pasted;

    friend void PrintTo(const RefusedAmount& c, std::ostream* os) { *os << c.name; }
};

class AmountRefused : public TextQuestion, public ::testing::WithParamInterface<RefusedAmount> {};

TEST_P(AmountRefused, WithAStopMessageAndTheDialogStaysOpenWithTheText)
{
    const RefusedAmount& c = GetParam();
    ask("!4", "Rent");
    ScriptedUser user;
    user.onDialog(res::IDD_TEXT_QUESTION, [&](Turn& t) {
            // setItemText puts the text in without key presses, which is how "12a0" reaches the
            // check on Enter; typed, its "a" would be dropped with a beep.
            if (c.pasted)
                t.dialog()->setItemText(res::IDC_ANSWER, c.typed);
            else
                t.typeText(c.typed);
            t.press(Key::Enter);
        })
        .onMessage(invalidAmount, ui::Answer::Ok)
        .onDialog(res::IDD_TEXT_QUESTION, [&](Turn& t) {
            // This is the same dialog again, once the message is closed. The text must be
            // unchanged, and nothing may have been stored before the user cancels.
            EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), c.typed);
            EXPECT_EQ(interview.answers.answerCount(), 0);
            t.click(res::IDCANCEL);
        });
    TextQuestionDialog dialog(interview, session);
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    // Comparing the whole list also proves that the message came up once, not again on Cancel.
    EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{ { res::IDD_TEXT_QUESTION, invalidAmount, "Orvane Tavrel",
                                                              ui::MessageIcon::Stop, ui::MessageButtons::Ok,
                                                              ui::Answer::Ok } }));
    // The refused question is still the current one after the dialog is cancelled.
    EXPECT_EQ(interview.state.questionName, "!4");
}

INSTANTIATE_TEST_SUITE_P(TextQuestion, AmountRefused,
                         ::testing::Values(RefusedAmount{ "ThreeDecimals", "12.345", false },
                                           RefusedAmount{ "TwoPoints", "1.2.3", false },
                                           RefusedAmount{ "Empty", "", false },
                                           RefusedAmount{ "AboveTheLargest", "1000000000000", false },
                                           // The filter sees only typed keys; the check still refuses these.
                                           RefusedAmount{ "PastedLetters", "12a0", true },
                                           RefusedAmount{ "PastedSign", "-5", true }),
                         [](const auto& info) { return info.param.name; });

TEST_F(TextQuestion, ARefusedAmountCanBeCorrectedAndIsThenStored)
{
    ask("!4", "Rent");
    ScriptedUser user;
    // 12.345 has three decimals and is refused; one Backspace after the message makes it 12.34,
    // which is stored as "twelve & 34/100". This works only if the field still has the focus and
    // the caret is still at the end.
    user.onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) {
            t.typeText("12.345");
            t.press(Key::Enter);
        })
        .onMessage(invalidAmount, [](Turn& t) { t.press(Key::Enter); })
        .onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) {
            t.press(Key::Backspace);
            t.press(Key::Enter);
        });
    TextQuestionDialog dialog(interview, session);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "!4|Rent| twelve & 34/100", "@4|Rent|12.34" }));
}

TEST_F(TextQuestion, ARefusedCharacterBeepsAndInsertsNothingWhileBackspaceWorks)
{
    ask("!4", "Rent");
    ScriptedUser user;
    user.onDialog(res::IDD_TEXT_QUESTION, [&](Turn& t) {
        t.typeText("12");
        for (const char* refused : { "a", "Z", " ", "-", ",", "$", "~" }) {
            // Counted afresh for each character, so that a silent refusal or a double beep is
            // reported with the character that caused it.
            const int beeps = user.beeps();
            t.typeText(refused);
            EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "12") << refused;
            EXPECT_EQ(user.beeps(), beeps + 1) << refused;
        }
        t.press(Key::Backspace);
        EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "1");
        t.click(res::IDCANCEL);
    });
    TextQuestionDialog dialog(interview, session);
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    // Seven refused characters give seven beeps, so neither the digits nor Backspace added one.
    EXPECT_EQ(user.beeps(), 7);
}

// The keys arrive as the X server sends them: Delete with the text code 127,
// Backspace with 8. Neither is a character the amount could refuse.
TEST_F(TextQuestion, EditingKeysWorkInAnAmountWithoutABeep)
{
    ask("!4", "Rent");
    ScriptedUser user;
    user.onDialog(res::IDD_TEXT_QUESTION, [&](Turn& t) {
        t.typeText("1234.50");
        t.press(Key::Home);
        t.press(Key::Delete);                       // 234.50
        t.press(Key::End);
        t.press(Key::Backspace);                    // 234.5
        // Two steps left from the end of 234.5 put the caret between the 4 and the point, so
        // Delete takes the point. The caret then stands before the 5, and Right brings it to the
        // end for the 9.
        t.press(Key::Left);
        t.press(Key::Left);
        t.press(Key::Delete);                       // 2345
        t.press(Key::Right);
        t.typeText("9");                            // 23459
        EXPECT_EQ(t.dialog()->itemText(res::IDC_ANSWER, 131), "23459");
        t.press(Key::Enter);
    });
    TextQuestionDialog dialog(interview, session);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(user.beeps(), 0);
}

TEST_F(TextQuestion, OnlyAnAmountQuestionFiltersWhatIsTyped)
{
    ask("@5", "Name");
    ScriptedUser user;
    user.onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) {
        // These six characters are all refused in an amount by the test above; a question whose
        // name starts with "@" takes them without a beep.
        t.typeText("a -,$~");
        t.press(Key::Enter);
    });
    TextQuestionDialog dialog(interview, session);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(user.beeps(), 0);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "@5|Name|a -,$~" }));
}

class KeyInValue : public QuestionTest {};

TEST_F(KeyInValue, AChosenKeyInValueOptionAsksWithTheSamePromptAndStoresWhatIsTyped)
{
    // The second option goes on after "KEY IN VALUE", so the dialog must open for a text that
    // merely begins with these words.
    ask("#a,#b", "Pet's name", { "Rex", "KEY IN VALUE (name)" });
    ui::Point anchor;
    ScriptedUser user;
    user.onDialog(104, "Lease", [&](Turn& t) {
            // Noted while the choice dialog is open, as the later handlers check that the key-in
            // dialog leaves the help position alone.
            anchor = { interview.state.helpAnchorX, interview.state.helpAnchorY };
            t.click(res::IDC_OPTION1 + 1);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_KEY_IN_VALUE, "Build Document", [&](Turn& t) {
            EXPECT_EQ(t.dialog()->itemText(res::IDC_STATIC, 131), "Pet's name");
            EXPECT_EQ(t.dialog()->focusedItem(), res::IDC_ANSWER);
            EXPECT_EQ((ui::Point{ interview.state.helpAnchorX, interview.state.helpAnchorY }), anchor);
            // Help opens a popup over the key-in dialog. Once it is closed the key-in dialog gets
            // a second turn, which is why it is scripted twice.
            t.click(res::IDC_HELP);
        })
        .onDialog(res::IDD_HELP_POPUP, [&](Turn& t) {
            // Below the choice dialog, not below this one.
            const ui::Rect r = t.dialog()->windowRect();
            EXPECT_EQ((ui::Point{ r.left, r.top }), anchor);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_KEY_IN_VALUE, [](Turn& t) {
            t.typeInto(res::IDC_ANSWER, "Fido");  // the focus stayed on Help
            t.press(Key::Enter);
        });
    ChoiceDialog dialog(interview, session, 2);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    // The typed text takes the place of the option's text, under the name of the option chosen,
    // #b.
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "#b|Pet's name|Fido" }));
}

TEST_F(KeyInValue, OnlyTheExactLetterCaseAsks)
{
    ask("#a,#b", "Pet's name", { "key in value", "Rex" });
    ScriptedUser user;
    // OK without a click takes the first option. Its lower-case text is stored like an ordinary
    // one, and no key-in dialog is scripted to follow.
    user.onDialog(104, [](Turn& t) { t.click(res::IDOK); });
    ChoiceDialog dialog(interview, session, 2);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "#a|Pet's name|key in value" }));
}

TEST_F(KeyInValue, CancellingItCancelsTheChoice)
{
    ask("#a,#b", "Pet's name", { "KEY IN VALUE", "Rex" });
    ScriptedUser user;
    user.onDialog(104, [](Turn& t) { t.click(res::IDOK); })
        .onDialog(res::IDD_KEY_IN_VALUE, [](Turn& t) {
            // The text is typed before Cancel to show that it is dropped: the choice returns
            // IDCANCEL as well and the table stays empty.
            t.typeText("Fido");
            t.click(res::IDCANCEL);
        });
    ChoiceDialog dialog(interview, session, 2);
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    EXPECT_EQ(interview.answers.answerCount(), 0);
}

TEST_F(KeyInValue, TwoSetBoxesAskInTurnTopToBottomAndAClearOneDoesNot)
{
    ask("#a,#b,#c", "Extras", { "KEY IN VALUE", "KEY IN VALUE", "KEY IN VALUE" });
    const auto typeAndContinue = [](std::string text) {
        // The text is captured by value because the handler runs later, inside doModal, when the
        // parameter is long gone.
        return [text](Turn& t) {
            t.typeText(text);
            t.click(res::IDOK);
        };
    };
    ScriptedUser user;
    user.onDialog(110, [](Turn& t) {
            // Box 1 is already set when the dialog opens, so this one click leaves boxes 1 and 3
            // set.
            t.click(res::IDC_BOX1 + 2);  // box 2 stays clear and asks nothing
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_KEY_IN_VALUE, typeAndContinue("Garage"))
        .onDialog(res::IDD_KEY_IN_VALUE, typeAndContinue("Garden"));
    CheckChoiceDialog dialog(interview, session, 3);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    // The clear box still takes a slot, an empty one, and the prompt stands in the first slot
    // alone.
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "#a|Extras|Garage", "||", "#c||Garden" }));
}

TEST_F(KeyInValue, CancellingTheSecondOfTwoCancelsTheBoxesAfterTheFirstWasConsumed)
{
    // Boxes 1 and 3 ask for a text, while box 2 is ordinary and stays clear.
    ask("#a,#b,#c", "Extras", { "KEY IN VALUE", "Pool", "KEY IN VALUE" });
    ScriptedUser user;
    user.onDialog(110, [](Turn& t) {
            t.click(res::IDC_BOX1 + 2);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_KEY_IN_VALUE, [](Turn& t) {
            t.typeText("Garage");
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_KEY_IN_VALUE, [](Turn& t) { t.press(Key::Escape); });
    CheckChoiceDialog dialog(interview, session, 3);
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    // The boxes are stored one by one from the top, so Garage and the empty slot of box 2 are in
    // the table before the second key-in dialog is cancelled. Unlike a cancelled single choice,
    // IDCANCEL here does not mean an untouched table.
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "#a|Extras|Garage", "||" }));
}

}  // namespace
}  // namespace tavrel::test
