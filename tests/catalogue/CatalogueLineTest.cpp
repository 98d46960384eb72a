/*
 * Checks the functions that take a single catalogue line apart: the text shown for a node, its
 * level mark, its first word and its parsed key. Each check passes one string and compares the
 * result, so no file, catalogue or shared state is involved and the order of the tests does not
 * matter. Most rules are tables of rows fed to one parameterised test, and a row's name becomes
 * part of the test's name. A new rule is added as a new row with a unique name made of letters,
 * digits and underscores.
 */
#include "catalogue/CatalogueLine.h"

#include <gtest/gtest.h>

namespace {

// PrintTo makes a failure report show the row's name instead of its raw bytes.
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

// In the plain case the text starts right after the depth digit before the first "<" and ends at
// the next ";". In "1;1;D; 2   -<Homes>;\lists\homes.lst" that leaves "   -<Homes>", without key,
// digit and path. A line without "<" is shown whole.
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

// An empty mark and no mark differ: "" means that the dash follows at once, nullopt that the line
// has nothing after the key and its blank.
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

// One blank after the key belongs to the key and is dropped; further blanks count. "1;I;   2-x"
// has three, so the mark is "  2" with two.
INSTANTIATE_TEST_SUITE_P(Cases, LevelMark, testing::Values(
    MarkCase{"digit_and_blanks", "1;1;D; 2   -<Homes>", "2   "},
    MarkCase{"blanks_before_digit", "1;I;   2-x", "  2"},
    MarkCase{"no_dash_runs_to_end", "1;I; 3 abc", "3 abc"},
    MarkCase{"dash_right_after_blank", "1;I; -x", ""},
    MarkCase{"nothing_after_key", "1;I;", std::nullopt},
    MarkCase{"only_the_blank_after_key", "1;I; ", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Applied to a node line this gives the key. A leading blank is not skipped, so the word before it
// is empty.
TEST(FirstWord, EndsAtTheFirstBlank)
{
    EXPECT_EQ(tavrel::firstWord("4;2;D; 2 -<x>"), "4;2;D;");
    EXPECT_EQ(tavrel::firstWord("noblank.bld"), "noblank.bld");
    EXPECT_EQ(tavrel::firstWord(" lead"), "");
}

struct KeyCase {
    const char* name;
    friend void PrintTo(const KeyCase& row, std::ostream* os) { *os << row.name; }
    const char* key;
    std::optional<tavrel::NodeKey> parsed;
};

class ParseNodeKey : public testing::TestWithParam<KeyCase> {};

TEST_P(ParseNodeKey, AcceptsOnlyWellFormedKeys)
{
    EXPECT_EQ(tavrel::parseNodeKey(GetParam().key), GetParam().parsed);
}

// The accepted rows set the form: numbers from 1 to 99 without leading zeros, each closed by ";",
// then one capital marker with its own ";". A key that departs from it is refused whole; no part
// of it is returned.
INSTANTIATE_TEST_SUITE_P(Cases, ParseNodeKey, testing::Values(
    KeyCase{"top_level", "4;I;", tavrel::NodeKey{{4}, 'I'}},
    KeyCase{"documents_below", "4;2;D;", tavrel::NodeKey{{4, 2}, 'D'}},
    KeyCase{"two_digits", "99;10;1;I;", tavrel::NodeKey{{99, 10, 1}, 'I'}},
    KeyCase{"zero", "0;I;", std::nullopt},
    KeyCase{"leading_zero", "4;02;D;", std::nullopt},
    KeyCase{"three_digits", "100;I;", std::nullopt},
    KeyCase{"no_number", "I;", std::nullopt},
    KeyCase{"lower_case_marker", "4;i;", std::nullopt},
    KeyCase{"two_markers", "4;I;D;", std::nullopt},
    KeyCase{"no_closing_semicolon", "4;I", std::nullopt},
    KeyCase{"blank_before_number", " 4;I;", std::nullopt},
    // 15 numbers and the marker: 32 characters.
    KeyCase{"longer_than_31", "1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;I;", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParseNodeKey, TakesAKeyOfExactly31Characters)
{
    // Thirteen times "1;" is 26 characters, "11;" makes 29 and "I;" makes 31. The two-digit number
    // brings the length to the limit with 14 numbers, one character short of the refused row
    // above.
    const std::optional<tavrel::NodeKey> parsed = tavrel::parseNodeKey("1;1;1;1;1;1;1;1;1;1;1;1;1;11;I;");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->numbers.size(), 14u);
}

}  // namespace
