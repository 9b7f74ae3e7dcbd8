/*
 * Checks the geometry helpers with y growing downwards and headings in degrees clockwise from
 * straight up. HeadingTo turns two points into a whole heading, with straight up given as 360
 * rather than 0. HeadingVector goes the other way, from a heading to a step of length one, and is
 * also tried outside 1 to 360.
 */
#include "core/heading.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Heading, DistanceOfThreeFourFive) {
    EXPECT_DOUBLE_EQ(Distance(0, 0, 3, 4), 5.0);
}

struct HeadingCase {
    float x2;
    float y2;
    int heading;
};

class HeadingToTest : public testing::TestWithParam<HeadingCase> {};

TEST_P(HeadingToTest, FromOrigin) {
    const HeadingCase& c = GetParam();
    EXPECT_EQ(HeadingTo(0, 0, c.x2, c.y2), c.heading) << "to (" << c.x2 << ", " << c.y2 << ")";
}

// The last four cases fix where the fraction is dropped. For (10, -1) the angle is -5.71 degrees,
// cut towards zero to -5, and 90 - 5 gives 85; cutting the finished 84.29 would give 84.
INSTANTIATE_TEST_SUITE_P(CompassAndTruncation, HeadingToTest,
                         testing::Values(HeadingCase{10, 0, 90}, HeadingCase{0, 10, 180},
                                         HeadingCase{-10, 0, 270}, HeadingCase{0, -10, 360},
                                         HeadingCase{10, -10, 45}, HeadingCase{10, 10, 135},
                                         HeadingCase{-10, 10, 225}, HeadingCase{-10, -10, 315},
                                         // the angle truncated before or after the offset
                                         HeadingCase{10, -1, 85}, HeadingCase{10, 1, 95},
                                         HeadingCase{-10, 1, 265}, HeadingCase{-10, -1, 275}));

TEST(Heading, SamePointGivesAFixedHeading) {
    EXPECT_EQ(HeadingTo(5, 5, 5, 5), HeadingTo(5, 5, 5, 5));
    // No particular heading is required here, only a repeatable one inside the normal range.
    const int h = HeadingTo(5, 5, 5, 5);
    EXPECT_GE(h, 1);
    EXPECT_LE(h, 360);
}

TEST(Heading, VectorQuadrantsAreExactWhereTheyShouldBe) {
    const HeadingStep right = HeadingVector(90);
    EXPECT_EQ(right.dx, 1.0f);
    EXPECT_EQ(right.dy, 0.0f);
    EXPECT_TRUE(std::signbit(right.dy));  // (1, -0)
    const HeadingStep left = HeadingVector(270);
    EXPECT_EQ(left.dx, -1.0f);
    EXPECT_EQ(left.dy, 0.0f);
    EXPECT_FALSE(std::signbit(left.dy));
    const HeadingStep diag = HeadingVector(45);
    EXPECT_NEAR(diag.dx, 0.70710678f, 1e-6);
    EXPECT_NEAR(diag.dy, -0.70710678f, 1e-6);
    for (int up : {0, 360}) {
        const HeadingStep v = HeadingVector(up);
        EXPECT_NEAR(v.dx, 0.0f, 1e-6);
        EXPECT_NE(v.dx, 0.0f);  // about 6e-17 rather than exactly 0
        EXPECT_EQ(v.dy, -1.0f);
    }
}

TEST(Heading, VectorIsSineAndMinusCosineForAnyWholeHeading) {
    // Steps of 7 from -400 pass through negative headings and through more than two full turns.
    for (int h = -400; h <= 800; h += 7) {
        const double rad = h * 0.017453292519943295;
        const HeadingStep v = HeadingVector(h);
        EXPECT_NEAR(v.dx, std::sin(rad), 1e-6) << h;
        EXPECT_NEAR(v.dy, -std::cos(rad), 1e-6) << h;
    }
}
