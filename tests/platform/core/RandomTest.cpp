/*
 * Checks the seeded generator's ranges and repeatability. The fixed seeds make each run draw the
 * same numbers, so the coverage checks do not pass or fail by chance.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"

namespace tt {
namespace {

TEST(Random, IntegersAreInTheHalfOpenRangeAndCoverIt) {
    Random random(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int value = random.Range(-2, 3);
        ASSERT_GE(value, -2);
        ASSERT_LT(value, 3);
        seen.insert(value);
    }
    // The values -2, -1, 0, 1 and 2 make five; the upper bound 3 is never drawn.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(random.Range(7, 7), 7) << "an empty range gives its minimum";
    EXPECT_EQ(random.Range(7, 8), 7);
}

TEST(Random, FloatsAreInTheClosedRange) {
    Random random(7);
    // Starting outside the range on the wrong sides lets the first draw replace both.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 5000; ++i) {
        const float value = random.Range(0.8f, 1.2f);
        ASSERT_GE(value, 0.8f);
        ASSERT_LE(value, 1.2f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    EXPECT_LT(lowest, 0.81f);
    EXPECT_GT(highest, 1.19f);
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(123), b(123), c(124);
    bool isDifferent = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.Range(0, 1000);
        EXPECT_EQ(x, b.Range(0, 1000));
        // c draws once per pass like the others, so the three sequences are compared at the same
        // position.
        isDifferent |= x != c.Range(0, 1000);
    }
    EXPECT_TRUE(isDifferent);
}

}  // namespace
}  // namespace tt
