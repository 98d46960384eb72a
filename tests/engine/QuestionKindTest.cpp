#include "engine/QuestionKind.h"

#include <gtest/gtest.h>

namespace tavrel {
namespace {

struct KindRow {
    QuestionKind kind;
    bool choice;
    bool checkBoxes;
    int options;
};

// The rows sit at the edges of the two numbered ranges: the kinds just
// outside them carry a number too, but are no choice.
constexpr KindRow kindRows[] = {
    { QK_YESNO, false, false, 0 },        // 1 is below the choices
    { QK_CHOICE2, true, false, 2 },
    { QK_CHOICE5, true, false, 5 },
    { QK_END, false, false, 0 },
    { QK_CHECK_YESNO, false, false, 0 },  // one box is a kind of its own
    { QK_CHECKS2, false, true, 2 },
    { QK_CHECKS5, false, true, 5 },
    { QK_DATE, false, false, 0 },
    { QK_STOP, false, false, 0 },
};

TEST(QuestionKindTest, ChoiceAndCheckBoxRangesEndAtTheirLastOption)
{
    for (const KindRow& row : kindRows) {
        SCOPED_TRACE(static_cast<int>(row.kind));
        EXPECT_EQ(isChoice(row.kind), row.choice);
        EXPECT_EQ(isCheckBoxes(row.kind), row.checkBoxes);
        EXPECT_EQ(optionCount(row.kind), row.options);
    }
}

}  // namespace
}  // namespace tavrel
