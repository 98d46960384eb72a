#include "platform/DialogUnits.h"

#include <gtest/gtest.h>

namespace {

using namespace tavrel;

// The window layer and tavrel-check both place by these figures, so a
// control's rectangle is the same in each; a half pixel rounds away from zero.
TEST(DialogUnits, RoundToTheNearestPixelHalvesAwayFromZero)
{
    constexpr BaseUnits font{7, 13};
    EXPECT_EQ(horizontalPixels(1, font), 2);    // 1.75
    EXPECT_EQ(horizontalPixels(2, font), 4);    // 3.5
    EXPECT_EQ(horizontalPixels(-2, font), -4);  // -3.5
    EXPECT_EQ(horizontalPixels(0, font), 0);
    EXPECT_EQ(verticalPixels(3, font), 5);      // 4.875
    EXPECT_EQ(verticalPixels(4, font), 7);      // 6.5
    EXPECT_EQ(verticalPixels(-4, font), -7);
    EXPECT_EQ(verticalPixels(1, font), 2);      // 1.625
}

}  // namespace
