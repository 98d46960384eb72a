// Start-up, the main window and the way out, as a user meets them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ProgramTest.h"
#include "app/AboutDialog.h"
#include "app/DisclaimerDialog.h"
#include "app/TavrelApp.h"
#include "platform/Settings.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/ScriptedUser.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"
#include "tests/support/DialogTestSupport.h"

namespace tavrel {
namespace {

using namespace std::chrono_literals;
using namespace test;

const std::string pathMessage = "TAVREL: Unable to read PATH from <ntavrel.ini>";
const std::string idxFileMessage = "TAVREL: Unable to read IDXFILE from <ntavrel.ini>";
const std::string completeProfile = "[NTAVRELDIR]\nPATH=/opt/tavrel/help\nIDXFILE=/opt/tavrel/catalogue.cat\n";

// The -1 stands for a message box without an owner dialog. These records are compared whole, so
// caption, icon and buttons are checked together with the text.
const MessageRecord missingPath{ -1, pathMessage, test::productCaption, MessageIcon::Error, MessageButtons::Ok, Answer::Ok };
const MessageRecord missingIdxFile{ -1, idxFileMessage, test::productCaption, MessageIcon::Error, MessageButtons::Ok,
                                    Answer::Ok };
// Unlike the settings messages, this question belongs to the main menu, so its record carries that
// dialog's template id. The answer is a parameter because some tests refuse to quit first and
// agree later.
MessageRecord quitConfirmation(Answer answer)
{
    return { res::IDD_MAIN_MENU, quitQuestion, test::quitCaption, MessageIcon::Question, MessageButtons::YesNo, answer };
}

using StartupTest = test::ProgramTest;

TEST_F(StartupTest, WithNeitherKeyEachMessageComesTwiceAroundTheDisclaimer)
{
    ScriptedUser user;
    profile.write("[NTAVRELDIR]\nPATH=\nTEMP=/tmp\n");  // nothing after "=" is no value
    // The settings are checked once before the disclaimer and once more before the main menu, and
    // each check reports both keys, PATH first. Steps are taken strictly in this order, so a
    // message that came once only, or in another place, would fail the test.
    user.onMessage(pathMessage, pressEnter)
        .onMessage(idxFileMessage, pressEnter)
        .onDialog(res::IDD_DISCLAIMER, "Disclaimer", [](Turn& t) { t.click(res::IDOK); })
        .onMessage(pathMessage, pressEnter)
        .onMessage(idxFileMessage, pressEnter)
        .onDialog(res::IDD_MAIN_MENU, test::productCaption, pressEnter)
        .onMessage(quitQuestion, Answer::Yes);
    TavrelApp app;
    EXPECT_EQ(app.run(), 0);
    // The script matches messages by their text alone; this comparison adds the owner, caption,
    // icon, buttons and answer of each.
    EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{ missingPath, missingIdxFile, missingPath, missingIdxFile,
                                                            quitConfirmation(Answer::Yes) }));
    EXPECT_TRUE(app.session().idxFileValue.empty());
}

// A value too long for its field is refused with a message that names the
// key, never cut: a cut catalogue path could open another file.
TEST_F(StartupTest, ASettingLongerThanItsFieldIsRefusedByName)
{
    ScriptedUser user;
    const std::string tooLong = "TAVREL: The value of IDXFILE in <ntavrel.ini> is longer than 131 characters";
    // The slash and 131 letters make 132 characters, one more than the field takes, so this is the
    // shortest value that must be refused.
    profile.write("[NTAVRELDIR]\nPATH=/opt/tavrel/help\nIDXFILE=/" + std::string(131, 'c') + "\n");
    // A refused value also counts as a missing one: each check first names the overlong key and
    // then reports that IDXFILE could not be read. PATH is in order and gives no message.
    user.onMessage(tooLong, pressEnter)
        .onMessage(idxFileMessage, pressEnter)
        .onDialog(res::IDD_DISCLAIMER, [](Turn& t) { t.click(res::IDOK); })
        .onMessage(tooLong, pressEnter)
        .onMessage(idxFileMessage, pressEnter)
        .onDialog(res::IDD_MAIN_MENU, pressEnter)
        .onMessage(quitQuestion, Answer::Yes);
    TavrelApp app;
    EXPECT_EQ(app.run(), 0);
    const MessageRecord refused{ -1, tooLong, test::productCaption, MessageIcon::Error, MessageButtons::Ok, Answer::Ok };
    EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{ refused, missingIdxFile, refused, missingIdxFile,
                                                            quitConfirmation(Answer::Yes) }));
    // Nothing of the overlong value may be left behind, not even its first 131 characters.
    EXPECT_TRUE(app.session().idxFileValue.empty());
}

