#include "core/random.h"

#include <gtest/gtest.h>

#include <set>

TEST(Random, FirstDrawAfterSeedingWithOneIs41) {
    SeedRandom(1);
    EXPECT_EQ(Rand(), 41);
    EXPECT_EQ(Rand(), 18467);
    EXPECT_EQ(Rand(), 6334);
}

TEST(Random, RawDrawsStayIn15Bits) {
    SeedRandom(0xDEADBEEF);
    for (int i = 0; i < 10000; ++i) {
        const int r = Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

TEST(Random, RangeIsInclusiveAndCoversEveryValue) {
    ResetRandomForTest();
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        const int v = RandomInRange(10, 15);
        ASSERT_GE(v, 10);
        ASSERT_LE(v, 15);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
}

TEST(Random, FirstRangeSeedsFromTheClockThenFollowsTheGenerator) {
    ResetRandomForTest();
    RandomInRange(0, 0);  // seeds, and consumes one draw
    SeedRandom(1);
    // A zero-width range still consumes a draw: the next raw draw is the second of the sequence.
    EXPECT_EQ(RandomInRange(0, 0), 0);
    EXPECT_EQ(Rand(), 18467);
    SeedRandom(1);
    EXPECT_EQ(RandomInRange(100, 109), 100 + 41 % 10);
}
