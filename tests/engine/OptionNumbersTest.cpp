#include "engine/OptionNumbers.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

using namespace tavrel;
using Fault = BoxList::Fault;

constexpr std::array<bool, 5> none{};
constexpr std::array<bool, 5> first{true};
constexpr std::array<bool, 5> firstAndThird{true, false, true};

// One list, read the same by New from answers, Back and tavrel-build; three
// boxes each time.
TEST(BoxNumbers, AreReadByOneRule)
{
    struct Read {
        const char* text;
        std::array<bool, 5> set;
    };
    for (const Read& read : {Read{"", none}, Read{"1", first}, Read{"1,3", firstAndThird}, Read{"3,1", firstAndThird},
                             Read{"1,1", first}}) {
        const BoxList boxes = readBoxNumbers(read.text, 3);
        EXPECT_EQ(boxes.fault, Fault::none) << read.text;
        EXPECT_EQ(boxes.set, read.set) << read.text;
    }
    for (const char* refused : {",1", "1,,3", "1,4", "4,", "0", "+1", "1, 3", "one"})
        EXPECT_EQ(readBoxNumbers(refused, 3).fault, Fault::notABoxNumber) << refused;
    // A last number left out, or a stray comma: said so by tavrel-build, and
    // no list to offer in the dialog either.
    EXPECT_EQ(readBoxNumbers("1,", 3).fault, Fault::endsWithAComma);
}

TEST(OptionNumber, IsANumberFromOneToTheCountInDigitsOnly)
{
    EXPECT_EQ(optionNumber("2", 2), 2);
    EXPECT_EQ(optionNumber("3", 2), 0);
    EXPECT_EQ(optionNumber("0", 2), 0);
    EXPECT_EQ(optionNumber("+1", 2), 0);
    EXPECT_EQ(optionNumber(" 1", 2), 0);
    EXPECT_EQ(optionNumber("1,", 2), 0);
    EXPECT_EQ(optionNumber("", 2), 0);
}

TEST(BoxNumbersText, IsReadBackAsTheSameBoxes)
{
    const bool set[] = {true, false, true};
    EXPECT_EQ(boxNumbers(set), "1,3");
    EXPECT_EQ(readBoxNumbers(boxNumbers(set), 3).set, firstAndThird);
    const bool unset[] = {false, false};
    EXPECT_EQ(boxNumbers(unset), "");
}

}  // namespace
