// Tab goes through every dialog of the program as its controls stand on the
// screen, top to bottom and left to right within a row, whatever the order
// of the template's rows: a person who cannot use a mouse reads a dialog as
// it is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/ResourceIds.h"
#include "resources/Templates.h"
#include "tests/support/DialogTestSupport.h"

namespace tavrel::test {
namespace {

using ui::ControlKind;
using ui::ControlTemplate;
using ui::DialogTemplate;

bool flag(const ControlTemplate& c, std::uint32_t f) { return (c.style & f) != 0; }

// The tab stops of a template as a person sees them, from its rows alone:
// visible and enabled, a group of radio buttons once (its first button while
// none is checked), a read-only field never; in the order of the screen.
std::vector<int> tabStopsByScreen(const DialogTemplate& t)
{
    std::vector<const ControlTemplate*> stops;
    const ControlTemplate* previous = nullptr;
    for (const ControlTemplate& c : t.controls) {
        const bool groupStart = c.kind == ControlKind::AutoRadioButton &&
                                (!previous || previous->kind != ControlKind::AutoRadioButton || flag(c, ui::cs::group));
        previous = &c;
        if (flag(c, ui::cs::hidden) || flag(c, ui::cs::disabled))
            continue;
        const bool stop = c.kind == ControlKind::AutoRadioButton
                              ? groupStart
                              : flag(c, ui::cs::tabStop) && !(c.kind == ControlKind::Edit && flag(c, ui::cs::readOnly));
        if (stop)
            stops.push_back(&c);
    }
    std::stable_sort(stops.begin(), stops.end(), [](const ControlTemplate* a, const ControlTemplate* b) {
        return std::pair(a->y, a->x) < std::pair(b->y, b->x);
    });
    std::vector<int> ids;
    for (const ControlTemplate* c : stops)
        ids.push_back(c->id);
    return ids;
}

// Tab from the first tab stop until the focus comes round to it again.
std::vector<int> walkTabs(Turn& t, Key key)
{
    std::vector<int> walked{ t.dialog()->focusedItem() };
    for (int i = 0; i < 40; ++i) {
        t.press(key);
        if (t.dialog()->focusedItem() == walked.front())
            break;
        walked.push_back(t.dialog()->focusedItem());
    }
    return walked;
}

TEST(TabOrder, EveryTemplateIsWalkedInTheOrderOfItsRectangles)
{
    ui::useResources(res::programResources());
    for (const DialogTemplate* t : res::programResources().templates) {
        SCOPED_TRACE("template " + std::to_string(t->id));
        const std::vector<int> expected = tabStopsByScreen(*t);
        ASSERT_FALSE(expected.empty());
        ScriptedUser user;
        user.onDialog(t->id, [&](Turn& turn) {
            // A bare dialog: the focus starts on the first tab stop.
            EXPECT_EQ(walkTabs(turn, Key::Tab), expected);
            std::vector<int> backwards = walkTabs(turn, Key::BackTab);
            std::rotate(backwards.begin(), backwards.begin() + 1, backwards.end());
            std::reverse(backwards.begin(), backwards.end());
            EXPECT_EQ(backwards, expected);
            turn.press(Key::Escape);
        });
        ui::Dialog dialog(t->id, nullptr);
        dialog.doModal();
    }
}

// The same walk written out for the dialogs whose rows were furthest from
// the screen's order.
TEST(TabOrder, TheQuestionsGoFromTheAnswerToTheButtonsAndBack)
{
    ui::useResources(res::programResources());
    struct Row {
        const char* name;
        int templateId;
        std::vector<int> order;
    };
    const Row rows[] = {
        { "text", res::IDD_TEXT_QUESTION,
          { res::IDC_ANSWER, res::IDOK, res::IDCANCEL, res::IDC_HELP, res::IDC_QUESTION_EXAMPLE, res::IDC_QUESTION_BACK } },
        { "date", res::IDD_DATE_QUESTION,
          { res::IDC_MONTH, res::IDC_DAY, res::IDC_YEAR, res::IDOK, res::IDCANCEL, res::IDC_HELP,
            res::IDC_QUESTION_EXAMPLE, res::IDC_QUESTION_BACK } },
        { "yes/no", res::IDD_YES_NO,
          { res::IDC_YES, res::IDOK, res::IDCANCEL, res::IDC_YES_NO_HELP, res::IDC_QUESTION_EXAMPLE,
            res::IDC_QUESTION_BACK } },
        { "two boxes", res::IDD_CHECKS2,
          { res::IDC_BOX1, res::IDC_BOX1 + 1, res::IDOK, res::IDCANCEL, res::IDC_HELP, res::IDC_QUESTION_EXAMPLE,
            res::IDC_QUESTION_BACK } },
        { "category selection", res::IDD_CATEGORY_SELECTION,
          { res::IDC_CATEGORY_TREE, res::IDC_CATEGORY_DESCRIPTION, res::IDOK, res::IDCANCEL,
            res::IDC_CATEGORY_EXAMPLE } },
        { "save", res::IDD_SAVE_DOCUMENT,
          { res::IDC_NEW_DESCRIPTION, res::IDC_SAVED_DESCRIPTIONS, res::IDOK, res::IDCANCEL } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedUser user;
        user.onDialog(row.templateId, [&](Turn& t) {
            EXPECT_EQ(walkTabs(t, Key::Tab), row.order);
            t.press(Key::Escape);
        });
        ui::Dialog dialog(row.templateId, nullptr);
        dialog.doModal();
    }
}

}  // namespace
}  // namespace tavrel::test
