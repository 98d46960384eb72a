// The main menu's help and information buttons, as a user meets them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramTest.h"
#include "app/DisclaimerDialog.h"
#include "app/TavrelApp.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/ScriptedUser.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"

namespace tavrel {
namespace {

using namespace std::chrono_literals;
using ui::Answer;
using ui::testing::HelpRequest;
using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;

namespace fs = std::filesystem;
using test::pressEnter;
using test::quitQuestion;
using test::runToTheQuit;

// TAVREL_SOURCE_DIR has to be a string literal macro, since it is joined to "/data/help" by
// literal concatenation at compile time.
const std::string helpFolder = TAVREL_SOURCE_DIR "/data/help";

// The path goes in verbatim, so blanks and backslashes reach the program as the test wrote them.
// An empty path still leaves the PATH key in place, with nothing after the equals sign.
std::string profileWithPath(const std::string& path)
{
    return "[NTAVRELDIR]\nPATH=" + path + "\nIDXFILE=/opt/tavrel/catalogue.cat\n";
}

using MainMenuCommands = test::ProgramTest;

TEST_F(MainMenuCommands, TheHelpButtonsAskForTheFilesInThePathFolderAsTheyAre)
{
    // path is what goes into the profile; examples and contents are the complete file names
    // expected from the two buttons.
    struct Row {
        const char* name;
        std::string path;
        std::string examples;
        std::string contents;
    };
    const Row rows[] = {
        { "a folder", "/opt/tavrel/help", "/opt/tavrel/help\\extavrel.hlp", "/opt/tavrel/help\\contents.hlp" },
        { "an old drive path", "C:\\TAVREL", "C:\\TAVREL\\extavrel.hlp", "C:\\TAVREL\\contents.hlp" },
        { "a trailing backslash gives two", "C:\\TAVREL\\", "C:\\TAVREL\\\\extavrel.hlp",
          "C:\\TAVREL\\\\contents.hlp" },
        { "a blank inside is kept", "/srv/my help", "/srv/my help\\extavrel.hlp", "/srv/my help\\contents.hlp" },
        // The longest PATH kept: the file name is added whole, never cut.
        { "a PATH of 131 characters", "/" + std::string(130, 'p'), "/" + std::string(130, 'p') + "\\extavrel.hlp",
          "/" + std::string(130, 'p') + "\\contents.hlp" },
        // The check at start-up reports the missing PATH; the buttons ask anyway.
        { "an empty PATH", "", "\\extavrel.hlp", "\\contents.hlp" },
    };
    // Each row writes its own profile and takes a new ScriptedUser, so the requests compared below
    // come from that row alone.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        profile.write(profileWithPath(row.path));
        ScriptedUser user;
        // With an empty PATH the same message is scripted twice, once before the disclaimer and
        // once between it and the main menu.
        if (row.path.empty())
            user.onMessage("TAVREL: Unable to read PATH from <ntavrel.ini>", Answer::Ok);
        user.onDialog(res::IDD_DISCLAIMER, pressEnter);
        if (row.path.empty())
            user.onMessage("TAVREL: Unable to read PATH from <ntavrel.ini>", Answer::Ok);
        user.onDialog(res::IDD_MAIN_MENU, [](Turn& t) {
                t.click(res::IDC_EXAMPLE_DOCUMENTS);
                t.click(res::IDC_CONTENTS);
                t.click(res::IDC_USING_HELP);
                t.click(res::IDC_QUIT);
            });
        runToTheQuit(user);
        // Comparing the whole vector checks the number and order of the requests too: examples,
        // contents, then help on help, whose file is empty for every row.
        EXPECT_EQ(user.helpRequests(), (std::vector<HelpRequest>{ { HelpRequest::Contents, row.examples },
                                                                   { HelpRequest::Contents, row.contents },
                                                                   { HelpRequest::HelpOnHelp, "" } }));
        EXPECT_TRUE(user.programStarts().empty());
    }
}

// The profile changes while the menu stays open. A PATH remembered from start-up or from the first
// click would make the second request name /first again.
TEST_F(MainMenuCommands, PathIsReadAgainAtEveryClick)
{
    profile.write(profileWithPath("/first"));
    ScriptedUser user;
    user.onDialog(res::IDD_DISCLAIMER, pressEnter)
        .onDialog(res::IDD_MAIN_MENU, [this](Turn& t) {
            t.click(res::IDC_CONTENTS);
            profile.write(profileWithPath("/second"));
            t.click(res::IDC_CONTENTS);
            t.click(res::IDC_QUIT);
        });
    runToTheQuit(user);
    EXPECT_EQ(user.helpRequests(), (std::vector<HelpRequest>{ { HelpRequest::Contents, "/first\\contents.hlp" },
                                                               { HelpRequest::Contents, "/second\\contents.hlp" } }));
}

TEST_F(MainMenuCommands, DisclaimerAndAboutOpenModallyAndTheMenuWaits)
{
    // Shortened because one step below waits for the disclaimer to close by itself.
    DisclaimerDialog::closePeriod = 50ms;
    profile.write(profileWithPath(helpFolder));
    ScriptedUser user;
    // Filled in by the first main menu turn and used by later ones, which is why those lambdas
    // capture by reference. They run inside runToTheQuit, while this variable is still alive.
    ui::Dialog* menu = nullptr;
    // The inner lambda copies id, because it runs long after the call that made it has returned.
    const auto click = [](int id) { return [id](Turn& t) { t.click(id); }; };
    user.onDialog(res::IDD_DISCLAIMER, pressEnter)
        .onDialog(res::IDD_MAIN_MENU, [&](Turn& t) {
            menu = t.dialog();
            t.click(res::IDC_DISCLAIMER);
        })
        .onDialog(res::IDD_DISCLAIMER, "Disclaimer", [](Turn& t) { t.wait(); })  // closes itself when its time is up
        .onDialog(res::IDD_MAIN_MENU, click(res::IDC_DISCLAIMER))
        .onDialog(res::IDD_DISCLAIMER, "Disclaimer", [&](Turn& t) {
            // The main menu takes no input while the disclaimer is up: the
            // click would otherwise open the About box here.
            ui::testing::clickControl(*menu, res::IDC_ABOUT);
            t.press(Key::Escape);
        })
        .onDialog(res::IDD_MAIN_MENU, click(res::IDC_ABOUT))
        .onDialog(res::IDD_ABOUT, "About Orvane Tavrel", [&](Turn& t) {
            // The same probe from the About box: a menu that took this click would open a
            // disclaimer where the script expects the main menu next.
            ui::testing::clickControl(*menu, res::IDC_DISCLAIMER);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_MAIN_MENU, click(res::IDC_QUIT));
    runToTheQuit(user);
    EXPECT_EQ(user.messages().size(), 1u);  // the quit question alone
    EXPECT_TRUE(user.helpRequests().empty());
}

}  // namespace
}  // namespace tavrel
