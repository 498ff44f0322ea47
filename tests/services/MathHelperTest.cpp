#include "services/MathHelper.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace {

TEST(MathHelperGetRandom, StaysInsideBothEndsAndReachesThem) {
    EXPECT_EQ(MathHelper::getRandom(3, 3), 3);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int value = MathHelper::getRandom(0, 1);
        ASSERT_TRUE(value == 0 || value == 1) << value;
        seen.insert(value);
    }
    // 200 fair draws all alike would happen once in 2^199 runs.
    EXPECT_EQ(seen.size(), 2u);
}

TEST(MathHelperGetRandom, HandlesTheWholeRangeAndReversedEnds) {
    for (int i = 0; i < 50; ++i) {
        const int wide = MathHelper::getRandom(INT_MIN, INT_MAX);
        (void)wide; // any int is valid; the point is that no overflow trap fires
        const int reversed = MathHelper::getRandom(5, -5);
        EXPECT_GE(reversed, -5);
        EXPECT_LE(reversed, 5);
    }
}

} // namespace