TEST_F(StartupTest, WithBothKeysTheDisclaimerComesFirstAndBothDialogsAreCentred)
{
    ScriptedUser user;
    profile.write(completeProfile);
    // centredPosition uses only the size of the window, not where it stands, so comparing its
    // result with the window's own corner shows whether the dialog was really moved there.
    const auto centred = [](Turn& t) {
        const ui::Rect r = t.dialog()->windowRect();
        EXPECT_EQ((ui::Point{ r.left, r.top }), ui::centredPosition(ui::screenRect(), r));
    };
    user.onDialog(res::IDD_DISCLAIMER, [&](Turn& t) {
            centred(t);
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_MAIN_MENU, [&](Turn& t) {
            centred(t);
            // Quit has the focus from the start, which is why other tests can leave the main menu
            // with Enter alone.
            EXPECT_EQ(t.dialog()->focusedItem(), res::IDC_QUIT);
            t.click(res::IDC_QUIT);
        })
        .onMessage(quitQuestion, Answer::Yes);
    TavrelApp app;
    EXPECT_EQ(app.run(), 0);
    // The quit question is the only message: with both keys present neither settings check has
    // anything to say.
    EXPECT_EQ(user.messages(), std::vector<MessageRecord>{ quitConfirmation(Answer::Yes) });
    EXPECT_EQ(app.session().idxFileValue, "/opt/tavrel/catalogue.cat");
}

TEST_F(StartupTest, TheDisclaimerClosesItselfWhenItsTimeIsUp)
{
    profile.write(completeProfile);
    // The period is a static member shared by all disclaimers. It stays short for the second half
    // of this test too, and the fixture's destructor sets it back to 60 seconds for the tests that
    // follow.
    DisclaimerDialog::closePeriod = 50ms;
    {
        ScriptedUser user;
        // The step does nothing but wait, so only the dialog's own timer can end it and let the
        // main menu come.
        user.onDialog(res::IDD_DISCLAIMER, [](Turn& t) { t.wait(); })
            .onDialog(res::IDD_MAIN_MENU, pressEnter)
            .onMessage(quitQuestion, Answer::Yes);
        // The clock starts before the program does, so the measured time includes the whole
        // period. Only a lower bound is checked: a slow machine may take longer without failing
        // the test.
        const auto started = std::chrono::steady_clock::now();
        TavrelApp app;
        EXPECT_EQ(app.run(), 0);
        EXPECT_GE(std::chrono::steady_clock::now() - started, 50ms);
    }
    // Outside start-up it ends the same way, as if OK had been pressed.
    ScriptedUser user;
    user.onDialog(res::IDD_DISCLAIMER, [](Turn& t) { t.wait(); });
    // A session of its own is enough to open the disclaimer without the application.
    ProgramSession session;
    DisclaimerDialog disclaimer(session);
    EXPECT_EQ(disclaimer.doModal(), res::IDOK);
}

TEST_F(StartupTest, HoweverTheDisclaimerIsClosedStartUpGoesOn)
{
    // Every row is played twice: in the whole program, where the result must make no difference,
    // and on a disclaimer opened alone, where doModal shows it.
    struct Row {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*act)(Turn&);
        int result;
    };
    const Row rows[] = {
        { "Escape", [](Turn& t) { t.press(Key::Escape); }, res::IDCANCEL },
        { "the Close button", [](Turn& t) { t.closeWindow(); }, res::IDCANCEL },
        { "Enter", [](Turn& t) { t.press(Key::Enter); }, res::IDOK },
        { "a click on OK", [](Turn& t) { t.click(res::IDOK); }, res::IDOK },
    };
    profile.write(completeProfile);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        {
            ScriptedUser user;
            user.onDialog(res::IDD_DISCLAIMER, row.act)
                .onDialog(res::IDD_MAIN_MENU, pressEnter);
            // The script above stops at the main menu; runToTheQuit adds the Yes to the quit
            // question before it starts the program.
            runToTheQuit(user);
        }
        ScriptedUser user;
        user.onDialog(res::IDD_DISCLAIMER, row.act);
        // The profile is still complete, so this disclaimer opens without a message and the row's
        // action is the only step.
        ProgramSession session;
        DisclaimerDialog disclaimer(session);
        EXPECT_EQ(disclaimer.doModal(), row.result);
    }
}

