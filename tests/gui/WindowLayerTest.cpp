// The window layer driven as a person would drive it: keys, clicks, lists,
// message boxes, nested modal dialogs and quitting in the middle of them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <QApplication>
#include <QLabel>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextField.h"
#include "platform/ui/testing/ScriptedUser.h"
#include "tests/support/ProductTexts.h"

namespace tavrel::ui {
namespace {

using testing::Key;
using testing::ScriptedUser;
using testing::Turn;

// The tests use these ids both to drive the dialogs and to read them back. IDC_OTHER has the value
// 3, the same number onOther passes to endDialog, so a result of 3 from doModal means that Other
// was pressed.
constexpr int IDC_NAME = 101;
constexpr int IDC_ONE = 201;
constexpr int IDC_TWO = 202;
constexpr int IDC_THREE = 203;
constexpr int IDC_LEFT = 301;
constexpr int IDC_RIGHT = 302;
constexpr int IDC_LIST = 401;
constexpr int IDC_DROP = 501;
constexpr int IDC_OTHER = 3;
constexpr int IDC_LABEL = 601;

// The rectangles matter as much as the rows, because Tab follows the screen. From the list at
// (150, 20) the next stop is Right at (70, 32): Two at (4, 32) stands further left, but it belongs
// to the group that One starts with cs::group and is no stop of its own. Moving a control here can
// change the results of the focus tests below.
const ControlTemplate formControls[] = {
    leftText("Name:", IDC_LABEL, 4, 4, 40, 8),
    editText(IDC_NAME, 50, 4, 100, 12, cs::tabStop | cs::border),
    autoRadioButton("One", IDC_ONE, 4, 20, 60, 10, cs::group | cs::tabStop),
    autoRadioButton("Two", IDC_TWO, 4, 32, 60, 10),
    autoRadioButton("Three", IDC_THREE, 4, 44, 60, 10),
    autoCheckBox("Left", IDC_LEFT, 70, 20, 60, 10, cs::tabStop),
    autoCheckBox("Right", IDC_RIGHT, 70, 32, 60, 10, cs::tabStop),
    listBox(IDC_LIST, 150, 20, 60, 50, cs::tabStop | cs::border | cs::vScroll),
    dropDownList(IDC_DROP, 70, 50, 60, 50, cs::tabStop),
    defPushButton("OK", IDOK, 4, 80, 40, 14),
    pushButton("Cancel", IDCANCEL, 50, 80, 40, 14),
    pushButton("Other", IDC_OTHER, 96, 80, 40, 14),
};
// The scripts recognise a dialog by its template id, so onDialog(900) waits for this one. Its
// caption counts too: one test gives it to onDialog, and the harness puts it in its failure text
// as dialog 900 "Form".
const DialogTemplate formTemplate{ 900, "Form", 0, 0, 220, 100, ds::caption | ds::sysMenu | ds::modalFrame,
                                   { "MS Sans Serif", 8 }, formControls };

// Like the main menu: no default button.
const ControlTemplate plainControls[] = {
    autoCheckBox("Box", IDC_LEFT, 4, 4, 60, 10, cs::tabStop),
    pushButton("Other", IDC_OTHER, 4, 20, 40, 14),
    pushButton("Cancel", IDCANCEL, 50, 20, 40, 14),
};
// MainWindow opens this template with create() and makes no call of its own to show the window; of
// the file-level templates this is the one that carries ds::visible. Steps written for 901
// therefore meet either a FormDialog or the main window, depending on the test.
const DialogTemplate plainTemplate{ 901, "Plain", 0, 0, 100, 40, ds::caption | ds::sysMenu | ds::modalFrame | ds::visible,
                                    { "MS Sans Serif", 8 }, plainControls };

// The size is in dialog units, and in pixels it has to exceed the 800 by 600 screen, which the
// test using it asserts first. It has no controls, so the script ends it with the Close button.
const DialogTemplate hugeTemplate{ 902, "Huge", 0, 0, 600, 600, ds::caption | ds::modalFrame,
                                   { "MS Sans Serif", 8 }, {} };

// A dialog that writes down what reaches it.
class FormDialog : public Dialog {
public:
    // The dialog can be built on any template, since its handlers are found by control id; entries
    // of the map whose control is missing simply have nothing to send them. Code that needs a
    // particular control has to ask for it first, as onOpen does.
    explicit FormDialog(const DialogTemplate& t = formTemplate, Dialog* parent = nullptr)
        : Dialog(t, parent, &messages)
    {
    }

