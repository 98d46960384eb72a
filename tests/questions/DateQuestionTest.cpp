// The date question with today fixed, as a person picks a date.
#include "QuestionTest.h"

#include <string>

#include "engine/AnswerTable.h"
#include "platform/Today.h"
#include "questions/DateQuestionDialog.h"

namespace tavrel::test {
namespace {

using ui::testing::ScriptedUser;
using ui::testing::Turn;

// Runs the date dialog against a today that each test fixes, then checks its lists, its date text
// and what was stored. The order is the same throughout: fix today, queue the scripted turn, build
// the dialog and call doModal, which runs the queued lambda while the dialog waits. CalendarDate
// takes day, month and year with the month counted from 1, while list positions count from 0, so
// June is month 6 but position 5.
class DateQuestion : public QuestionTest {
protected:
    void SetUp() override
    {
        // The base goes first, because it prepares the interview that ask then writes the question
        // into.
        QuestionTest::SetUp();
        ask("@Start", "Start of the lease");
    }
    // fixToday belongs to no object, so a fixed date would outlive the test; nullopt takes it off
    // before the next one runs.
    void TearDown() override { fixToday(std::nullopt); }

    static std::string dateText(const Turn& t) { return t.dialog()->itemText(res::IDC_ANSWER, 131); }
    // The length of the day list follows the month and year chosen, so it shows whether the list
    // was refilled after a change.
    static int dayCount(const Turn& t) { return t.dialog()->listCount(res::IDC_DAY); }
};

TEST_F(DateQuestion, OpensOnTodayAndContinueStoresItUntouched)
{
    fixToday(CalendarDate{ 7, 6, 2016 });
    ScriptedUser user;
    user.onDialog(res::IDD_DATE_QUESTION, "Lease", [](Turn& t) {
        const ui::Dialog& d = *t.dialog();
        EXPECT_EQ(d.listCount(res::IDC_MONTH), 12);
        EXPECT_EQ(d.listItemText(res::IDC_MONTH, 0, 131), "January");
        EXPECT_EQ(d.listItemText(res::IDC_MONTH, 11, 131), "December");
        EXPECT_EQ(d.listSelection(res::IDC_MONTH), 5);
        EXPECT_EQ(d.listSelection(res::IDC_DAY), 6);
        // Compared by its text and not by position, since the first year in the list can depend on
        // today.
        EXPECT_EQ(d.listItemText(res::IDC_YEAR, d.listSelection(res::IDC_YEAR), 131), "2016");
        EXPECT_EQ(dayCount(t), 30);
        EXPECT_EQ(dateText(t), "June 7, 2016");
        t.click(res::IDOK);
    });
    DateQuestionDialog dialog(interview, session);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "@Start|Start of the lease|June 7, 2016" }));
}

TEST_F(DateQuestion, AChangeOfMonthOrYearKeepsTheDayOrTakesTheMonthsLastDay)
{
    // A 31st in a leap year: February shortens it to 29, and February of the next year shortens it
    // again to 28.
    fixToday(CalendarDate{ 31, 1, 1996 });
    ScriptedUser user;
    user.onDialog(res::IDD_DATE_QUESTION, [](Turn& t) {
        EXPECT_EQ(dateText(t), "January 31, 1996");
        t.selectItem(res::IDC_MONTH, 1);
        EXPECT_EQ(dayCount(t), 29);
        EXPECT_EQ(dateText(t), "February 29, 1996");
        // With today in 1996 the list begins at 1980, so 1997 is at position 17.
        t.selectItem(res::IDC_YEAR, 1997 - 1980);
        EXPECT_EQ(dayCount(t), 28);
        EXPECT_EQ(dateText(t), "February 28, 1997");
        t.selectItem(res::IDC_MONTH, 2);
        EXPECT_EQ(dayCount(t), 31);
        EXPECT_EQ(dateText(t), "March 28, 1997");  // day 28 still exists
        t.selectItem(res::IDC_DAY, 4);
        EXPECT_EQ(dateText(t), "March 5, 1997");
        t.click(res::IDOK);
    });
    DateQuestionDialog dialog(interview, session);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "@Start|Start of the lease|March 5, 1997" }));
}

TEST_F(DateQuestion, FebruaryOf2000HasTwentyNineDays)
{
    // 2000 is divisible by 100 but also by 400, so it is a leap year. The 15th exists in February
    // and is kept.
    fixToday(CalendarDate{ 15, 1, 2000 });
    ScriptedUser user;
    user.onDialog(res::IDD_DATE_QUESTION, [](Turn& t) {
        t.selectItem(res::IDC_MONTH, 1);
        EXPECT_EQ(dayCount(t), 29);
        EXPECT_EQ(dateText(t), "February 15, 2000");
        t.click(res::IDCANCEL);
    });
    DateQuestionDialog dialog(interview, session);
    EXPECT_EQ(dialog.doModal(), res::IDCANCEL);
    EXPECT_EQ(interview.answers.answerCount(), 0);
}

TEST_F(DateQuestion, TheYearListRunsFrom1980ToTwentyYearsAfterTodayAndAtLeastTo2020)
{
    struct Row {
        int year;
        int first, last;
    };
    // The end is the later of today plus 20 and 2020: 1990 gives 2010, raised to 2020, while 2001
    // gives 2021. The start is 1980 unless today is earlier, so 1975 starts the list itself and
    // can still be selected.
    for (const Row row : { Row{ 1990, 1980, 2020 }, Row{ 2000, 1980, 2020 }, Row{ 2001, 1980, 2021 },
                           Row{ 2026, 1980, 2046 }, Row{ 1975, 1975, 2020 } }) {
        fixToday(CalendarDate{ 1, 3, row.year });
        ScriptedUser user;
        user.onDialog(res::IDD_DATE_QUESTION, [&](Turn& t) {
            const ui::Dialog& d = *t.dialog();
            const int count = d.listCount(res::IDC_YEAR);
            ASSERT_EQ(count, row.last - row.first + 1) << row.year;
            EXPECT_EQ(d.listItemText(res::IDC_YEAR, 0, 131), std::to_string(row.first));
            EXPECT_EQ(d.listItemText(res::IDC_YEAR, count - 1, 131), std::to_string(row.last));
            EXPECT_EQ(dateText(t), "March 1, " + std::to_string(row.year));
            t.click(res::IDCANCEL);
        });
        DateQuestionDialog dialog(interview, session);
        dialog.doModal();
    }
}

TEST_F(DateQuestion, TheDateTextCannotBeTypedInto)
{
    fixToday(CalendarDate{ 7, 6, 2016 });
    ScriptedUser user;
    user.onDialog(res::IDD_DATE_QUESTION, [](Turn& t) {
        // The shown date must survive the typing, and Continue must store that date and not the
        // typed text.
        t.typeInto(res::IDC_ANSWER, "1 April");
        EXPECT_EQ(dateText(t), "June 7, 2016");
        t.click(res::IDOK);
    });
    DateQuestionDialog dialog(interview, session);
    EXPECT_EQ(dialog.doModal(), res::IDOK);
    EXPECT_EQ(slotsOf(interview.answers), (Slots{ "@Start|Start of the lease|June 7, 2016" }));
}

}  // namespace
}  // namespace tavrel::test
