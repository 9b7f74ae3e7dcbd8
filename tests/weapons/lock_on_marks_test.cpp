#include "weapons/lock_on_marks.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

// Claims in the order a pass makes them, from its last projectile to its first.
TEST(LockOnMarks, OnlyTheFirstClaimOfATargetsFrameDrawsIt) {
    struct Claim {
        std::size_t target;
        int frame;
        bool draws;
    };
    const Claim claims[] = {
        {0, 3, true},
        {0, 3, false},
        {0, 4, true},
        {1, 3, true},
        {0, 3, false},
        {40, 31, true},
        {40, 0, true},
        {40, 31, false},
        {2, 0, true},
        {1, 3, false},
        // Frames the marks cannot number claim nothing: each is drawn.
        {0, -1, true},
        {0, -1, true},
        {0, 32, true},
        {0, 32, true},
    };
    LockOnMarks marks;
    int i = 0;
    for (const Claim& c : claims) {
        EXPECT_EQ(marks.ClaimLast(c.target, c.frame), c.draws) << "claim " << i;
        ++i;
    }
}

}  // namespace