TEST_F(StartupTest, EveryWayOfClosingTheMainMenuAsksFirstAndNoKeepsIt)
{
    // The same action is used twice in a run, first answered with No and then with Yes, so a menu
    // that could be closed only at the first attempt would be found out.
    struct Row {
        const char* name;
        void (*act)(Turn&);
    };
    const Row rows[] = {
        { "Enter on the focused Quit", [](Turn& t) { t.press(Key::Enter); } },
        { "a click on Quit", [](Turn& t) { t.click(res::IDC_QUIT); } },
        { "Escape", [](Turn& t) { t.press(Key::Escape); } },
        { "the Close button", [](Turn& t) { t.closeWindow(); } },
        { "a close request", [](Turn&) { ui::sendCloseRequest(); } },
    };
    profile.write(completeProfile);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedUser script;
        // Order of a run: the action, the question answered No, the same menu again with the same
        // action, and the question answered Yes. The last answer is not in this list because
        // runToTheQuit appends it.
        script.onDialog(res::IDD_DISCLAIMER, pressEnter)
            .onDialog(res::IDD_MAIN_MENU, row.act)
            .onMessage(quitQuestion, Answer::No)
            .onDialog(res::IDD_MAIN_MENU, test::productCaption, [&row](Turn& t) {
                // After No the window must still exist and Quit must still have the focus;
                // otherwise the Enter row could not work a second time.
                EXPECT_TRUE(t.dialog()->hasWindow());
                EXPECT_EQ(t.dialog()->focusedItem(), res::IDC_QUIT);
                row.act(t);
            });
        runToTheQuit(script);
        EXPECT_EQ(script.messages(),
                  (std::vector<MessageRecord>{ quitConfirmation(Answer::No), quitConfirmation(Answer::Yes) }));
        // No main window may be left registered, or the next row would start with the one from
        // this run.
        EXPECT_EQ(ui::mainWindow(), nullptr);
    }
}

TEST_F(StartupTest, TheMainMenuHasEveryButtonInTabOrderStartingAtQuit)
{
    ScriptedUser user;
    struct Button {
        int id;
        const char* text;
    };
    // Nine buttons in ten rows: Quit stands at both ends so that the walk also proves that Tab
    // goes from the last button back to the first.
    const Button order[] = {
        { res::IDC_QUIT, "Quit" },
        { res::IDC_EXAMPLE_DOCUMENTS, "Example Documents" },
        { res::IDC_CREATE, "Create" },
        { res::IDC_VIEW_EDIT, "View/Edit" },
        { res::IDC_DELETE, "Delete" },
        { res::IDC_CONTENTS, "Contents" },
        { res::IDC_DISCLAIMER, "Disclaimer" },
        { res::IDC_USING_HELP, "Using Help" },
        { res::IDC_ABOUT, "About Tavrel" },
        { res::IDC_QUIT, "Quit" },  // and round again
    };
    profile.write(completeProfile);
    user.onDialog(res::IDD_DISCLAIMER, pressEnter)
        .onDialog(res::IDD_MAIN_MENU, [&](Turn& t) {
            for (const Button& b : order) {
                SCOPED_TRACE(b.text);
                EXPECT_EQ(t.dialog()->focusedItem(), b.id);
                EXPECT_EQ(t.dialog()->itemText(b.id, 131), b.text);
                t.press(Key::Tab);
            }
            // The loop presses Tab after the tenth row as well, which moves the focus from Quit to
            // Example Documents. BackTab returns it to Quit, so that Enter asks to quit and does
            // not open something else.
            t.press(Key::BackTab);
            t.press(Key::Enter);
        });
    runToTheQuit(user);
}

TEST_F(StartupTest, TheMinimisedMainMenuShowsItsIcon)
{
    ScriptedUser user;
    profile.write(completeProfile);
    user.onDialog(res::IDD_DISCLAIMER, pressEnter)
        .onDialog(res::IDD_MAIN_MENU, [](Turn& t) {
            // The icon is read from the resources, independently of any window, to have something
            // to compare the window's picture with.
            const ui::testing::Pixels icon = ui::testing::iconPixels(res::IDI_MAIN_WINDOW);
            // The comparison below walks the icon's own width, so this fixes it at 32 pixels, 256
            // for the eight rows.
            ASSERT_EQ(icon.width, 32);
            // The rows above the dialog's own icon control, which the grab
            // draws over the minimised picture.
            const auto drawn = [&icon](const ui::testing::Pixels& window) {
                // Only fully opaque pixels are compared, because the background shows through the
                // others. The count of opaque ones guards against an empty comparison: with none
                // of them, 0 == 0 would pass for a window that shows no icon.
                int same = 0, opaque = 0;
                for (int y = 0; y < 8; ++y) {
                    for (int x = 0; x < icon.width; ++x) {
                        // The top eight bits of a pixel are its opacity, and 0xff there means
                        // fully opaque.
                        if (icon.at(x, y) >> 24 != 0xff)
                            continue;
                        ++opaque;
                        same += window.at(x, y) == icon.at(x, y);
                    }
                }
                return opaque > 0 && same == opaque;
            };
            // The open dialog must fail the comparison first; otherwise the later success would
            // prove nothing about minimising.
            EXPECT_FALSE(drawn(ui::testing::windowPixels(*t.dialog())));
            t.minimise();
            EXPECT_TRUE(t.dialog()->isMinimised());
            EXPECT_TRUE(drawn(ui::testing::windowPixels(*t.dialog())));
            // Escape must still bring up the quit question while the menu is minimised.
            t.press(Key::Escape);
        });
    runToTheQuit(user);
}

