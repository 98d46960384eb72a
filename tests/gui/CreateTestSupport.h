#pragma once

// The whole program with a catalogue of loans (fixtures/create), a profile
// and a document folder of the test's own, for the tests of the Create
// command and the document commands beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/InterviewDriver.h"
#include "app/MainMenuDialog.h"
#include "app/TavrelApp.h"
#include "engine/Interview.h"
#include "platform/Today.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/testing/ScriptedUser.h"
#include "questions/QuestionDialog.h"
#include "resources/ResourceIds.h"
#include "resources/Templates.h"
#include "tests/support/DialogTestSupport.h"
#include "tests/support/TestProfile.h"

namespace tavrel::createtest {

namespace fs = std::filesystem;
using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;

constexpr int tree = res::IDC_CATEGORY_TREE;
// Items of the tree once Agreements and Loans are open.
constexpr int loanAgreement = 2;
constexpr int receipt = 4;
constexpr int unfinishedNote = 5;
constexpr int lostPaper = 6;

using test::listItems;
using test::readBytes;
using test::writeBytes;

inline void openLoans(Turn& t)
{
    t.doubleClickItem(tree, 0);  // Agreements
    t.doubleClickItem(tree, 1);  // Loans
}

inline void typeAndEnter(Turn& t, const std::string& text)
{
    t.typeText(text);
    t.press(Key::Enter);
}

// The interview whose question the dialog of this turn asks.
inline const Interview& askedInterview(Turn& t) { return dynamic_cast<QuestionDialog&>(*t.dialog()).interview(); }

class CreateTest : public ::testing::Test {
protected:
    CreateTest()
    {
        ui::useResources(res::programResources());
        fs::create_directories(root_ / "temp");
        fs::create_directories(documents());
        fs::copy(TAVREL_SOURCE_DIR "/tests/gui/fixtures/create", root_ / "data", fs::copy_options::recursive);
        writeProfile(true);
        fixToday(CalendarDate{ 7, 6, 2016 });
    }
    ~CreateTest() override { fixToday(std::nullopt); }

    // The review before the Save dialog is off unless a test asks for it.
    void writeProfile(bool withPath, bool review = false) const
    {
        profile.write(std::string("[NTAVRELDIR]\n") + (review ? "" : "REVIEW=0\n") +
                      "PATH=" + std::string(withPath ? TAVREL_SOURCE_DIR "/data/help" : "") +
                      "\nIDXFILE=" + (root_ / "data" / "catalogue.cat").string() + "\nTEMP=" +
                      (root_ / "temp").string() + "\nDOCIDX=" + index().string() + "\nDOC=" + documents().string() +
                      "\n");
    }

    // The disclaimer closed with Enter, then Create on the main menu; `first`
    // runs just before the click, once start-up is over.
    void startCreate(ScriptedUser& user, std::function<void()> first = {})
    {
        user.onDialog(res::IDD_DISCLAIMER, [](Turn& t) { t.press(Key::Enter); })
            .onDialog(res::IDD_MAIN_MENU, [this, first](Turn& t) {
                menu_ = t.dialog();
                if (first)
                    first();
                t.click(res::IDC_CREATE);
            });
    }
    // Create as the main menu's button starts it, with a driver the test
    // keeps, so that the command's interview can be looked at between its
    // interviews and after the program has ended.
    void startWatchedCreate(ScriptedUser& user)
    {
        user.onDialog(res::IDD_DISCLAIMER, [](Turn& t) { t.press(Key::Enter); })
            .onDialog(res::IDD_MAIN_MENU, [this](Turn& t) {
                menu_ = t.dialog();
                t.dialog()->setFocusTo(res::IDC_CREATE);
                auto& menu = static_cast<MainMenuDialog&>(*t.dialog());
                driver_.emplace(menu, menu.session());
                driver_->run();
            });
    }
    // The answer table of the watched command's interview.
    const AnswerTable& table() const { return driver_->interview().answers; }

    // Back at the main menu after the command, with Create enabled again and
    // the focus on the button that started the command; then Quit.
    void quit(ScriptedUser& user, int focus = res::IDC_CREATE)
    {
        user.onDialog(res::IDD_MAIN_MENU, [focus](Turn& t) {
                EXPECT_TRUE(t.dialog()->isItemEnabled(res::IDC_CREATE));
                EXPECT_EQ(t.dialog()->focusedItem(), focus);
                t.click(res::IDC_QUIT);
            })
            .onMessage("Really quit Tavrel ?", ui::Answer::Yes);
    }
    // Whether the main menu's Create button is enabled, from a dialog above it.
    bool createEnabled() const { return menu_->isItemEnabled(res::IDC_CREATE); }

    static int runProgram()
    {
        TavrelApp app;
        return app.run();
    }

    fs::path index() const { return root_ / "docs.idx"; }
    fs::path documents() const { return root_ / "docs"; }
    fs::path document(const std::string& name) const { return documents() / name; }

    TestProfile profile;
    // Short: the index's path and the documents' must fit in 79 characters.
    test::ScratchFolder scratch_{ "create" };
    const fs::path& root_ = scratch_.path();
    ui::Dialog* menu_ = nullptr;
    std::optional<InterviewDriver> driver_;
};

}  // namespace tavrel::createtest
