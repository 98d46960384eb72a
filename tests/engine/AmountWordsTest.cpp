/*
 * Checks how an amount is spelled in words for a cheque, and which typed texts count as an amount.
 * Two tables of named rows each feed one parameterized test, which compares a single call with its
 * row; a plain test pins the length of the longest text. Both functions stop at the same limit:
 * 999999999999.99 is taken and 1000000000000 is refused, as a number and as text.
 */
#include "engine/AmountWords.h"

#include <gtest/gtest.h>

#include <ostream>
#include <cmath>
#include <limits>
#include <string>

namespace {

struct WordsCase {
    const char* name;
    double amount;
    const char* words;  // empty: the amount is refused

    // GoogleTest finds this by argument-dependent lookup and shows the row's name in place of its
    // raw bytes.
    friend void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.name; }
};

class AmountWords : public testing::TestWithParam<WordsCase> {};

TEST_P(AmountWords, SpellsTheAmountInChequeStyle)
{
    // Starts filled so that a refused amount has to clear the text: were it left untouched, the
    // comparison with "" would fail.
    std::string text = "left over";
    const bool ok = tavrel::amountInWords(GetParam().amount, text);
    EXPECT_EQ(text, GetParam().words);
    // Even zero gives " & no/100", so an empty text can only mean a refusal.
    EXPECT_EQ(ok, !text.empty());
}

// The words begin with a blank, and a part that is zero adds none: 1000001 has no "thousand", and
// 0.01 starts at the "&". Cents are not padded to two digits. 0.999 has 0 units and 99.9 cents,
// which round to 100, hence "100/100". The last argument makes each row's name part of its test's
// name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AmountWords, testing::Values(
    WordsCase{"zero", 0, " & no/100"},
    WordsCase{"one_cent", 0.01, " & 1/100"},
    // 0.29 is slightly less than 0.29 in a double; the half cent lifts it.
    WordsCase{"cents_29", 0.29, " & 29/100"},
    WordsCase{"half", 0.5, " & 50/100"},
    WordsCase{"one", 1, " one & no/100"},
    WordsCase{"ten", 10, " ten & no/100"},
    WordsCase{"eleven", 11, " eleven & no/100"},
    WordsCase{"fourteen", 14, " fourteen & no/100"},
    WordsCase{"nineteen", 19, " nineteen & no/100"},
    WordsCase{"twenty", 20, " twenty & no/100"},
    WordsCase{"twenty_one", 21, " twenty one & no/100"},
    WordsCase{"hundred", 100, " one hundred & no/100"},
    WordsCase{"hundred_one", 101, " one hundred one & no/100"},
    WordsCase{"hundred_fifteen", 115, " one hundred fifteen & no/100"},
    WordsCase{"hundred_nineteen", 419, " four hundred nineteen & no/100"},
    WordsCase{"rent", 750, " seven hundred fifty & no/100"},
    WordsCase{"thousand", 1000, " one thousand & no/100"},
    WordsCase{"thousand_one", 1001, " one thousand one & no/100"},
    WordsCase{"fourteen_thousand", 14014, " fourteen thousand fourteen & no/100"},
    WordsCase{"with_cents", 1200.50, " one thousand two hundred & 50/100"},
    WordsCase{"million", 1000000, " one million & no/100"},
    WordsCase{"million_one", 1000001, " one million one & no/100"},
    WordsCase{"all_groups_but_billions", 12345678.90,
              " twelve million three hundred forty five thousand six hundred seventy eight & 90/100"},
    WordsCase{"billion", 1000000000, " one billion & no/100"},
    WordsCase{"largest", 999999999999.99,
              " nine hundred ninety nine billion nine hundred ninety nine million nine hundred"
              " ninety nine thousand nine hundred ninety nine & 99/100"},
    // The cents part is not carried into the units.
    WordsCase{"fraction_rounds_to_100", 0.999, " & 100/100"},
    WordsCase{"too_large", 1000000000000, ""},
    WordsCase{"negative", -0.01, ""},
    WordsCase{"not_a_number", std::numeric_limits<double>::quiet_NaN(), ""},
    WordsCase{"infinite", std::numeric_limits<double>::infinity(), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Each group " seven hundred seventy seven" has 28 characters, four make 112; " billion", "
// million" and " thousand" add 25 and " & 77/100" adds 9, in all 146. With nines a group has only
// 25, so the larger amount is 12 shorter.
TEST(AmountWords, TheLongestTextHas146Characters)
{
    std::string text;
    ASSERT_TRUE(tavrel::amountInWords(777777777777.77, text));
    EXPECT_EQ(text.size(), 146u);
    ASSERT_TRUE(tavrel::amountInWords(999999999999.99, text));
    EXPECT_EQ(text.size(), 134u);
}

struct AmountTextCase {
    const char* name;
    const char* text;
    bool valid;

    friend void PrintTo(const AmountTextCase& c, std::ostream* os) { *os << c.name; }
};

class ValidAmount : public testing::TestWithParam<AmountTextCase> {};

TEST_P(ValidAmount, AcceptsOnlyFiguresWithTwoDecimalsAtMost)
{
    EXPECT_EQ(tavrel::isValidAmount(GetParam().text), GetParam().valid);
}

// The limit is twelve digits before the point, not counting leading zeros. Digits may be missing
// on either side of the point, or on both, but the empty text is refused.
INSTANTIATE_TEST_SUITE_P(Cases, ValidAmount, testing::Values(
    AmountTextCase{"whole", "1234", true},
    AmountTextCase{"two_decimals", "1200.50", true},
    AmountTextCase{"one_decimal", "12.3", true},
    AmountTextCase{"point_last", "5.", true},
    AmountTextCase{"point_first", ".5", true},
    AmountTextCase{"lone_point", ".", true},
    AmountTextCase{"largest", "999999999999.99", true},
    // Leading zeros do not make an amount larger.
    AmountTextCase{"leading_zeros", "000999999999999.99", true},
    AmountTextCase{"empty", "", false},
    AmountTextCase{"three_decimals", "12.345", false},
    AmountTextCase{"two_points", "1.2.3", false},
    AmountTextCase{"two_points_together", "..", false},
    AmountTextCase{"thousands_comma", "1,200.50", false},
    AmountTextCase{"dollar_sign", "$5", false},
    AmountTextCase{"minus", "-5", false},
    AmountTextCase{"leading_blank", " 5", false},
    AmountTextCase{"trailing_blank", "5 ", false},
    AmountTextCase{"exponent", "1e5", false},
    AmountTextCase{"thirteen_digits", "1000000000000", false},
    AmountTextCase{"thirteen_digits_with_cents", "1000000000000.00", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
