// The program's dialog colours, as every window and control gets them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/testing/ScriptedUser.h"

namespace tavrel::ui {
namespace {

using testing::ScriptedUser;
using testing::Turn;

const ControlTemplate buttonControls[] = {
    leftText("Name:", 601, 4, 4, 40, 8),
    autoCheckBox("Box", 301, 4, 16, 60, 10, cs::tabStop),
    defPushButton("OK", IDOK, 4, 30, 40, 14),
    pushButton("Cancel", IDCANCEL, 50, 30, 40, 14),
};
const DialogTemplate buttonTemplate{ 910, "Colours", 0, 0, 100, 50, ds::caption | ds::sysMenu | ds::modalFrame,
                                     { "MS Sans Serif", 8 }, buttonControls };

// The waiting dialog's window and everything in it.
std::vector<const QWidget*> windowAndControls()
{
    std::vector<const QWidget*> widgets;
    for (const QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible() || top->windowTitle() != "Colours")
            continue;
        widgets.push_back(top);
        for (const QWidget* child : top->findChildren<QWidget*>())
            widgets.push_back(child);
    }
    return widgets;
}

// The style keeps what it has drawn by the palette it drew with: with a copy
// of the palette of its own for every window and control, each new dialog
// would add pieces that no later one can use again, and the program would
// grow with every dialog it shows.
TEST(DialogColours, EveryWindowAndControlSharesTheProgramsOnePalette)
{
    testing::startWindowSystem();
    setDialogColours({ 192, 192, 192 }, { 0, 0, 0 });
    for (int shown = 0; shown < 2; ++shown) {
        SCOPED_TRACE(shown);
        ScriptedUser user;
        user.onDialog(buttonTemplate.id, [](Turn& t) {
            const std::vector<const QWidget*> widgets = windowAndControls();
            ASSERT_GT(widgets.size(), 4u);
            const QPalette& program = QApplication::palette();
            EXPECT_EQ(program.color(QPalette::Window), QColor(192, 192, 192));
            EXPECT_EQ(program.color(QPalette::Button), QColor(192, 192, 192));
            EXPECT_EQ(program.color(QPalette::ButtonText), QColor(0, 0, 0));
            EXPECT_EQ(program.color(QPalette::Base), QColor(255, 255, 255));
            for (const QWidget* w : widgets) {
                SCOPED_TRACE(w->metaObject()->className());
                EXPECT_EQ(w->palette().cacheKey(), program.cacheKey());
                EXPECT_EQ(w->palette().color(QPalette::Button), QColor(192, 192, 192));
            }
            t.click(IDOK);
        });
        Dialog dialog(buttonTemplate, nullptr);
        EXPECT_EQ(dialog.doModal(), IDOK);
    }
}

// The darkest grey level of a button's label, as drawn.
struct LabelShades {
    int darkest = 255;
};

LabelShades shadesOf(const char* text)
{
    LabelShades shades;
    for (const QWidget* w : windowAndControls()) {
        const auto* button = qobject_cast<const QPushButton*>(w);
        if (!button || button->text() != QLatin1String(text))
            continue;
        const QImage image = const_cast<QPushButton*>(button)->grab().toImage();
        // Inside the button's edges, where only the label is drawn.
        for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
            for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x)
                shades.darkest = std::min(shades.darkest, qGray(image.pixel(x, y)));
        }
    }
    return shades;
}

// A disabled button's label is grey, plainly lighter than an enabled one's
// black, and still to be read on the grey of the dialog.
TEST(DialogColours, ADisabledButtonLooksDisabled)
{
    testing::startWindowSystem();
    setDialogColours({ 192, 192, 192 }, { 0, 0, 0 });
    ScriptedUser user;
    user.onDialog(buttonTemplate.id, [](Turn& t) {
        t.dialog()->enableItem(IDCANCEL, false);
        const int enabled = shadesOf("OK").darkest;
        const int disabled = shadesOf("Cancel").darkest;
        EXPECT_LT(enabled, 40);
        EXPECT_GT(disabled, enabled + 60);
        EXPECT_LT(disabled, 170);
        t.click(IDOK);
    });
    Dialog dialog(buttonTemplate, nullptr);
    EXPECT_EQ(dialog.doModal(), IDOK);
}

}  // namespace
}  // namespace tavrel::ui
