/*
 * Checks the star field at two levels: single stars moved, drawn and erased by hand, and the
 * process-wide field moved as a whole. The tests that draw start a game first, then read the
 * results back from the pixels of the shared canvas's back buffer. Star positions are floats, so
 * drawing and erasing are checked at the truncated pixel.
 */
#include "gfx/starfield.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/headless/headless_host.h"
#include "support/game_test.h"

using zentrix_test::StartGame;

TEST(Starfield, EveryStarIsWholeInRangeAndItsSpeedMatchesItsBrightness) {
    // Grey 30 s - 195 for the class s = 10 ... 15, speed s times the float 0.1.
    std::map<int, float> speedOfGrey;
    // The greys run from 105 (s = 10) to 255 (s = 15), with speeds from 1.0 to 1.5. The product is
    // formed in float, because the speeds are compared exactly below.
    for (int s = 10; s <= 15; ++s) speedOfGrey[30 * s - 195] = static_cast<float>(s) * 0.1f;
    Starfield fresh;  // made now, as the process-wide field was before the entry point
    for (const Starfield* field : {&fresh, &stars}) {
        ASSERT_EQ(field->size(), 180u);
        for (const Star& s : *field) {
            EXPECT_EQ(s.x, std::floor(s.x));
            EXPECT_GE(s.x, 0.0f);
            EXPECT_LE(s.x, 634.0f);
            if (field == &fresh) {  // other tests may have moved the process-wide stars
                EXPECT_EQ(s.y, std::floor(s.y));
                EXPECT_GE(s.y, 0.0f);
                EXPECT_LE(s.y, 436.0f);
            }
            const int r = s.colour & 0xFF;
            EXPECT_EQ(s.colour, raster::Rgb(r, r, r));
            ASSERT_TRUE(speedOfGrey.count(r)) << r;
            EXPECT_EQ(s.speed, speedOfGrey.at(r));
        }
    }
}

TEST(Starfield, AStarExactlyAtTheBottomWaitsAFrameThenWrapsToTheTop) {
    StartGame();
    const int bottom = theCanvas.clientRect.bottom;  // 436
    Star s;
    s.x = 50;
    // 434.5 + 1.5 is exactly 436 in binary, so the equality below holds without a tolerance. Row
    // 436 is one past the last row, hence no lit pixel.
    s.y = static_cast<float>(bottom) - 1.5f;
    s.speed = 1.5f;
    s.colour = raster::Rgb(255, 255, 255);
    s.MoveAndDraw(theCanvas);
    EXPECT_EQ(s.y, static_cast<float>(bottom));  // not greater than the height: kept
    EXPECT_EQ(zentrix_test::CountLit(theCanvas.BackBuffer(), theCanvas.clientRect), 0);
    s.MoveAndDraw(theCanvas);
    EXPECT_EQ(s.y, 0.0f);
    EXPECT_EQ(theCanvas.BackBuffer().GetColor(50, 0), s.colour);
    s.Erase(theCanvas);
    EXPECT_EQ(theCanvas.BackBuffer().GetColor(50, 0), 0u);
}

TEST(Starfield, ErasingWritesBlackEvenOverAnotherPicture) {
    StartGame();
    Star s;
    s.x = 20.0f;
    s.y = 30.7f;
    theCanvas.SetPixel(20, 30, raster::Rgb(0, 255, 0));
    s.Erase(theCanvas);
    EXPECT_EQ(theCanvas.BackBuffer().GetColor(20, 30), 0u);
}

TEST(Starfield, TheFieldMovesEveryStarByItsSpeed) {
    StartGame();
    // A copy, since the move changes the stars in place and the old positions are needed.
    const Starfield before = stars;
    MoveAndDrawStars();
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const float expected = before[i].y + before[i].speed;
        if (expected > 436.0f) {
            EXPECT_EQ(stars[i].y, 0.0f);
        } else {
            EXPECT_EQ(stars[i].y, expected);
        }
        EXPECT_EQ(theCanvas.BackBuffer().GetColor(static_cast<int>(stars[i].x),
                                                  static_cast<int>(stars[i].y)) != 0,
                  stars[i].y < 436.0f && stars[i].x < 634.0f);  // column 634 lies outside
    }
}
