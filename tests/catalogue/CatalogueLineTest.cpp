#include "catalogue/CatalogueLine.h"

#include <gtest/gtest.h>

namespace {

struct DisplayCase {
    const char* name;
    friend void PrintTo(const DisplayCase& row, std::ostream* os) { *os << row.name; }
    const char* line;
    const char* display;
};

class NodeDisplayText : public testing::TestWithParam<DisplayCase> {};

TEST_P(NodeDisplayText, FollowsTheDisplayRule)
{
    EXPECT_EQ(tavrel::nodeDisplayText(GetParam().line), GetParam().display);
}

INSTANTIATE_TEST_SUITE_P(Cases, NodeDisplayText, testing::Values(
    DisplayCase{"no_angle_shown_whole", "4;I; 1 Loans", "4;I; 1 Loans"},
    DisplayCase{"dash_right_after_digit", "4;I; 1-<Loans>;x;y", "-<Loans>"},
    // The blanks between the depth digit and the "-" indent the text.
    DisplayCase{"blanks_before_dash", "1;1;D; 2   -<Homes>;\\lists\\homes.lst", "   -<Homes>"},
    DisplayCase{"blanks_before_angle", "1;I; 1 - <Leases>", " - <Leases>"},
    DisplayCase{"no_semicolon_after", "1;1;D; 2 -<Homes>\\lists\\h.lst", " -<Homes>\\lists\\h.lst"},
    DisplayCase{"semicolon_before_angle_after_semicolon", "1;I; 1-;;<a>;b", "1<a>;b"},
    DisplayCase{"leading_semicolon_of_text_not_cut", "1;I; 1a;<b>;c", ";<b>"},
    DisplayCase{"only_first_angle_counts", "1;I; 1-<a> x <b>;c", "-<a> x <b>"},
    // After a ";" the digit rule takes over and nothing is cut.
    DisplayCase{"digit_after_semicolon", "4;I;1  <Leases>;x", "1  <Leases>;x"},
    DisplayCase{"digit_after_semicolon_two_digit_key", "12;I;1 <Leases>", "12 <Leases>"},
    DisplayCase{"without_key", "1 -<a>", " -<a>"},
    DisplayCase{"blanks_back_to_line_start", "   -<a>", "   -<a>"},
    DisplayCase{"nothing_but_blanks_before_angle", "  <a>", "  <a>"},
    DisplayCase{"angle_first", "<a>", "<a>"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MarkCase {
    const char* name;
    friend void PrintTo(const MarkCase& row, std::ostream* os) { *os << row.name; }
    const char* line;
    std::optional<std::string_view> mark;
};

class LevelMark : public testing::TestWithParam<MarkCase> {};

TEST_P(LevelMark, IsTheTextBetweenKeyAndDash)
{
    EXPECT_EQ(tavrel::levelMark(GetParam().line), GetParam().mark);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelMark, testing::Values(
    MarkCase{"digit_and_blanks", "1;1;D; 2   -<Homes>", "2   "},
    MarkCase{"blanks_before_digit", "1;I;   2-x", "  2"},
    MarkCase{"no_dash_runs_to_end", "1;I; 3 abc", "3 abc"},
    MarkCase{"dash_right_after_blank", "1;I; -x", ""},
    MarkCase{"nothing_after_key", "1;I;", std::nullopt},
    MarkCase{"only_the_blank_after_key", "1;I; ", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstWord, EndsAtTheFirstBlank)
{
    EXPECT_EQ(tavrel::firstWord("4;2;D; 2 -<x>"), "4;2;D;");
    EXPECT_EQ(tavrel::firstWord("noblank.bld"), "noblank.bld");
    EXPECT_EQ(tavrel::firstWord(" lead"), "");
}

}  // namespace
