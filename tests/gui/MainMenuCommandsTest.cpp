// The main menu's help and information buttons, as a user meets them, and the
// help window they open.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestProfile.h"
#include "app/DisclaimerDialog.h"
#include "app/TavrelApp.h"
#include "platform/ui/Application.h"
#include "platform/ui/HelpWindow.h"
#include "tests/HostileFiles.h"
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

const std::string quitQuestion = "Really quit Tavrel ?";
const std::string helpFolder = TAVREL_SOURCE_DIR "/data/help";

void pressEnter(Turn& t) { t.press(Key::Enter); }

std::string profileWithPath(const std::string& path)
{
    return "[NTAVRELDIR]\nPATH=" + path + "\nIDXFILE=/opt/tavrel/catalogue.cat\n";
}

class MainMenuCommands : public ::testing::Test {
protected:
    MainMenuCommands() { ui::useResources(res::programResources()); }
    ~MainMenuCommands() override { DisclaimerDialog::closePeriod = 60s; }

    TestProfile profile;
};

TEST_F(MainMenuCommands, TheHelpButtonsAskForTheFilesInThePathFolderAsTheyAre)
{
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
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        profile.write(profileWithPath(row.path));
        ScriptedUser user;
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
            })
            .onMessage(quitQuestion, Answer::Yes);
        TavrelApp app;
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(user.helpRequests(), (std::vector<HelpRequest>{ { HelpRequest::Contents, row.examples },
                                                                   { HelpRequest::Contents, row.contents },
                                                                   { HelpRequest::HelpOnHelp, "" } }));
        EXPECT_TRUE(user.programStarts().empty());
    }
}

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
        })
        .onMessage(quitQuestion, Answer::Yes);
    TavrelApp app;
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(user.helpRequests(), (std::vector<HelpRequest>{ { HelpRequest::Contents, "/first\\contents.hlp" },
                                                               { HelpRequest::Contents, "/second\\contents.hlp" } }));
}

TEST_F(MainMenuCommands, DisclaimerAndAboutOpenModallyAndTheMenuWaits)
{
    DisclaimerDialog::closePeriod = 50ms;
    profile.write(profileWithPath(helpFolder));
    ScriptedUser user;
    ui::Dialog* menu = nullptr;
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
            ui::testing::clickControl(*menu, res::IDC_DISCLAIMER);
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_MAIN_MENU, click(res::IDC_QUIT))
        .onMessage(quitQuestion, Answer::Yes);
    TavrelApp app;
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(user.messages().size(), 1u);  // the quit question alone
    EXPECT_TRUE(user.helpRequests().empty());
}

// The help window the program installs, on its own.
class HelpWindowTest : public MainMenuCommands {
protected:
    void SetUp() override
    {
        ui::testing::startWindowSystem();
        folder_ = profile.folder() / "help";
        fs::create_directories(folder_);
    }
    std::string writeHelp(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return (folder_ / name).string();
    }

    fs::path folder_;
};

TEST_F(HelpWindowTest, ShowsAHelpFileByItsProgramPath)
{
    const std::string plain = writeHelp("plain.hlp", "Line one\nLine two < three & four\n");
    const std::string latin1 = writeHelp("latin1.hlp", "Caf\xe9 cr\xe8me");
    writeHelp("mixed.hlp", "mixed");
    struct Row {
        const char* name;
        std::string path;
        std::string title;
        std::string text;  // the whole text, or a part of it when `part`
        bool part;
    };
    const Row rows[] = {
        { "HTML with its title", helpFolder + "\\contents.hlp", "Using Tavrel - Tavrel Help", "The main menu", true },
        { "the examples", helpFolder + "\\extavrel.hlp", "Example Documents - Tavrel Help", "lease", true },
        { "plain text as it is", plain, "Tavrel Help", "Line one\nLine two < three & four\n", false },
        { "single-byte text", latin1, "Tavrel Help", "Caf\xe9 cr\xe8me", false },
        { "a name in other letter case", folder_.string() + "\\MIXED.HLP", "Tavrel Help", "mixed", false },
    };
    ui::HelpWindow help;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        help.showContents(row.path);
        EXPECT_TRUE(help.isShown());
        EXPECT_EQ(help.title(), row.title);
        if (row.part) {
            EXPECT_NE(help.shownText().find(row.text), std::string::npos) << help.shownText();
        } else {
            EXPECT_EQ(help.shownText(), row.text);
        }
    }
}

