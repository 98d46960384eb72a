// Pictures of one whole Create, step by step, as the program shows it (its
// own dialog colours set at start-up), compared with the ones in
// docs/screenshots.
#include <gtest/gtest.h>

#include <string>

#include "CreateTestSupport.h"

namespace tavrel::createtest {
namespace {

// Plays one Create from the main menu through the catalogue, the questions and the save, and takes
// numbered pictures on the way; shoot() puts "create-" before each name, so "05-amount" becomes
// "create-05-amount". The steps are spelled out rather than taken from a shared script, because a
// picture belongs between the typing and the key or click that closes the dialog.
void shoot(Turn& t, const std::string& name) { test::shoot(t, "create-" + name); }

class CreateScreenshots : public CreateTest {};

TEST_F(CreateScreenshots, AWholeCreateStepByStep)
{
    ScriptedUser user;
    // startCreate() is not used, so menu_ stays null and createEnabled() must not be called in
    // this test.
    user.onDialog(res::IDD_DISCLAIMER, [](Turn& t) { t.press(Key::Enter); })
        .onDialog(res::IDD_MAIN_MENU, [](Turn& t) {
            shoot(t, "01-main-menu");
            t.click(res::IDC_CREATE);
        })
        .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
            openLoans(t);
            t.selectItem(tree, loanAgreement);  // its description shows below
            shoot(t, "02-category");
            t.doubleClickItem(tree, loanAgreement);
        })
        .onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) {
            t.typeText("Ann Lender");
            shoot(t, "03-text");
            // The name typed above has to survive the help pop-up: the next text step only clicks
            // OK.
            t.click(res::IDC_HELP);
        })
        .onDialog(res::IDD_HELP_POPUP, [](Turn& t) {
            shoot(t, "04-help-popup");
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) { t.click(res::IDOK); })
        .onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) {
            t.typeText("Ben Borrower");
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) {
            // Accepted at once, so no message step follows.
            t.typeText("1500.00");
            shoot(t, "05-amount");
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_YES_NO, [](Turn& t) {
            shoot(t, "06-yes-no");
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_CHOICE2, [](Turn& t) {
            t.click(res::IDC_OPTION1 + 1);
            shoot(t, "07-choice");
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_KEY_IN_VALUE, [](Turn& t) {
            t.typeText("six percent a year");
            shoot(t, "08-key-in-value");
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_YES_CHECK, [](Turn& t) {
            shoot(t, "09-yes-check");
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_CHECKS2 + 1, [](Turn& t) {
            t.click(res::IDC_BOX1 + 2);
            shoot(t, "10-check-boxes");
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_DATE_QUESTION, [](Turn& t) {
            // The fixture fixes today's date; otherwise this picture would differ from day to day.
            shoot(t, "11-date");
            t.click(res::IDOK);
        })
        .onDialog(res::IDD_SAVE_DOCUMENT, [](Turn& t) {
            t.typeText("Loan to Ben");
            shoot(t, "12-save");
            t.press(Key::Enter);
        })
        .onDialog(res::IDD_CATEGORY_SELECTION, [](Turn& t) {
            shoot(t, "13-category-again");
            t.click(res::IDCANCEL);
        });
    quit(user);
    EXPECT_EQ(runProgram(), 0);
    // Saving starts the word processor once, and nothing else in this run does.
    EXPECT_EQ(user.programStarts().size(), 1u);
}

}  // namespace
}  // namespace tavrel::createtest