    // Handlers append here in the order they run, and the tests read it after doModal has
    // returned. An entry that is absent is as much a result as one that is there.
    std::vector<std::string> log;
    // onRefused returns this to whoever sent the notification, so a test can choose a value and
    // check that it travels back through sendCommand.
    int refusedAnswer = 0;

private:
    void onOpen() override
    {
        // The plain, huge, tall and wide templates have no IDC_LIST, so for them nothing is filled
        // or checked.
        if (!hasItem(IDC_LIST))
            return;
        for (const char* s : { "alpha", "beta", "gamma" }) {
            addListItem(IDC_LIST, s);
        }
        for (const char* s : { "x", "y", "z" })
            addListItem(IDC_DROP, s);
        // These three calls set the starting state the tests count on: "beta" selected in the
        // list, "x" in the drop-down and One checked. They run through the program's own calls and
        // must leave the log empty; several tests compare the whole log and would see an extra
        // entry.
        setListSelection(IDC_LIST, 1);
        setListSelection(IDC_DROP, 0);
        setChecked(IDC_ONE, true);
    }
    void onOther() { endDialog(3); }
    void onOne() { log.push_back("one"); }
    // The handler asks for the selection instead of being given it, so the logged number also
    // shows that the control has already changed by the time its notification arrives.
    void onListSelect() { log.push_back("list " + std::to_string(listSelection(IDC_LIST))); }
    void onListDouble() { log.push_back("double " + std::to_string(listSelection(IDC_LIST))); }
    void onDrop() { log.push_back("drop " + std::to_string(listSelection(IDC_DROP))); }
    // Unlike the other handlers in the map this one returns a value, which becomes the result of
    // the sendCommand call that reported the refused character.
    int onRefused()
    {
        log.push_back("refused");
        return refusedAnswer;
    }
    // This is a virtual of Dialog and not an entry of the map, because the release of the button
    // belongs to the dialog itself and to no control.
    void onLeftButtonUp(Point) override { log.push_back("release"); }