TEST_F(HelpWindowTest, AFileThatCannotBeReadGetsTheViewersOwnMessageNamingIt)
{
    const struct {
        const char* name;
        std::string path;
        std::string native;  // named too when it differs
    } rows[] = {
        { "no PATH", "\\extavrel.hlp", "" },
        { "no such file", "/nowhere/contents.hlp", "" },
        { "a folder", folder_.string(), "" },
        { "a program path", "/nowhere\\contents.hlp", "/nowhere/contents.hlp" },
    };
    ui::HelpWindow help;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedUser user;  // any message box of the program's would fail the test
        help.showContents(row.path);
        EXPECT_TRUE(help.isShown());
        const std::string text = help.shownText();
        EXPECT_NE(text.find("The help file " + row.path + " cannot be found or cannot be read."), std::string::npos)
            << text;
        if (!row.native.empty()) {
            EXPECT_NE(text.find(row.native), std::string::npos) << text;
        }
        EXPECT_TRUE(user.messages().empty());
    }
}

// Planted in the help folder, none of them hangs the program or fills its
// memory: each gets the viewer's message, and is left as it was.
TEST_F(HelpWindowTest, HostileFilesGetTheViewersMessageAtOnce)
{
    ui::HelpWindow help;
    for (const tavrel::test::HostileCase& row : tavrel::test::hostileCases) {
        if (row.kind == tavrel::test::Hostile::garbage)
            continue;  // a regular file: shown as text
        SCOPED_TRACE(row.name);
        const fs::path planted = folder_ / (std::string(row.name) + ".hlp");
        ASSERT_TRUE(tavrel::test::plantHostile(row.kind, planted));
        help.showContents(planted.string());
        EXPECT_NE(help.shownText().find("The help file " + planted.string() + " cannot be found or cannot be read."),
                  std::string::npos) << help.shownText();
        EXPECT_TRUE(tavrel::test::stillPlanted(row.kind, planted));
    }
}

TEST_F(HelpWindowTest, UsingHelpNeedsNoFileAndTheWindowBelongsToTheMainMenu)
{
    ui::HelpWindow help;
    profile.write(profileWithPath((folder_ / "empty").string()));  // no help files at all
    {
        ScriptedUser user;
        ui::setHelpViewer(&help);
        user.onDialog(res::IDD_DISCLAIMER, pressEnter)
            .onDialog(res::IDD_MAIN_MENU, [&](Turn& t) {
                t.click(res::IDC_USING_HELP);
                EXPECT_TRUE(help.isShown());
                EXPECT_TRUE(help.isOwnedBy(t.dialog()));
                EXPECT_EQ(help.title(), "Using Help - Tavrel Help");
                EXPECT_NE(help.shownText().find("Click Close or press Escape."), std::string::npos);
                // The menu stays usable beside the help window.
                t.click(res::IDC_CONTENTS);
                EXPECT_NE(help.shownText().find("contents.hlp cannot be found"), std::string::npos);
                t.click(res::IDC_QUIT);
            })
            .onMessage(quitQuestion, Answer::Yes);
        TavrelApp app;
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(user.messages().size(), 1u);
    }
    // It went with the main window.
    EXPECT_FALSE(help.isShown());
}

TEST(Screenshots, HelpWindow)
{
    ui::useResources(res::programResources());
    ui::testing::startWindowSystem();
    ui::HelpWindow help;
    help.showContents(helpFolder + "\\contents.hlp");
    const fs::path built = fs::path(TAVREL_BINARY_DIR) / "tests" / "gui" / "screenshots";
    fs::create_directories(built);
    ASSERT_TRUE(help.saveScreenshot((built / "help-window.png").string()));
    if (std::getenv("TAVREL_UPDATE_SCREENSHOTS")) {
        const fs::path docs = fs::path(TAVREL_SOURCE_DIR) / "docs" / "screenshots";
        ASSERT_TRUE(help.saveScreenshot((docs / "help-window.png").string()));
    }
}

}  // namespace
}  // namespace tavrel