TEST_F(StartupTest, ASettingsCheckWhileTheMainMenuIsOpenAsksToQuit)
{
    ScriptedUser user;
    profile.write(completeProfile);
    // The application is made here and not by runToTheQuit because the main menu's step needs its
    // session. For the same reason the script lists the final Yes itself.
    TavrelApp app;
    int disclaimerResult = 0;
    // The disclaimer has one step only. The second one, opened from the main menu, must never
    // reach the screen, or the script would meet a window it does not expect.
    user.onDialog(res::IDD_DISCLAIMER, pressEnter)
        .onDialog(res::IDD_MAIN_MENU,
                  [&](Turn&) {
                      // PATH goes from the profile; the next settings-checking
                      // dialog reports it and asks the main window to close.
                      profile.write("[NTAVRELDIR]\nIDXFILE=/opt/tavrel/catalogue.cat\n");
                      // This happens inside the main menu's step, so the two messages below are
                      // answered while doModal is still running, and the step goes on only
                      // afterwards.
                      DisclaimerDialog disclaimer(app.session());
                      disclaimerResult = disclaimer.doModal();
                  })
        .onMessage(pathMessage, pressEnter)
        .onMessage(quitQuestion, Answer::Yes);
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(disclaimerResult, -1);  // cut short by quitting, never shown
    EXPECT_EQ(user.messages(), (std::vector<MessageRecord>{ missingPath, quitConfirmation(Answer::Yes) }));
}

TEST_F(StartupTest, AnsweringNoToASettingsCheckQuitGoesOnWithTheDialog)
{
    ScriptedUser user;
    // IDXFILE is present at first, so start-up fills the session's value; the check for an empty
    // one below is then a real change.
    profile.write(completeProfile);
    TavrelApp app;
    user.onDialog(res::IDD_DISCLAIMER, pressEnter)
        .onDialog(res::IDD_MAIN_MENU,
                  [&](Turn&) {
                      // This time PATH stays and IDXFILE goes, so the other of the two messages
                      // leads to the quit question.
                      profile.write("[NTAVRELDIR]\nPATH=/opt/tavrel/help\n");
                      DisclaimerDialog disclaimer(app.session());
                      // With quitting refused, the dialog is shown after all and ends with its
                      // usual result, in contrast to the -1 it gives when the user agrees to quit.
                      EXPECT_EQ(disclaimer.doModal(), res::IDOK);
                      // The failed check clears the value that start-up had read: the old path
                      // does not live on in the session.
                      EXPECT_TRUE(app.session().idxFileValue.empty());
                  })
        .onMessage(idxFileMessage, pressEnter)
        .onMessage(quitQuestion, Answer::No)
        .onDialog(res::IDD_DISCLAIMER, pressEnter)
        .onDialog(res::IDD_MAIN_MENU, [](Turn& t) { t.press(Key::Escape); })
        .onMessage(quitQuestion, Answer::Yes);
    // The main menu has two steps in the script, the second being the Escape that comes after the
    // nested disclaimer has gone.
    EXPECT_EQ(app.run(), 0);
}

TEST_F(StartupTest, TheAboutBoxReadsNoSettings)
{
    ScriptedUser user;
    // With an empty profile, a dialog that checked the settings would report missing keys. The
    // script expects no message, so one would fail the test even before the record is looked at.
    profile.write("");
    user.onDialog(res::IDD_ABOUT, "About Orvane Tavrel", pressEnter);
    AboutDialog about;
    EXPECT_EQ(about.doModal(), res::IDOK);
    EXPECT_TRUE(user.messages().empty());
}

}  // namespace
}  // namespace tavrel
