// Pictures of one question dialog of each kind under the fixed offscreen
// screen, compared with the ones in docs/screenshots.
#include "QuestionTest.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/Today.h"
#include "questions/QuestionDialogs.h"
#include "tests/support/Screenshot.h"

namespace tavrel::test {
namespace {

using ui::testing::Key;
using ui::testing::ScriptedUser;
using ui::testing::Turn;

// Shows one dialog of each kind, takes its picture in a fixed state and leaves it with Escape.
// Questions that need several windows script their own turns, and the others go through run. The
// session and the interview state are shared by all the pictures, so the caption and the help text
// set at the start hold until the end.
class QuestionScreenshots : public QuestionTest {
protected:
    // Takes off the date fixed for the date picture, so that later tests see the real today.
    void TearDown() override { fixToday(std::nullopt); }

    // The action given as before brings the dialog into the state to be pictured; by default the
    // picture shows it as it opens.
    void run(QuestionKind kind, int templateId, const std::string& name,
                    const ScriptedUser::Action& before = [](Turn&) {})
    {
        ScriptedUser user;
        user.onDialog(templateId, shootBetween(before, name, [](Turn& t) { t.press(Key::Escape); }));
        makeQuestionDialog(kind, interview, session)->doModal();
    }
};

TEST_F(QuestionScreenshots, OneOfEachKind)
{
    // Replaces the caption set by the fixture, and must come before the first dialog is built.
    session.dialogCaption = "Residential Lease";
    interview.state.helpText = "Type the full name of the tenant as it should appear in the lease.\n"
                                "Leave it empty if the tenant is not yet known.";
    ask("@Tenant", "What is the name of the tenant?");
    {
        // The braces end this script before the next question starts one of its own.
        ScriptedUser user;
        user.onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) {
                t.typeText("John Smith");
                shoot(t, "question-text");
                t.click(res::IDC_HELP);
            })
            .onDialog(res::IDD_HELP_POPUP, [](Turn& t) {
                shoot(t, "question-help-popup");
                t.press(Key::Enter);
            })
            .onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) { t.press(Key::Escape); });
        makeQuestionDialog(QK_TEXT, interview, session)->doModal();
    }
    ask("!Rent", "What is the monthly rent?");
    {
        ScriptedUser user;
        user.onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) {
                // Three decimals make the amount invalid, so Enter brings up the message box and,
                // after it, the same question again.
                t.typeText("1200.505");
                shoot(t, "question-amount");
                t.press(Key::Enter);
            })
            .onMessage("TAVREL: Invalid amount entered.", [](Turn& t) {
                shoot(t, "question-amount-refused");
                t.press(Key::Enter);
            })
            .onDialog(res::IDD_TEXT_QUESTION, [](Turn& t) { t.press(Key::Escape); });
        makeQuestionDialog(QK_TEXT, interview, session)->doModal();
    }
    ask("#Pets", "Are pets allowed in the premises?");
    run(QK_YESNO, res::IDD_YES_NO, "question-yes-no");
    ask("#m,#w,#q,#y,#o", "How often is the rent paid?", { "Monthly", "Weekly", "Quarterly", "Yearly",
                                                            "KEY IN VALUE (another period)" });
    // The choice templates are numbered in a row from two options upwards, so 3 past the first is
    // the one with five.
    run(QK_CHOICE5, res::IDD_CHOICE2 + 3, "question-choice-5");
    ask("#p,#g,#d,#s,#o", "Which extras come with the premises?", { "Swimming pool", "Garage", "Garden",
                                                                   "Storage room", "KEY IN VALUE (other)" });
    // Ticks the third box, Garden, so that the picture shows a checked box beside unchecked ones.
    run(QK_CHECKS5, res::IDD_CHECKS2 + 3, "question-checks-5", [](Turn& t) { t.click(res::IDC_BOX1 + 2); });
    // The dialog opens on today, so without a fixed date the picture would differ from day to day.
    fixToday(CalendarDate{ 5, 3, 1995 });
    ask("@Start", "When does the lease begin?");
    run(QK_DATE, res::IDD_DATE_QUESTION, "question-date");
}

}  // namespace
}  // namespace tavrel::test