    static const MessageMap<FormDialog> messages;
};

// A handler is chosen by control and notification together, which is why IDC_LIST can stand here
// twice. Two, Three, Left and Right have no entry, so clicks on them leave no trace in the log. OK
// and Cancel have none either and are left to what Dialog does with them.
const MessageMap<FormDialog> FormDialog::messages = {
    { IDC_OTHER, Notify::Clicked, &FormDialog::onOther },
    { IDC_ONE, Notify::Clicked, &FormDialog::onOne },
    { IDC_LIST, Notify::SelectionChanged, &FormDialog::onListSelect },
    { IDC_LIST, Notify::DoubleClicked, &FormDialog::onListDouble },
    { IDC_DROP, Notify::SelectionChanged, &FormDialog::onDrop },
    { IDC_NAME, Notify::CharRefused, &FormDialog::onRefused },
};

TEST(WindowLayer, EnterEscapeAndCloseEndADialogAsTheOldDialogsDid)
{
    struct Row {
        const char* name;
        const DialogTemplate* dialog;
        int focus;  // IDC_STATIC: as the dialog opened
        // A plain function pointer, so the lambdas in the rows cannot capture anything; whatever
        // they need comes through the Turn.
        void (*act)(Turn&);
        int result;
    };
    // The focus decides which button Enter presses. With the focus in the name field it is the
    // default button, giving IDOK; with the focus on Other it is Other, whose handler ends the
    // dialog with 3. The plain template has neither a default button nor an OK button, and Enter
    // from its check box still gives IDOK.
    const Row rows[] = {
        { "Enter in a field presses the default button", &formTemplate, IDC_NAME,
          [](Turn& t) { t.press(Key::Enter); }, IDOK },
        { "Enter on a focused push button presses that button", &formTemplate, IDC_OTHER,
          [](Turn& t) { t.press(Key::Enter); }, 3 },
        { "Enter without a default button is OK", &plainTemplate, IDC_LEFT,
          [](Turn& t) { t.press(Key::Enter); }, IDOK },
        { "Escape is Cancel", &formTemplate, IDC_NAME, [](Turn& t) { t.press(Key::Escape); }, IDCANCEL },
        { "the Close button is Cancel", &formTemplate, IDC_STATIC, [](Turn& t) { t.closeWindow(); }, IDCANCEL },
        { "a click on OK", &formTemplate, IDC_STATIC, [](Turn& t) { t.click(IDOK); }, IDOK },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedUser user;
        // The script has to be in place before doModal, which does not return until the dialog has
        // ended; the step runs while doModal is waiting.
        user.onDialog(row.dialog->id, row.dialog->caption, [&row](Turn& t) {
            if (row.focus != IDC_STATIC)
                t.dialog()->setFocusTo(row.focus);
            row.act(t);
        });
        FormDialog dialog(*row.dialog);
        EXPECT_EQ(dialog.doModal(), row.result);
    }
}

TEST(WindowLayer, FocusStartsOnTheFirstTabStop)
{
    ScriptedUser user;
    int focused = 0;
    user.onDialog(900, [&](Turn& t) {
        focused = t.dialog()->focusedItem();
        t.press(Key::Escape);
    });
    FormDialog dialog;
    dialog.doModal();
    // The label stands further left on the same row but takes no focus, so the name field is the
    // first stop.
    EXPECT_EQ(focused, IDC_NAME);
}

TEST(WindowLayer, WithoutADefaultButtonOnlyAFocusedPushButtonIsFramed)
{
    ScriptedUser user;
    // IDC_STATIC is the answer for no framed button. The focus goes from the check box to Other,
    // which gains the frame, and back again, which takes it away: the frame follows the focus and
    // is not left behind on the last button.
    user.onDialog(901, [](Turn& t) {
        EXPECT_EQ(t.dialog()->focusedItem(), IDC_LEFT);
        EXPECT_EQ(t.framedButton(), IDC_STATIC);
        t.press(Key::Tab);
        EXPECT_EQ(t.framedButton(), IDC_OTHER);
        t.press(Key::BackTab);
        EXPECT_EQ(t.framedButton(), IDC_STATIC);
        t.press(Key::Escape);
    });
    FormDialog dialog(plainTemplate);
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
}

TEST(WindowLayer, MessageBoxesAnswerTheirKeysAndAreRecorded)
{
    struct Row {
        const char* name;
        MessageButtons buttons;
        void (*act)(Turn&);
        Answer answer;
    };
    // On an OK box Enter, Escape and Close all give Ok, since there is no other answer to give. A
    // Yes/No box takes its letters as answers too, typed here in lower case.
    const Row rows[] = {
        { "Enter on an OK box", MessageButtons::Ok, [](Turn& t) { t.press(Key::Enter); }, Answer::Ok },
        { "Escape on an OK box", MessageButtons::Ok, [](Turn& t) { t.press(Key::Escape); }, Answer::Ok },
        { "Close on an OK box", MessageButtons::Ok, [](Turn& t) { t.closeWindow(); }, Answer::Ok },
        { "Enter is the first button, Yes", MessageButtons::YesNo, [](Turn& t) { t.press(Key::Enter); }, Answer::Yes },
        { "the letter N", MessageButtons::YesNo, [](Turn& t) { t.typeText("n"); }, Answer::No },
        { "the letter Y", MessageButtons::YesNo, [](Turn& t) { t.typeText("y"); }, Answer::Yes },
        { "a click on No", MessageButtons::YesNo, [](Turn& t) { t.answer(Answer::No); }, Answer::No },
        // Escape and Close do nothing on a Yes/No box: it still waits for Enter.
        { "Escape and Close ignored on Yes/No", MessageButtons::YesNo,
          [](Turn& t) {
              // The final Enter makes the row meaningful: had Escape or Close ended the box, the
              // answer would not be the Yes that Enter gives.
              t.press(Key::Escape);
              t.closeWindow();
              t.press(Key::Enter);
          },
          Answer::Yes },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedUser user;
        user.onMessage("TAVREL: text <with brackets>", row.act);
        EXPECT_EQ(messageBox(nullptr, "TAVREL: text <with brackets>", "Caption", MessageIcon::Stop, row.buttons),
                  row.answer);
        // The size is asserted, not just expected, because the next line reads the first element.
        // In the record -1 stands for a box without an owner, and the angle brackets have to come
        // back as they were written.
        ASSERT_EQ(user.messages().size(), 1u);
        EXPECT_EQ(user.messages()[0], (MessageRecord{ -1, "TAVREL: text <with brackets>", "Caption",
                                                      MessageIcon::Stop, row.buttons, row.answer }));
    }
}

// A message that names a character the texts' set cannot write comes in
// UTF-8 and is shown as such; any other is in the texts' set.
TEST(WindowLayer, AMessageBoxShowsItsTextInTheSetItIsWrittenIn)
{
    // The literals are split before "Brien" because a hexadecimal escape takes in every hex digit
    // that follows, and B is one. In Windows-1252 the byte E9 is an accented e and 92 a right
    // single quotation mark; in UTF-8 they become C3 A9 and E2 80 99, which is what the label must
    // hold in the first row.
    struct Row {
        const char* name;
        std::string text;
        std::optional<Charset> textSet;
    } rows[] = {
        { "the texts' set", "caf\xE9 O\x92" "Brien", std::nullopt },
        { "UTF-8", "\xC5\x81 cannot be written in this document (Windows-1252)", Charset::utf8 },
    };
    setTextCharset(Charset::windows1252);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedUser user;
        QString shown;
        user.onMessage(row.text, [&shown](Turn& t) {
            // The record of a message keeps what was passed in, so the test looks at the label
            // itself. It searches the visible top-level windows for a QLabel with the object name
            // "text"; renaming that label would leave the string empty and fail both rows.
            for (const QWidget* top : QApplication::topLevelWidgets()) {
                if (const auto* label = top->isVisible() ? top->findChild<QLabel*>("text") : nullptr)
                    shown = label->text();
            }
            t.press(Key::Enter);
        });
        messageBox(nullptr, row.text, "Caption", MessageIcon::None, MessageButtons::Ok, row.textSet);
        EXPECT_EQ(shown.toStdString(), row.textSet ? row.text : std::string("caf\xC3\xA9 O\xE2\x80\x99" "Brien"));
    }
}

TEST(WindowLayer, AMessageBoxRecordsItsOwnersTemplate)
{
    ScriptedUser user;
    user.onDialog(900, [](Turn& t) {
        // The box opens while the dialog's own step is still running, so the next step of the
        // script is taken inside this call. The click on Cancel comes after the box has been
        // answered.
        messageBox(t.dialog(), "inside", test::productCaption, MessageIcon::Question, MessageButtons::YesNo);
        t.click(IDCANCEL);
    });
    user.onMessage("inside", Answer::No);
    FormDialog dialog;
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(user.messages()[0].ownerTemplateId, 900);
    EXPECT_EQ(user.messages()[0].answer, Answer::No);
}

TEST(WindowLayer, RadioButtonsOfAGroupExcludeEachOtherAndCheckBoxesDoNot)
{
    ScriptedUser user;
    user.onDialog(900, [](Turn& t) {
        Dialog& d = *t.dialog();
        EXPECT_TRUE(d.isChecked(IDC_ONE));
        t.click(IDC_TWO);
        EXPECT_FALSE(d.isChecked(IDC_ONE));
        EXPECT_TRUE(d.isChecked(IDC_TWO));
        t.press(Key::Down);  // the arrow keys move the check within the group
        EXPECT_TRUE(d.isChecked(IDC_THREE));
        EXPECT_FALSE(d.isChecked(IDC_TWO));
        t.click(IDC_LEFT);
        t.click(IDC_RIGHT);
        EXPECT_TRUE(d.isChecked(IDC_LEFT));
        EXPECT_TRUE(d.isChecked(IDC_RIGHT));
        t.click(IDC_LEFT);
        EXPECT_FALSE(d.isChecked(IDC_LEFT));
        // With Three unchecked no button of the group is checked, so the click on One that follows
        // is a real change made by the user and gives the single "one" in the log.
        d.setChecked(IDC_THREE, false);  // the program may leave a group without a check
        EXPECT_FALSE(d.isChecked(IDC_ONE) || d.isChecked(IDC_TWO) || d.isChecked(IDC_THREE));
        t.click(IDC_ONE);
        t.click(IDCANCEL);
    });
    FormDialog dialog;
    dialog.doModal();
    // Only the user's click on One is a notification; the check set at opening is not.
    EXPECT_EQ(dialog.log, std::vector<std::string>{ "one" });
}

TEST(WindowLayer, ListsNotifyTheUsersActionsOnly)
{
    ScriptedUser user;
    user.onDialog(900, [](Turn& t) {
        Dialog& d = *t.dialog();
        EXPECT_EQ(d.listSelection(IDC_LIST), 1);
        // The list starts at 1 from onOpen. Selecting 2 logs "list 2", Up logs "list 1", and the
        // double click on item 0 first moves the selection and then reports itself, giving "list
        // 0" and "double 0". The drop-down goes from 0 to 2 a row at a time and so logs "drop 1"
        // before "drop 2".
        t.selectItem(IDC_LIST, 2);
        t.press(Key::Up);
        t.doubleClickItem(IDC_LIST, 0);
        t.selectItem(IDC_DROP, 2);
        t.click(IDCANCEL);
    });
    FormDialog dialog;
    dialog.doModal();
    EXPECT_EQ(dialog.log, (std::vector<std::string>{ "list 2", "list 1", "list 0", "double 0", "drop 1", "drop 2" }));
}

// Rows are as wide as their own texts, however long, and the list scrolls
// sideways to them; none is cut to the width of another.
TEST(WindowLayer, AListWithAHorizontalScrollBarShowsLongItemsWhole)
{
    constexpr int IDC_WIDE = 701;
    const ControlTemplate controls[] = {
        listBox(IDC_WIDE, 4, 4, 80, 40, cs::tabStop | cs::border | cs::vScroll | cs::hScroll),
        defPushButton("OK", IDOK, 4, 50, 40, 14),
    };
    const DialogTemplate wide{ 903, "Wide", 0, 0, 100, 70, ds::caption | ds::modalFrame, { "MS Sans Serif", 8 },
                               controls };
    const std::vector<std::string> items = {
        "Will", "Lease of the shop at 12 Main Street, ground floor and cellar, from June", "Power of attorney"
    };
    ScriptedUser user;
    // The items are added here because onOpen fills IDC_LIST, which this template does not have.
    // The second text is far wider than the 80 units of the box, and the short ones beside it must
    // not set the width it is drawn with.
    user.onDialog(903, [&](Turn& t) {
        for (const std::string& item : items)
            t.dialog()->addListItem(IDC_WIDE, item);
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            EXPECT_TRUE(t.itemDrawnWhole(IDC_WIDE, i)) << items[static_cast<std::size_t>(i)];
        t.press(Key::Enter);
    });
    FormDialog dialog(wide);
    EXPECT_EQ(dialog.doModal(), IDOK);
}

TEST(WindowLayer, ListOperationsByIndex)
{
    ScriptedUser user;
    user.onDialog(900, [](Turn& t) {
        Dialog& d = *t.dialog();
        // Both kinds of list have to keep the same rules, so one sequence runs on each. It starts
        // with resetList because onOpen has already put three items in. After the inserts the list
        // is a, b, c.
        for (const int list : { IDC_LIST, IDC_DROP }) {
            SCOPED_TRACE(list);
            d.resetList(list);
            EXPECT_EQ(d.listCount(list), 0);
            EXPECT_EQ(d.addListItem(list, "b"), 0);
            EXPECT_EQ(d.insertListItem(list, 0, "a"), 0);
            EXPECT_EQ(d.insertListItem(list, 2, "c"), 2);   // at the end is still an index
            EXPECT_EQ(d.insertListItem(list, 9, "z"), -1);  // past the end is not
            EXPECT_EQ(d.listItemText(list, 1, 131), "b");
            EXPECT_EQ(d.listItemText(list, 3, 131), "");
            EXPECT_TRUE(d.setListSelection(list, 2));
            EXPECT_EQ(d.listSelection(list), 2);
            // A refused selection leaves the old one standing: index 3 is one past the end of a,
            // b, c, and the selection stays at 2.
            EXPECT_FALSE(d.setListSelection(list, 3));
            EXPECT_EQ(d.listSelection(list), 2);
            // The result of a deletion is the number of items left, not the index: removing "a"
            // leaves 2. Index 2 is then past the end of b, c and gives -1. Selecting -1, by
            // contrast, succeeds and clears the selection.
            EXPECT_EQ(d.deleteListItem(list, 0), 2);
            EXPECT_EQ(d.deleteListItem(list, 2), -1);
            EXPECT_EQ(d.listItemText(list, 0, 131), "b");
            EXPECT_TRUE(d.setListSelection(list, -1));
            EXPECT_EQ(d.listSelection(list), -1);
        }
        EXPECT_EQ(d.listCount(IDC_NAME), -1);  // not a list
        t.click(IDCANCEL);
    });
    FormDialog dialog;
    dialog.doModal();
    // None of the calls above may notify, though they add, delete and select; notifications are
    // kept for what the user does.
    EXPECT_TRUE(dialog.log.empty());
}

TEST(WindowLayer, TextsAreSingleByteAndCutToTheirCapacity)
{
    ScriptedUser user;
    user.onDialog(900, [](Turn& t) {
        Dialog& d = *t.dialog();
        // The text has 12 characters. Read with a capacity of 4 it gives exactly the first four,
        // so the capacity leaves no place aside for a terminator, and the accented letter counts
        // as one.
        d.setItemText(IDC_NAME, "caf\xe9 au lait");
        EXPECT_EQ(d.itemText(IDC_NAME, 131), "caf\xe9 au lait");
        EXPECT_EQ(d.itemText(IDC_NAME, 4), "caf\xe9");  // capacity counts characters
        d.setItemText(IDC_NAME, "");
        // The ampersand has to come back as an ordinary character, although in captions of buttons
        // it commonly marks a shortcut letter.
        t.typeInto(IDC_NAME, "J. Smith & Co.");
        EXPECT_EQ(d.itemText(IDC_NAME, 131), "J. Smith & Co.");
        d.setItemText(IDC_ONE, "Option A");
        EXPECT_EQ(d.itemText(IDC_ONE, 131), "Option A");
        d.setCaption("Build Document");
        EXPECT_EQ(d.caption(131), "Build Document");
        EXPECT_EQ(t.caption(), "Build Document");
        t.click(IDCANCEL);
    });
    FormDialog dialog;
    dialog.doModal();
}

TEST(WindowLayer, EnableShowAndFocusByControlId)
{
    ScriptedUser user;
    user.onDialog(900, [](Turn& t) {
        Dialog& d = *t.dialog();
        d.enableItem(IDC_OTHER, false);
        // If the click got through, onOther would end the dialog with 3, and the IDCANCEL expected
        // at the end would fail.
        t.click(IDC_OTHER);  // a disabled button takes no click
        EXPECT_FALSE(d.isItemEnabled(IDC_OTHER));
        d.showItem(IDC_OTHER, false);
        EXPECT_FALSE(d.isItemVisible(IDC_OTHER));
        d.setFocusTo(IDC_LIST);
        EXPECT_EQ(d.focusedItem(), IDC_LIST);
        t.press(Key::Tab);  // the next row down: the second check box
        EXPECT_EQ(d.focusedItem(), IDC_RIGHT);
        t.click(IDCANCEL);
    });
    FormDialog dialog;
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
}

// Lets only digits and control codes through, and reports the others.
class DigitsOnly : public TextField {
public:
    // Holds what the dialog answered to each refusal, in the order of typing.
    std::vector<int> answers;

protected:
    bool acceptCharacter(unsigned char c) override
    {
        // Control codes must pass or editing keys would stop working: Backspace is 8. The
        // parameter is unsigned, so a byte above 127 does not turn negative and slip through the
        // first comparison.
        if (c < 32 || (c >= '0' && c <= '9'))
            return true;
        // The command is carried out before the call returns, so the dialog's handler has run and
        // its answer is known when the character is turned away.
        answers.push_back(dialog()->sendCommand(id(), Notify::CharRefused));
        return false;
    }
};

TEST(WindowLayer, ATextFieldSeesEveryTypedCharacterFirst)
{
    ScriptedUser user;
    DigitsOnly digits;
    user.onDialog(900, [&](Turn& t) {
        Dialog& d = *t.dialog();
        EXPECT_FALSE(digits.attach(d, IDC_LIST));  // not a text field
        ASSERT_TRUE(digits.attach(d, IDC_NAME));
        // Of "1a2$3" the letter and the dollar sign are refused, leaving "123", and Backspace
        // takes off the 3. The two refusals give two answers of -1, the value set in
        // refusedAnswer, and two entries in the log.
        t.typeInto(IDC_NAME, "1a2$3");
        t.press(Key::Backspace);
        EXPECT_EQ(d.itemText(IDC_NAME, 131), "12");
        t.click(IDCANCEL);
    });
    FormDialog dialog;
    dialog.refusedAnswer = -1;
    dialog.doModal();
    EXPECT_EQ(digits.answers, (std::vector<int>{ -1, -1 }));
    EXPECT_EQ(dialog.log, (std::vector<std::string>{ "refused", "refused" }));
}

TEST(WindowLayer, TheLeftButtonReleaseReachesTheDialogOffItsButtons)
{
    ScriptedUser user;
    user.onDialog(900, [](Turn& t) {
        t.click(IDC_LABEL);  // a static text lets the click through to the dialog
        t.click(IDC_LEFT);
        t.click(IDCANCEL);
    });
    FormDialog dialog;
    dialog.doModal();
    // Three clicks give one entry: the check box and the Cancel button keep the release for
    // themselves.
    EXPECT_EQ(dialog.log, std::vector<std::string>{ "release" });
}

// A modeless main window whose Other button opens a modal dialog.
class MainWindow : public Dialog {
public:
    // The log is held by reference and written to even from the destructor, so the vector must
    // outlive the window; the tests declare it before creating the window.
    explicit MainWindow(std::vector<std::string>& log) : Dialog(plainTemplate, nullptr, &messages), log_(log) {}
    ~MainWindow() override { log_.push_back("main window deleted"); }

