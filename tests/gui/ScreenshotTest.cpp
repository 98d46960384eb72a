// Pictures of the start-up dialogs under the fixed offscreen screen, compared
// with the ones in docs/screenshots.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestProfile.h"
#include "app/AboutDialog.h"
#include "app/TavrelApp.h"
#include "platform/ui/testing/ScriptedUser.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"
#include "tests/support/Screenshot.h"

namespace tavrel {
namespace {

using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;

// A dialog's picture is its whole window, no more and no less.
void shoot(Turn& t, const std::string& name)
{
    // The qualified name matters: a plain shoot here would find this function again and call
    // itself without end.
    test::shoot(t, name);
    if (const ui::Dialog* dialog = t.dialog()) {
        const ui::testing::Pixels picture = ui::testing::windowPixels(*dialog);
        // The picture's size must equal the window rectangle.
        EXPECT_EQ(picture.width, dialog->windowRect().width());
        EXPECT_EQ(picture.height, dialog->windowRect().height());
    }
}

TEST(Screenshots, DisclaimerMainMenuAndAbout)
{
    TestProfile profile;
    // Both keys have a value, so start-up has no missing setting to report and the disclaimer is
    // the first window.
    profile.write("[NTAVRELDIR]\nPATH=/opt/tavrel/help\nIDXFILE=/opt/tavrel/catalogue.cat\n");
    {
        // The block ends this script before the next one begins; a script that goes out of scope
        // reports the steps it never took.
        ScriptedUser user;
        user.onDialog(res::IDD_DISCLAIMER, [](Turn& t) {
                shoot(t, "disclaimer");
                t.press(Key::Enter);
            })
            .onDialog(res::IDD_MAIN_MENU, [](Turn& t) {
                shoot(t, "main-menu");
                t.press(Key::Enter);
            })
            .onMessage("Really quit Tavrel ?", [](Turn& t) {
                shoot(t, "quit-confirmation");
                t.answer(ui::Answer::Yes);
            });
        TavrelApp app;
        EXPECT_EQ(app.run(), 0);
    }
    ScriptedUser user;
    // The About box is opened by itself here, with no application running, so it needs a script of
    // its own.
    user.onDialog(res::IDD_ABOUT, [](Turn& t) {
        shoot(t, "about");
        t.press(Key::Enter);
    });
    AboutDialog about;
    EXPECT_EQ(about.doModal(), res::IDOK);
}

}  // namespace
}  // namespace tavrel
