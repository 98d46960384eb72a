// What a screen reader hears in a question: Qt's accessibility as the
// accessibility bus reads it, without the bus (tests/desktop reads the bus).
#include "QuestionTest.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "questions/QuestionDialogs.h"
#include "resources/Messages.h"

namespace tavrel::test {
namespace {

using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;

std::string nameOf(QAccessibleInterface* a) { return a ? a->text(QAccessible::Name).toStdString() : std::string(); }

// The focused control's own name, the names of what labels it and the name
// of the group it is in: where a screen reader finds what it is asked.
std::vector<std::string> heardAtTheFocus()
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(QApplication::focusWidget());
    if (!a)
        return {};
    std::vector<std::string> heard{ nameOf(a) };
    for (const auto& [label, relation] : a->relations(QAccessible::Label))
        heard.push_back(nameOf(label));
    QAccessibleInterface* parent = a->parent();
    if (parent && parent->role() == QAccessible::Grouping &&
        std::find(heard.begin(), heard.end(), nameOf(parent)) == heard.end())
        heard.push_back(nameOf(parent));
    return heard;
}

// Every shown control of the window that takes the focus, in its accessible
// tree.
void collectFocusable(QAccessibleInterface* a, std::vector<QAccessibleInterface*>& found)
{
    for (int i = 0; i < a->childCount(); ++i) {
        QAccessibleInterface* child = a->child(i);
        if (!child || child->state().invisible)
            continue;
        if (child->state().focusable)
            found.push_back(child);
        collectFocusable(child, found);
    }
}

// The names of everything in the window's accessible tree, shown or not.
void collectNames(QAccessibleInterface* a, std::vector<std::string>& names)
{
    for (int i = 0; i < a->childCount(); ++i) {
        if (QAccessibleInterface* child = a->child(i)) {
            names.push_back(nameOf(child));
            collectNames(child, names);
        }
    }
}

QAccessibleInterface* waitingWindow() { return QAccessible::queryAccessibleInterface(QApplication::activeModalWidget()); }

struct KindCase {
    const char* name;
    QuestionKind kind;
    int templateId;
};

const KindCase kinds[] = {
    { "text", QK_TEXT, res::IDD_TEXT_QUESTION },   { "yes/no", QK_YESNO, res::IDD_YES_NO },
    { "two options", QK_CHOICE2, choiceTemplate(2) }, { "five options", QK_CHOICE5, choiceTemplate(5) },
    { "yes/no boxes", QK_CHECK_YESNO, res::IDD_YES_CHECK }, { "three boxes", QK_CHECKS3, checksTemplate(3) },
    { "date", QK_DATE, res::IDD_DATE_QUESTION },
};

class QuestionAccess : public QuestionTest {};

TEST_F(QuestionAccess, TheQuestionIsHeardWhereTheFocusIsAndEveryControlHasAName)
{
    // An "&" in the question is read as it is, as it is shown.
    const std::string prompt = "Who signs for Smith & Sons?";
    for (const KindCase& c : kinds) {
        SCOPED_TRACE(c.name);
        ask("#a,#b,#c,#d,#e", prompt, { "One", "Two", "Three", "Four", "Five" });
        interview.state.helpText = "The person\nwho signs.";
        ScriptedUser user;
        user.onDialog(c.templateId, [&](Turn& t) {
            const std::vector<std::string> heard = heardAtTheFocus();
            EXPECT_NE(std::find(heard.begin(), heard.end(), prompt), heard.end()) << heard.front();
            QAccessibleInterface* window = waitingWindow();
            ASSERT_TRUE(window);
            EXPECT_EQ(window->text(QAccessible::Description).toStdString(), "The person\nwho signs.");
            std::vector<QAccessibleInterface*> focusable;
            collectFocusable(window, focusable);
            EXPECT_GE(focusable.size(), 4u);
            for (QAccessibleInterface* control : focusable)
                EXPECT_FALSE(nameOf(control).empty()) << "role " << control->role();
            // The Example button, never shown, is not in the tree at all.
            std::vector<std::string> names;
            collectNames(window, names);
            EXPECT_EQ(std::count(names.begin(), names.end(), "Example"), 0);
            EXPECT_EQ(std::count(names.begin(), names.end(), "Continue"), 1);
            EXPECT_EQ(t.dialog()->itemText(res::IDC_STATIC, 131), prompt);
            t.press(Key::Escape);
        });
        makeQuestionDialog(c.kind, interview, session)->doModal();
    }
}

TEST_F(QuestionAccess, TheDateListsAreLabelledAndItsTextIsReadNotEdited)
{
    ask("@Start", "Start of the lease");
    ScriptedUser user;
    user.onDialog(res::IDD_DATE_QUESTION, [](Turn& t) {
        EXPECT_EQ(heardAtTheFocus(), (std::vector<std::string>{ nameOf(QAccessible::queryAccessibleInterface(
                                                                     QApplication::focusWidget())),
                                                                 "Month", "Start of the lease" }));
        std::vector<QAccessibleInterface*> controls;
        collectFocusable(waitingWindow(), controls);
        std::vector<std::string> labels;
        for (QAccessibleInterface* control : controls) {
            for (const auto& [label, relation] : control->relations(QAccessible::Label)) {
                if (label->role() == QAccessible::StaticText)
                    labels.push_back(nameOf(label));
            }
        }
        EXPECT_EQ(labels, (std::vector<std::string>{ "Month", "Day", "Year" }));
        for (QWidget* w : QApplication::activeModalWidget()->findChildren<QWidget*>()) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
            if (a->role() == QAccessible::StaticText && nameOf(a) == "Date") {
                EXPECT_TRUE(a->state().readOnly);
                EXPECT_FALSE(a->state().editable);
                EXPECT_EQ(a->text(QAccessible::Description).toStdString(), t.dialog()->itemText(res::IDC_ANSWER, 131));
            }
        }
        t.press(Key::Tab);  // no stop in the date text
        EXPECT_EQ(t.dialog()->focusedItem(), res::IDC_DAY);
        t.press(Key::Escape);
    });
    makeQuestionDialog(QK_DATE, interview, session)->doModal();
}

// The help pop-up is named Help and its text is its description; a message
// box is an alert, which a screen reader reads out by itself.
TEST_F(QuestionAccess, TheHelpPopupAndTheMessageBoxesSayWhatTheyAre)
{
    ask("!Rent", "Monthly rent");
    interview.state.helpText = "In dollars.";
    ScriptedUser user;
    user.onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) { t.press(Key::F1); })
        .onDialog(res::IDD_HELP_POPUP, [](Turn& t) {
            QAccessibleInterface* popup = waitingWindow();
            EXPECT_EQ(nameOf(popup), "Help");
            EXPECT_EQ(popup->text(QAccessible::Description).toStdString(), "In dollars.");
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) {
            t.typeText("1.2.3");
            t.press(Key::Enter);
        })
        .onMessage(std::string(res::invalidAmountMessage), [](Turn& t) {
            QAccessibleInterface* box = waitingWindow();
            ASSERT_TRUE(box);
            EXPECT_EQ(box->role(), QAccessible::AlertMessage);
            EXPECT_EQ(box->text(QAccessible::Description).toStdString(), res::invalidAmountMessage);
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) { t.press(Key::Escape); });
    makeQuestionDialog(QK_TEXT, interview, session)->doModal();
}

}  // namespace
}  // namespace tavrel::test
