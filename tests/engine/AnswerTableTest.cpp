/*
 * Checks how the answer table of a fresh interview stores, finds and forgets answers, and how one
 * name is picked out of a comma-separated list. A test fills slots either whole with appendAnswer
 * or field by field, closing each with advanceSlot, and then looks at them through findAnswer,
 * anyNameInText or slotsOf, which shows a slot as name|prompt|value. The list picker needs no
 * table, so it runs from rows of parameters.
 */
#include "FreshInterview.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using tavrel::test::FreshInterview;
using tavrel::test::slotsOf;

using AnswerTableTest = FreshInterview;

TEST_F(AnswerTableTest, FindsTheLowestSlotWithExactlyTheName)
{
    auto& table = interview.answers;
    table.appendAnswer("@2", "first", "one");
    table.appendAnswer("#Pets", "", "Yes");
    table.appendAnswer("@2", "second", "two");
    ASSERT_NE(table.findAnswer("@2"), nullptr);
    EXPECT_EQ(table.findAnswer("@2")->value, "one");
    EXPECT_NE(table.findAnswer("#Pets"), nullptr);
    EXPECT_EQ(table.findAnswer("#Pets "), nullptr);  // a trailing blank is part of the name
    EXPECT_EQ(table.findAnswer("#pets"), nullptr);
    EXPECT_EQ(table.findAnswer("#Pet"), nullptr);
    EXPECT_EQ(table.findAnswer(""), nullptr);
}

TEST_F(AnswerTableTest, FillsASlotInStepsAndSkippedSlotsMatchNothing)
{
    auto& table = interview.answers;
    table.setSlotPrompt("Which?");
    table.advanceSlot();
    table.setSlotName("#b");
    table.setSlotValue("bee");
    table.advanceSlot();
    EXPECT_EQ(slotsOf(table), (std::vector<std::string>{"|Which?|", "#b||bee"}));
    // Comparing addresses shows that the look-up returns the stored slot itself, not a copy.
    EXPECT_EQ(table.findAnswer("#b"), &table.slot(1));
    // Slot 0 has no name, and an empty string is a substring of every text, so the search has to
    // pass over such slots.
    EXPECT_FALSE(table.anyNameInText("anything at all"));
}

TEST_F(AnswerTableTest, FindsAnyNameInsideATextAsASubstring)
{
    auto& table = interview.answers;
    table.advanceSlot();  // an empty name never matches
    table.appendAnswer("#Pets", "", "");
    // The longer #Pets2 counts as a hit because it contains #Pets; the shorter #Pet below does
    // not.
    EXPECT_TRUE(table.anyNameInText("#if# #Pets2"));
    EXPECT_TRUE(table.anyNameInText("#if# #Cars #Pets"));
    EXPECT_FALSE(table.anyNameInText("#if# #pets"));
    EXPECT_FALSE(table.anyNameInText("#if# #Pet"));
}

TEST_F(AnswerTableTest, CutsTextsToTheirFieldsButKeepsTheLongestAmountInWords)
{
    auto& table = interview.answers;
    // Each text is longer than its field, so one append shows all three cuts: 40 to 31, 140 to 131
    // and 700 to 584.
    table.appendAnswer(std::string(40, 'n'), std::string(140, 'p'), std::string(700, 'v'));
    EXPECT_EQ(table.slot(0).name.size(), 31u);
    EXPECT_EQ(table.slot(0).prompt.size(), 131u);
    // Room for 146 characters of four bytes each: the store rules count a
    // typed text's characters in the library's set before it comes here.
    EXPECT_EQ(table.slot(0).value.size(), 146u * 4);
}

TEST_F(AnswerTableTest, GrowsPastAHundredSlots)
{
    auto& table = interview.answers;
    for (int i = 0; i < 250; ++i)
        table.appendAnswer("#" + std::to_string(i), "", std::to_string(i));
    EXPECT_EQ(table.answerCount(), 250);
    // The first slot is read again after the growth, to show that early answers survive it.
    EXPECT_EQ(table.findAnswer("#0")->value, "0");
    EXPECT_EQ(table.findAnswer("#249")->value, "249");
}

TEST_F(AnswerTableTest, ANewInterviewSeesNothingOfTheLastOne)
{
    auto& table = interview.answers;
    table.appendAnswer("@1", "", "old");
    table.releaseAnswers();
    table.resetAnswers();
    EXPECT_EQ(table.answerCount(), 0);
    EXPECT_EQ(table.findAnswer("@1"), nullptr);
    // Only the prompt is set, so a name or value left over from the old slot 0 would show in the
    // result.
    table.setSlotPrompt("new");
    table.advanceSlot();
    EXPECT_EQ(slotsOf(table), (std::vector<std::string>{"|new|"}));
}

struct ChoiceNameCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* list;
    // Counts from 1; 0 or a number past the last piece gives an empty result.
    int n;
    const char* result;

    friend void PrintTo(const ChoiceNameCase& c, std::ostream* os) { *os << c.name; }
};

class ChoiceName : public testing::TestWithParam<ChoiceNameCase> {};

TEST_P(ChoiceName, PicksTheNthNonEmptyPiece)
{
    EXPECT_EQ(tavrel::choiceName(GetParam().list, GetParam().n), GetParam().result);
}

// In "#a,,#b" the empty middle piece is skipped, so piece 2 is #b. The last row's 37 characters
// are cut to 31, the same length the table keeps of a name.
INSTANTIATE_TEST_SUITE_P(Cases, ChoiceName, testing::Values(
    ChoiceNameCase{"first", "@1,@2", 1, "@1"},
    ChoiceNameCase{"empty_piece_not_counted", "#a,,#b", 2, "#b"},
    ChoiceNameCase{"leading_and_trailing_commas", ",#a,#b,", 2, "#b"},
    ChoiceNameCase{"caret_becomes_hash", "^x,^y", 2, "#y"},
    ChoiceNameCase{"only_the_first_caret", "^x^y", 1, "#x^y"},
    ChoiceNameCase{"no_choice_zero", "#a,#b", 0, ""},
    ChoiceNameCase{"too_few_pieces", "#a", 3, ""},
    ChoiceNameCase{"empty_list", "", 1, ""},
    ChoiceNameCase{"cut_to_a_name", "#abcdefghijklmnopqrstuvwxyz0123456789", 1, "#abcdefghijklmnopqrstuvwxyz0123"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