    // Has to be set before Other is pressed, since calling an empty std::function throws. The test
    // that never presses Other leaves it empty.
    std::function<void()> command;

private:
    void onOther()
    {
        command();
        log_.push_back("command returned");
    }
    void onCancel() override
    {
        // Only No keeps the window; any other answer goes on to quit.
        if (messageBox(this, "Really quit ?", "Test", MessageIcon::Question, MessageButtons::YesNo) == Answer::No)
            return;
        // log_ is still used two lines below, so the object must outlive this call. The expected
        // logs show that it does: "quit requested" comes before "main window destroyed", which
        // onWindowDestroyed writes just before it deletes the object.
        destroyWindow();
        postQuitRequest(0);
        log_.push_back("quit requested");
    }
    void onWindowDestroyed() override
    {
        log_.push_back("main window destroyed");
        // The window owns itself from here back to its creation: it has to be made with new, the
        // tests must not delete it, and nothing may touch a member after this statement.
        delete this;
    }

    std::vector<std::string>& log_;
    static const MessageMap<MainWindow> messages;
};

const MessageMap<MainWindow> MainWindow::messages = {
    { IDC_OTHER, Notify::Clicked, &MainWindow::onOther },
};

TEST(WindowLayer, AModalDialogBlocksTheWindowsBehindIt)
{
    ScriptedUser user;
    std::vector<std::string> log;
    auto* main = new MainWindow(log);
    ASSERT_TRUE(main->create());
    setMainWindow(main);
    int nested = 0;
    // The temporary dialog lives until the end of the full expression, so it is there for the
    // whole of doModal.
    main->command = [&] { nested = FormDialog().doModal(); };
    user.onDialog(901, [](Turn& t) { t.click(IDC_OTHER); });
    user.onDialog(900, [main](Turn& t) {
        // If this click were taken, command would run a second time and open another form inside
        // this one, and the log would no longer match.
        testing::clickControl(*main, IDC_OTHER);  // the main window takes no input now
        t.click(IDOK);
    });
    user.onDialog(901, [](Turn& t) { t.press(Key::Escape); });
    user.onMessage("Really quit ?", Answer::Yes);
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_EQ(nested, IDOK);
    EXPECT_EQ(log, (std::vector<std::string>{ "command returned", "quit requested", "main window destroyed",
                                              "main window deleted" }));
}

// Without a window manager nobody gives the keyboard focus back when a modal
// window goes: the window that had it takes it back itself.
TEST(WindowLayer, AfterAModalWindowGoesTheWindowBeneathHasTheKeysAgain)
{
    ScriptedUser user;
    // The three steps are taken one inside another: the inner dialog and the box both open while
    // this step is running. The name field has the focus at the start, so "ab" and "c" reach it
    // only if the keys come back after each window goes, and "abc" proves both returns.
    user.onDialog(900, [](Turn& t) {
            FormDialog inner(plainTemplate, t.dialog());
            inner.doModal();
            t.typeText("ab");
            messageBox(t.dialog(), "inside", test::productCaption, MessageIcon::None, MessageButtons::Ok);
            t.typeText("c");
            EXPECT_EQ(t.dialog()->itemText(IDC_NAME, 131), "abc");
            t.press(Key::Enter);
        })
        .onDialog(901, [](Turn& t) { t.press(Key::Escape); })
        .onMessage("inside", [](Turn& t) { t.press(Key::Enter); });
    FormDialog dialog;
    EXPECT_EQ(dialog.doModal(), IDOK);
}

// A click on the main window that runs a modal dialog to its end is over
// before the main window's next step: the harness does not take that step
// inside the click, where each command would run a level deeper than the
// last and keep everything of the one before.
TEST(ScriptedUserHarness, AWindowsNextStepComesAfterItsLastHasReturned)
{
    ScriptedUser user;
    std::vector<std::string> log;
    auto* main = new MainWindow(log);
    ASSERT_TRUE(main->create());
    setMainWindow(main);
    main->command = [] { FormDialog().doModal(); };
    bool firstStepOver = false;
    bool secondStepAfterFirst = false;
    user.onDialog(901, [&](Turn& t) {
        t.click(IDC_OTHER);
        // Reached once the click has returned, which is after command has run the form to its end.
        // Were the second 901 step taken inside the click, it would still find this false.
        firstStepOver = true;
    });
    user.onDialog(900, [](Turn& t) { t.click(IDOK); });
    user.onDialog(901, [&](Turn& t) {
        secondStepAfterFirst = firstStepOver;
        t.press(Key::Escape);
    });
    user.onMessage("Really quit ?", Answer::Yes);
    EXPECT_EQ(runMessageLoop(), 0);
    EXPECT_TRUE(secondStepAfterFirst);
}

TEST(WindowLayer, QuittingUnwindsEveryModalDialogAndTouchesNoDestroyedWindow)
{
    ScriptedUser user;
    std::vector<std::string> log;
    auto* main = new MainWindow(log);
    ASSERT_TRUE(main->create());
    setMainWindow(main);
    main->command = [&] {
        FormDialog outer;
        // The text is built after doModal returns, so whatever happens inside the dialog is logged
        // ahead of this entry. Once quitting has been asked for, the next dialog gives -1 and the
        // box None without being shown, which is why the script has no steps for them.
        log.push_back("outer gave " + std::to_string(outer.doModal()));
        log.push_back("another gave " + std::to_string(FormDialog().doModal()));
        const Answer a = messageBox(nullptr, "late", "Test", MessageIcon::None, MessageButtons::Ok);
        log.push_back(a == Answer::None ? "no message box" : "message box");
    };
    user.onDialog(901, [](Turn& t) { t.click(IDC_OTHER); });
    user.onDialog(900, [&log](Turn&) {
        // A dialog opened from this one asks the main window to close.
        FormDialog inner;
        sendCloseRequest();
        log.push_back("inner gave " + std::to_string(inner.doModal()));
    });
    user.onMessage("Really quit ?", Answer::Yes);
    EXPECT_EQ(runMessageLoop(), 0);
    // The order is the unwinding itself: the innermost dialog returns first, then the outer one,
    // then the rest of command runs, and the main window is destroyed after its own handler has
    // returned. Earlier destruction would leave onOther writing through a deleted object.
    EXPECT_EQ(log, (std::vector<std::string>{ "quit requested", "inner gave -1", "outer gave -1", "another gave -1",
                                              "no message box", "command returned", "main window destroyed",
                                              "main window deleted" }));
    // The test never clears the main window itself, so the destruction must have done it.
    EXPECT_EQ(mainWindow(), nullptr);
}

TEST(WindowLayer, ACloseRequestAnsweredNoChangesNothing)
{
    ScriptedUser user;
    std::vector<std::string> log;
    auto* main = new MainWindow(log);
    ASSERT_TRUE(main->create());
    setMainWindow(main);
    // Closing asks the question and No returns from onCancel before anything is destroyed. The
    // second step for 901 shows that the same window still takes input, and its Escape leads to
    // the question again, this time with Yes.
    user.onDialog(901, [](Turn& t) { t.closeWindow(); });
    user.onMessage("Really quit ?", Answer::No);
    user.onDialog(901, [](Turn& t) {
        EXPECT_TRUE(t.dialog()->hasWindow());
        t.press(Key::Escape);
    });
    user.onMessage("Really quit ?", Answer::Yes);
    EXPECT_EQ(runMessageLoop(), 0);
}

TEST(WindowLayer, ADialogWithoutItsTemplateCannotBeShown)
{
    ScriptedUser user;
    Dialog modal(12345, nullptr);
    // No template has this id. Constructing the dialog is allowed and the failure appears on
    // opening: -1 from doModal, false from create. The user must have seen no window.
    EXPECT_EQ(modal.doModal(), -1);
    Dialog modeless(12345, nullptr);
    EXPECT_FALSE(modeless.create());
    EXPECT_TRUE(user.seen().empty());
}

TEST(WindowLayer, CentringKeepsSixteenBitArithmetic)
{
    struct Row {
        const char* name;
        Rect screen, window;
        Point expected;
    };
    // Each coordinate is half the difference of the sizes, rounded towards zero: a window 381 wide
    // on 800 gives 419 / 2 = 209, and one of 805 gives -5 / 2 = -2, not -3. In the last row 40000
    // as a signed 16-bit number is -25536, and half of that is -12768.
    const Row rows[] = {
        { "fits", { 0, 0, 800, 600 }, { 10, 10, 391, 225 }, { 209, 192 } },
        { "odd room truncates", { 0, 0, 800, 600 }, { 0, 0, 585, 385 }, { 107, 107 } },
        { "wider than the screen", { 0, 0, 800, 600 }, { 0, 0, 805, 700 }, { -2, -50 } },
        { "the screen's own origin is not added", { 100, 50, 900, 650 }, { 0, 0, 400, 300 }, { 200, 150 } },
        { "sizes wrap at 16 bits", { 0, 0, 40000, 600 }, { 0, 0, 0, 0 }, { -12768, 300 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(centredPosition(row.screen, row.window), row.expected);
    }
}

TEST(WindowLayer, ADialogLargerThanTheScreenIsCentredWithNegativeEdges)
{
    ScriptedUser user;
    EXPECT_EQ(screenRect(), (Rect{ 0, 0, 800, 600 }));  // the fixed offscreen screen
    user.onDialog(902, [](Turn& t) {
        Dialog& d = *t.dialog();
        const Rect before = d.windowRect();
        ASSERT_GT(before.width(), 800);
        ASSERT_GT(before.height(), 600);
        // The call returns the new position and also moves the window, so the rectangle is read
        // beforehand for its size and again afterwards to show that the size did not change.
        const Point at = centreOnScreen(d);
        EXPECT_EQ(at, (Point{ (800 - before.width()) / 2, (600 - before.height()) / 2 }));
        EXPECT_LT(at.x, 0);
        EXPECT_LT(at.y, 0);
        EXPECT_EQ(d.windowRect(), (Rect{ at.x, at.y, at.x + before.width(), at.y + before.height() }));
        t.closeWindow();
    });
    FormDialog dialog(hugeTemplate);
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
}

TEST(WindowLayer, KeepingAPartOnTheScreenMovesTheWindowAsLittleAsItTakes)
{
    struct Row {
        const char* name;
        Point at;
        Rect part;  // from the window's top left corner
        Point expected;
    };
    const Rect screen{ 0, 0, 800, 600 };
    // The part is shifted by the window's position before it is compared with the screen. In the
    // second row its bottom is at -100 + 930 = 830, 230 too low, so y becomes -330 while x stays.
    // In the last row the part cannot fit, and its left and top edges are put at 0, giving -20 and
    // -10.
    const Row rows[] = {
        { "already on the screen", { 100, 50 }, { 10, 300, 400, 330 }, { 100, 50 } },
        { "below the bottom edge: up", { -20, -100 }, { 30, 900, 500, 930 }, { -20, -330 } },
        { "past the right edge: left", { 500, 0 }, { 0, 0, 400, 20 }, { 400, 0 } },
        { "left of the screen: right", { -50, 0 }, { 10, 0, 100, 20 }, { -10, 0 } },
        { "larger than the screen: its top left corner on it", { 0, 0 }, { 20, 10, 1000, 700 }, { -20, -10 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(keepPartOnScreen(row.at, row.part, screen), row.expected);
    }
}

// Buttons at the bottom of a dialog taller than the screen: the centring
// would put them below its edge; the dialog goes up until they are on it.
const ControlTemplate tallControls[] = {
    editText(IDC_NAME, 4, 4, 100, 12, cs::tabStop | cs::border),
    defPushButton("OK", IDOK, 4, 560, 40, 14),
    pushButton("Cancel", IDCANCEL, 50, 560, 40, 14),
};
// The buttons end at 560 + 14 = 574 of 580 units, so a narrow strip lies beneath them. The test
// allows that strip, up to 20 pixels, to stay below the screen.
const DialogTemplate tallTemplate{ 903, "Tall", 0, 0, 200, 580, ds::caption | ds::sysMenu | ds::modalFrame,
                                   { "MS Sans Serif", 8 }, tallControls };

TEST(WindowLayer, ADialogTallerThanTheScreenKeepsItsButtonsOnIt)
{
    ScriptedUser user;
    user.onDialog(903, [](Turn& t) {
        Dialog& d = *t.dialog();
        const Rect before = d.windowRect();
        ASSERT_GT(before.height(), 600);
        // Computed by hand from the rectangle before the move, as the place plain centring would
        // give. The horizontal position must equal it; the vertical one must be higher up.
        const Point centred = centredPosition(screenRect(), before);
        const Point at = centreOnScreen(d);
        EXPECT_EQ(at.x, centred.x);
        EXPECT_LT(at.y, centred.y);
        const Rect window = d.windowRect();
        // Only the margin below the buttons lies past the screen's bottom edge.
        EXPECT_GT(window.bottom, 600);
        EXPECT_LT(window.bottom, 600 + 20);
        t.click(IDOK);
    });
    FormDialog dialog(tallTemplate);
    EXPECT_EQ(dialog.doModal(), IDOK);
}

// Minimised, a modal dialog would take the program's only way on with it.
TEST(WindowLayer, AModalDialogComesBackWhenMinimised)
{
    ScriptedUser user;
    user.onDialog(900, [](Turn& t) {
        t.minimise();
        t.press(Key::Tab);  // a key needs a window that has the focus
        EXPECT_FALSE(t.dialog()->isMinimised());
        t.press(Key::Escape);
    });
    FormDialog dialog;
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
}

TEST(WindowLayer, TimersReachTheDialog)
{
    class Ticking : public FormDialog {
        // Replaces FormDialog's onOpen, so the lists of this dialog stay empty and only the timer
        // is started.
        void onOpen() override { startTimer(7, std::chrono::milliseconds(10)); }
        void onTimer(int id) override
        {
            // Stopping at the third tick keeps the count at exactly 3, and adding the id to 100
            // shows in the result, 107, that onTimer was given the id the timer was started with.
            if (++ticks == 3) {
                stopTimer(id);
                endDialog(100 + id);
            }
        }

    public:
        int ticks = 0;
    };
    ScriptedUser user;
    user.onDialog(900, [](Turn& t) { t.wait(); });
    Ticking dialog;
    EXPECT_EQ(dialog.doModal(), 107);
    EXPECT_EQ(dialog.ticks, 3);
}

TEST(ScriptedUserHarness, AnUnexpectedWindowFailsTheTestAndEndsTheDialog)
{
    int result = 0;
    // The macro passes when the block gives exactly one non-fatal failure containing the text. The
    // ScriptedUser is created inside the block so that what it reports on its destruction is
    // caught as well.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            FormDialog dialog;
            result = dialog.doModal();
        },
        "unexpected dialog 900 \"Form\"");
    EXPECT_EQ(result, -1);
}

TEST(ScriptedUserHarness, TheWrongWindowFailsTheTestAndEndsEverything)
{
    int result = 0;
    // Steps are taken strictly in order: a later step would fit dialog 900, but the message box is
    // due first. As just one failure is allowed, the steps left over must not be reported a second
    // time when the user is destroyed.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            user.onMessage("expected text", Answer::Ok);
            user.onDialog(900, [](Turn& t) { t.click(IDOK); });
            FormDialog dialog;
            result = dialog.doModal();
        },
        "expected message box \"expected text\", got dialog 900");
    EXPECT_EQ(result, -1);
}

TEST(ScriptedUserHarness, TheWatchdogEndsAWaitThatWouldHang)
{
    int result = 0;
    // FormDialog starts no timer and the script only waits, so nothing could ever end this dialog.
    // The short limit keeps the test quick, and the failure text names the window that was
    // waiting.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            user.setWatchdog(std::chrono::milliseconds(200));
            user.onDialog(900, [](Turn& t) { t.wait(); });
            FormDialog dialog;
            result = dialog.doModal();
        },
        "nothing happened for 200 ms; waiting: dialog 900");
    EXPECT_EQ(result, -1);
}

TEST(ScriptedUserHarness, StepsNeverTakenFailTheTest)
{
    // No window is opened at all, so the failure can come only from the user's destruction at the
    // end of the block.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUser user;
            user.onMessage("never shown", Answer::Ok);
        },
        "never taken:\n  message box \"never shown\"");
}

}  // namespace
}  // namespace tavrel::ui
