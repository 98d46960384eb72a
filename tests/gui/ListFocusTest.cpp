// A list that has the keyboard focus shows it, also while nothing in it is
// selected: the focus coming in selects nothing, so without a mark a person
// could not tell where the keys go.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>

#include "platform/ui/Dialog.h"
#include "platform/ui/testing/ScriptedUser.h"

namespace tavrel::ui {
namespace {

using testing::Key;
using testing::ScriptedUser;
using testing::Turn;

constexpr int IDC_LIST = 401;

const ControlTemplate listControls[] = {
    // OK above the list, so that Tab comes to the list from it.
    defPushButton("OK", IDOK, 4, 4, 40, 14),
    listBox(IDC_LIST, 4, 22, 100, 60, cs::tabStop | cs::border | cs::vScroll),
};
const DialogTemplate listTemplate{ 920, "Focus", 0, 0, 110, 100, ds::caption | ds::modalFrame,
                                   { "MS Sans Serif", 8 }, listControls };

QImage listImage()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && top->windowTitle() == "Focus")
            return top->findChild<QListWidget*>()->grab().toImage();
    }
    return {};
}

TEST(ListFocus, AFocusedListWithNothingSelectedMarksItsFirstItem)
{
    ScriptedUser user;
    user.onDialog(920, [](Turn& t) {
        for (const char* item : { "alpha", "beta" })
            t.dialog()->addListItem(IDC_LIST, item);
        const QImage before = listImage();
        t.press(Key::Tab);
        ASSERT_EQ(t.dialog()->focusedItem(), IDC_LIST);
        ASSERT_EQ(t.dialog()->listSelection(IDC_LIST), -1);
        EXPECT_NE(listImage(), before);
        t.press(Key::Escape);
    });
    Dialog dialog(listTemplate, nullptr);
    EXPECT_EQ(dialog.doModal(), IDCANCEL);
}

}  // namespace
}  // namespace tavrel::ui
