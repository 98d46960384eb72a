/*
 * Checks the month lengths and the date text. Months are numbered from 0 and days from 1, and the
 * year is a number for daysInMonth but text for formatDateText.
 */
#include "engine/DateText.h"

#include <gtest/gtest.h>

#include <ostream>
namespace {

struct MonthCase {
    const char* name;
    int monthIndex;
    int year;
    int days;

    friend void PrintTo(const MonthCase& c, std::ostream* os) { *os << c.name; }
};

class DaysInMonth : public testing::TestWithParam<MonthCase> {};

TEST_P(DaysInMonth, CountsTheDaysOfTheMonth)
{
    EXPECT_EQ(tavrel::daysInMonth(GetParam().monthIndex, GetParam().year), GetParam().days);
}

// 1996 divides by four and gives 29 days, 1997 does not and gives 28. An index outside 0 to 11 is
// answered with 30.
INSTANTIATE_TEST_SUITE_P(Cases, DaysInMonth, testing::Values(
    MonthCase{"january", 0, 1995, 31},
    MonthCase{"april", 3, 1995, 30},
    MonthCase{"december", 11, 1995, 31},
    MonthCase{"february", 1, 1997, 28},
    MonthCase{"february_leap", 1, 1996, 29},
    // No century rule: every fourth year is a leap year.
    MonthCase{"february_2000", 1, 2000, 29},
    MonthCase{"february_1900", 1, 1900, 29},
    MonthCase{"no_month", -1, 1995, 30},
    MonthCase{"past_december", 12, 1995, 30}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateText, ReadsMonthDayCommaYear)
{
    EXPECT_EQ(tavrel::formatDateText("September", 30, "2020"), "September 30, 2020");
    // Index 2 is March, as January is 0. An index past December gives an empty name.
    EXPECT_EQ(tavrel::formatDateText(tavrel::monthName(2), 1, "1995"), "March 1, 1995");
    EXPECT_EQ(tavrel::monthName(0), "January");
    EXPECT_EQ(tavrel::monthName(11), "December");
    EXPECT_EQ(tavrel::monthName(12), "");
}

}  // namespace
