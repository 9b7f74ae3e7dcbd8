#include "enemies/alien_shot.h"

#include <gtest/gtest.h>

#include <memory>

#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"
#include "player/ship.h"
#include "support/game_test.h"

namespace {

namespace hl = platform::headless;

class AlienShotTest : public ::testing::Test {
protected:
    void SetUp() override { zentrix_test::StartCombat(5000); }
    void TearDown() override { zentrix_test::ClearCombat(); }

    AlienShot& Launch(int x, int y) {
        alienShotList.push_back(std::make_unique<AlienShot>(theCanvas, x, y));
        return *alienShotList.back();
    }

    zentrix_test::RunFolder folder{true};
};

TEST_F(AlienShotTest, IsAimedOnceAtTheCentreOfTheShip) {
    // The ship's box at (310, 360) is 25 by 40: its centre (322, 380). A shot whose centre is
    // straight above it flies straight down, one straight below flies straight up.
    const AlienShot& above = Launch(318, 100);
    EXPECT_FLOAT_EQ(above.stepY, 1);
    EXPECT_NEAR(above.stepX, 0, 1e-6);
    const AlienShot& below = Launch(318, 420);
    EXPECT_FLOAT_EQ(below.stepY, -1);
    EXPECT_NEAR(below.stepX, 0, 1e-6);
    const AlienShot& left = Launch(100, 376);
    EXPECT_FLOAT_EQ(left.stepX, 1);
}

TEST_F(AlienShotTest, StaysWhileInsideThePlayAreaWidenedByItsSize) {
    struct Case {
        float x, y, stepX, stepY;
        bool stays;
    };
    // After one move of 5 along the step.
    const Case cases[] = {
        {-3.0f, 100, -1, 0, true},    // x -8.0
        {-3.1f, 100, -1, 0, false},   // x -8.1
        {629, 100, 1, 0, true},       // x 634, the right edge
        {629.5f, 100, 1, 0, false},   // x 634.5
        {100, -3.0f, 0, -1, true},    // y -8.0
        {100, -3.5f, 0, -1, false},   // y -8.5
        {100, 431, 0, 1, true},       // y 436, the bottom
        {100, 431.25f, 0, 1, false},  // just beyond it
    };
    playerShip.Reset(theCanvas, 500, 300);  // nowhere near
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        AlienShot& shot = Launch(0, 0);
        shot.x = c.x;
        shot.y = c.y;
        shot.stepX = c.stepX;
        shot.stepY = c.stepY;
        EXPECT_EQ(shot.Update(theCanvas), c.stays);
    }
}

TEST_F(AlienShotTest, TouchesTheShipEdgesIncludedAndTakesOneShieldPoint) {
    // The ship's box reaches x 335; a shot whose truncated left edge is 335 touches it.
    AlienShot& shot = Launch(0, 0);
    shot.stepX = 0;
    shot.stepY = 0;
    shot.x = 335.9f;
    shot.y = 370;
    EXPECT_TRUE(shot.HitShip());
    EXPECT_EQ(playerShip.shields, 29);
    shot.x = 336;
    EXPECT_FALSE(shot.HitShip());
    shot.x = 302;  // truncated 8 + x reaches the ship's left edge at 310
    EXPECT_TRUE(shot.HitShip());
    EXPECT_EQ(playerShip.shields, 28);
}

TEST_F(AlienShotTest, ThePassRemovesNeighboursThatGoInTheSameFrame) {
    for (int i = 0; i < 3; ++i) {
        AlienShot& shot = Launch(0, 0);
        shot.x = i == 2 ? 300.0f : -3.5f;  // the first two leave by the left
        shot.y = 100;
        shot.stepX = -1;
        shot.stepY = 0;
    }
    UpdateAlienShots(theCanvas);
    ASSERT_EQ(alienShotList.size(), 1u);
    EXPECT_FLOAT_EQ(alienShotList[0]->x, 295);
}

TEST_F(AlienShotTest, EraseBlanksTheDrawnBoxAlsoAtANegativeBrokenPosition) {
    const raster::Pen white = raster::Pen::Solid(1, 0xFFFFFF);
    const raster::Brush fill = raster::Brush::Solid(0xFFFFFF);
    theCanvas.DrawRect(white, fill, theCanvas.clientRect);
    AlienShot& shot = Launch(0, 0);
    shot.x = -3.5f;  // drawn at column -3, so columns -3 to 4
    shot.y = 10.5f;
    shot.Erase(theCanvas);
    const raster::Bitmap& buffer = theCanvas.BackBuffer();
    EXPECT_EQ(zentrix_test::CountLit(buffer, {0, 10, 5, 18}), 0);
    EXPECT_EQ(buffer.GetColor(5, 10), 0xFFFFFFu);
    EXPECT_EQ(buffer.GetColor(0, 18), 0xFFFFFFu);
}

TEST_F(AlienShotTest, ThePictureGoesWithTheLastShotAndComesBackWithTheNext) {
    const long before = raster::Bitmap::LiveCount();
    Launch(100, 100);
    Launch(200, 100);
    EXPECT_EQ(AlienShot::LiveShots(), 2);
    ASSERT_TRUE(AlienShot::Picture());
    EXPECT_EQ(raster::Bitmap::LiveCount(), before + 2);  // the picture and its mask
    alienShotList.erase(alienShotList.begin());
    EXPECT_TRUE(AlienShot::Picture());
    ClearAlienShots();
    EXPECT_EQ(AlienShot::LiveShots(), 0);
    EXPECT_FALSE(AlienShot::Picture());
    EXPECT_EQ(raster::Bitmap::LiveCount(), before);
    Launch(100, 100);
    EXPECT_TRUE(AlienShot::Picture());
}

}  // namespace
