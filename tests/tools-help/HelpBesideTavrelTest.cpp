// The help viewer as Tavrel starts it: a program of its own, found by the
// product's rules, whose window goes on taking requests while a dialog of
// Tavrel waits for an answer.
#include "HelpProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../gui/TestProfile.h"
#include "app/DisclaimerDialog.h"
#include "app/TavrelApp.h"
#include "platform/ProgramStart.h"
#include "platform/ui/HelpProgram.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/ScriptedUser.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"

namespace tavrel {
namespace {

using namespace std::chrono_literals;
using test::awaitWindow;
using test::runHelp;
using test::windowFor;
using ui::Answer;
using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;
namespace fs = std::filesystem;

// The folder of the viewer that was built, handed to HelpProgram as the one place to look.
const std::string programFolder = fs::path(test::helpProgram).parent_path().string();

// The steps run from inside app.run(): the disclaimer, then the main menu, then the About box on
// top of it. The check sits in the About step because that is when Tavrel is held up by a modal
// dialog.
TEST(HelpBesideTavrel, AHelpWindowStaysUsableWhileADialogOfTavrelWaits)
{
    ui::useResources(res::programResources());
    test::PrivateSession session;
    const std::string contents = session.helpFile("contents.hlp", "Contents");
    TestProfile profile;
    // PATH names the folder where contents.hlp was just written, so the Contents button is
    // expected to open the very file that awaitWindow asks about.
    profile.write("[NTAVRELDIR]\nPATH=" + (session.folder() / "files").string() + "\nIDXFILE=/opt/cat\n");
    ui::HelpProgram help(std::vector<std::string>{ programFolder });
    // Declared outside the block because the menu step fills it and the checks after the
    // application has gone still read it.
    std::optional<test::WindowState> window;
    {
        ScriptedUser user;
        ui::setHelpViewer(&help);
        user.onDialog(res::IDD_DISCLAIMER, [](Turn& t) { t.press(Key::Enter); })
            .onDialog(res::IDD_MAIN_MENU, [&](Turn& t) {
                t.click(res::IDC_CONTENTS);
                // Waits until the window answers, so that the About step finds one that already
                // takes requests.
                window = awaitWindow(contents);
                t.click(res::IDC_ABOUT);  // a modal dialog: the next step
                t.click(res::IDC_QUIT);
            })
            .onDialog(res::IDD_ABOUT, [&](Turn& t) {
                // While the About box waits, the help window takes a request
                // and shows what it was asked for.
                ASSERT_TRUE(window);
                // Exit status 0 means this start handed its request over; the unchanged process id
                // below shows that the first window took it.
                EXPECT_EQ(runHelp({ contents, "--help-on-help" }).exit, 0);
                const std::optional<test::WindowState> now = windowFor(contents);
                ASSERT_TRUE(now);
                EXPECT_EQ(now->pid, window->pid);
                EXPECT_EQ(now->title, "Using Help - Tavrel Help");
                t.press(Key::Enter);
            })
            .onMessage("Really quit Tavrel ?", Answer::Yes);
        TavrelApp app;
        EXPECT_EQ(app.run(), 0);
        // Withdraws the pointer while `help` still exists.
        ui::setHelpViewer(nullptr);
    }
    ASSERT_TRUE(window);
    // This is the state recorded when the window first answered, so it still has the Contents
    // title although the window has since moved on to the instructions.
    EXPECT_EQ(window->title, "Contents - Tavrel Help");
    ::kill(window->pid, SIGKILL);
}

// What the viewer is started with, written down by a stand-in for it.
TEST(HelpBesideTavrel, TheViewerGetsTheFilePathInAnyLetterCaseAndWhoAsked)
{
    test::PrivateSession session;
    const fs::path bin = session.folder() / "bin";
    const fs::path record = session.folder() / "arguments";
    fs::create_directories(bin);
    {
        // The script writes to a .part file and renames it, so the record appears only when
        // complete and the loop below cannot read half of it. The block closes the stream before
        // the script is made executable and started.
        std::ofstream script(bin / "tavrel-help");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string()
               << ".part'\nmv '" << record.string() << ".part' '" << record.string() << "'\n";
    }
    fs::permissions(bin / "tavrel-help", fs::perms::owner_all);
    const std::string folder = (session.folder() / "files").string();
    session.helpFile("Contents.HLP", "Contents");
    const std::string pid = std::to_string(::getpid());
    struct Row {
        const char* name;
        std::function<void(ui::HelpViewer&)> ask;
        std::string arguments;
    };
    // The first row asks with a backslash and small letters for a file stored as Contents.HLP; the
    // viewer must get the slash and the name as the disk has it. The "--" before each file is what
    // keeps "-x" from being read as an option.
    const Row rows[] = {
        { "a program path, found in other letter case", [&](ui::HelpViewer& v) { v.showContents(folder + "\\contents.hlp"); },
          "--owner\n" + pid + "\n--contents\n--\n" + folder + "/Contents.HLP\n" },
        { "a name that begins with a dash stays a file", [&](ui::HelpViewer& v) { v.showContents("-x"); },
          "--owner\n" + pid + "\n--contents\n--\n-x\n" },
        { "the instructions need no file", [](ui::HelpViewer& v) { v.showHelpOnHelp(); },
          "--owner\n" + pid + "\n--help-on-help\n" },
    };
    ui::HelpProgram help(std::vector<std::string>{ bin.string() });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Without this the wait would end at once on the record of the row before.
        fs::remove(record);
        row.ask(help);
        // Gives the script up to about 10 seconds (2000 times 5 ms). If no record comes, the text
        // read below is empty and the row fails.
        for (int i = 0; i < 2000 && !fs::exists(record); ++i)
            std::this_thread::sleep_for(5ms);
        std::ifstream in(record);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), row.arguments);
    }
    // No viewer in its folders: nothing starts, nothing breaks.
    ui::HelpProgram none(std::vector<std::string>{ (session.folder() / "files").string() });
    // That folder holds only the help file, no tavrel-help.
    none.showHelpOnHelp();
}

}  // namespace
}  // namespace tavrel
