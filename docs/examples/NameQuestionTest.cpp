/*
 * Plays a scripted user against the name dialog and checks that an empty name is refused, Clear
 * works and the second name is the one kept.
 */
#include "docs/examples/NameQuestionDialog.h"
#include "docs/examples/NameQuestionIds.h"
#include "docs/examples/NameQuestionTemplate.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavrel::example {
namespace {

using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;

TEST(NameQuestion, AnEmptyNameIsRefusedAndTheDialogStaysOpen)
{
    ui::useResources(exampleResources());
    ScriptedUser user;
    // The steps are laid down before doModal, which returns only when the dialog has closed.
    user.onDialog(IDD_NAME_QUESTION, "Residential Lease", [](Turn& t) {
            t.press(Key::Enter);          // nothing typed: opens the message box, the next step
            t.typeText("J. Smith");       // the focus is back in the field
            t.click(IDC_CLEAR);
            EXPECT_EQ(t.dialog()->itemText(IDC_NAME, 127), "");
            t.typeText("A. Jones");
            t.press(Key::Enter);
        })
        .onMessage("TAVREL: Please enter a name", [](Turn& t) { t.press(Key::Enter); });

    NameQuestionDialog dialog;
    EXPECT_EQ(dialog.doModal(), ui::IDOK);
    EXPECT_EQ(dialog.name(), "A. Jones");
    // The whole list is compared, so a second message box, say from the last Enter, would fail the
    // test too.
    EXPECT_EQ(user.messages(), (std::vector<ui::MessageRecord>{
        { IDD_NAME_QUESTION, "TAVREL: Please enter a name", "Orvane Tavrel",
          ui::MessageIcon::Stop, ui::MessageButtons::Ok, ui::Answer::Ok } }));
}

}  // namespace
}  // namespace tavrel::example
