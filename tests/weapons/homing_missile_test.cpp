#include "weapons/homing_missile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "enemies/alien.h"
#include "gfx/canvas.h"
#include "gfx/sprite_strip.h"
#include "platform/headless/headless_host.h"
#include "player/ship.h"
#include "support/game_test.h"
#include "weapons/lock_on_marks.h"

namespace {

namespace hl = platform::headless;

class HomingMissileTest : public ::testing::Test {
protected:
    void SetUp() override { zentrix_test::StartCombat(5000); }
    void TearDown() override { zentrix_test::ClearCombat(); }

    // The position is written after Place and so overrides the one Place was given. The alien goes
    // to the end of the list, so the first one added has index 0, the value tests store in
    // targetIndex.
    static Alien& AddAlien(float x, float y) {
        alienList.emplace_back();
        Alien& alien = alienList.back();
        alien.Place(theCanvas, 0, 0);
        alien.x = x;
        alien.y = y;
        return alien;
    }

    // As a member it is built before SetUp and outlives TearDown, so the folder with the pictures
    // is there for the whole combat.
    zentrix_test::RunFolder folder{true};
};

TEST_F(HomingMissileTest, StartsAtRestPointingUpAboveTheShip) {
    const HomingMissile missile(theCanvas, 300, 300);
    // The constructor shifts the given point by 1 to the right and 21 up.
    EXPECT_EQ(missile.x, 301);
    EXPECT_EQ(missile.y, 279);
    EXPECT_EQ(missile.headingFrame, 0);
    EXPECT_EQ(missile.targetIndex, -1);
    EXPECT_EQ(missile.vx, 0);
    EXPECT_EQ(missile.vy, 0);
    EXPECT_EQ(missile.launchTick, hl::Now());
    EXPECT_EQ(missile.damage, 4);
}

TEST_F(HomingMissileTest, TurnsOneStepAFrameAndNeverHoldsItsCourse) {
    struct Case {
        const char* name;
        float aimDx, aimDy;  // the aim point from the missile
        int frame;
        int turnedTo;
    };
    // Here d is the aim angle minus the heading, both in degrees clockwise from up, at ten degrees
    // a frame. With frame 35 (350) and an aim to the right (90), d is -260, so the shorter way is
    // clockwise, from 35 round to 0.
    const Case cases[] = {
        {"d = 0 turns clockwise", 100, 0, 9, 10},
        {"d = 180 turns anticlockwise", -100, 0, 9, 8},
        {"d = -180 turns anticlockwise", 100, 0, 27, 26},
        {"d = 90 turns clockwise", 0, 100, 9, 10},
        {"d = -90 turns anticlockwise", 0, 100, 27, 26},
        {"35 clockwise becomes 0", 0, -100, 35, 0},
        {"0 anticlockwise becomes 35", -100, 0, 0, 35},
        {"d below -180 turns clockwise", 100, 0, 35, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alienList.clear();
        HomingMissile missile(theCanvas, 300, 300);
        // The aim point is the alien's corner moved by (10, 7).
        AddAlien(missile.x + c.aimDx - 10, missile.y + c.aimDy - 7);
        // The count matches the one alien in the list, so Update keeps this target instead of
        // choosing afresh.
        missile.targetIndex = 0;
        missile.targetCountSeen = 1;
        missile.headingFrame = c.frame;
        EXPECT_TRUE(missile.Update(theCanvas));
        EXPECT_EQ(missile.headingFrame, c.turnedTo);
    }
}

TEST_F(HomingMissileTest, WithoutAliensItClimbsFromRestUnderTheSpeedLimit) {
    HomingMissile missile(theCanvas, 300, 300);
    // Each frame adds 0.3 upward: frame 33 reaches 9.9, still within the limit, and frame 34 would
    // reach 10.2.
    for (int frame = 1; frame <= 33; ++frame) {
        ASSERT_TRUE(missile.Update(theCanvas));
        EXPECT_NEAR(missile.vy, -0.3 * frame, 1e-4);
    }
    EXPECT_EQ(missile.targetIndex, -1);
    EXPECT_EQ(missile.headingFrame, 0);
    // Past 10 pixels a frame it is cut back to 6, and speeds up again.
    ASSERT_TRUE(missile.Update(theCanvas));
    EXPECT_NEAR(std::hypot(missile.vx, missile.vy), 6.0, 1e-4);
    EXPECT_LT(missile.vy, 0);
    // From 6 the speed takes 13 frames to reach 9.9 and is cut again on the next, so the maximum
    // must fall between 9.5 and 10.
    double fastest = 0;
    for (int frame = 0; frame < 200; ++frame) {
        missile.Update(theCanvas);
        fastest = std::max(fastest, std::hypot(double{missile.vx}, double{missile.vy}));
    }
    EXPECT_LE(fastest, 10.0);
    EXPECT_GT(fastest, 9.5);
}

TEST_F(HomingMissileTest, GoesAtExactly17SecondsEvenWithAHitInReach) {
    HomingMissile missile(theCanvas, 300, 300);
    hl::AdvanceClock(16999);
    EXPECT_TRUE(missile.Update(theCanvas));
    AddAlien(missile.x - 10, missile.y - 10);  // overlapping it
    missile.targetIndex = 0;
    missile.targetCountSeen = 1;
    hl::AdvanceClock(1);
    EXPECT_FALSE(missile.Update(theCanvas));
    // The full health shows that age is tested before hits: at 17000 ms the missile goes without
    // dealing its damage.
    EXPECT_EQ(alienList[0].health, 75);
}

TEST_F(HomingMissileTest, TheMarkerPlaysOnceThenHoldsAndRestartsWithANewChoice) {
    AddAlien(100, 50);
    HomingMissile missile(theCanvas, 400, 400);
    for (int draw = 0; draw < 14; ++draw) {
        missile.Update(theCanvas);
        // Draw shows the current marker frame and then steps it, so draws 0 to 9 show frames 0 to
        // 9 and draws 10 to 13 stay on 9.
        EXPECT_EQ(missile.markerFrame, std::min(draw, 9));  // the frame this draw shows
        missile.Draw(theCanvas);
    }
    EXPECT_EQ(missile.targetIndex, 0);
    // Another alien arrives: every missile chooses again and the marker starts over.
    AddAlien(300, 50);
    missile.Update(theCanvas);
    EXPECT_EQ(missile.markerFrame, 0);
    // The list length no longer matching the count last seen is what calls for a new choice.
    // Either alien may be picked, so only the range of the index is checked.
    EXPECT_EQ(missile.targetCountSeen, 2);
    EXPECT_GE(missile.targetIndex, 0);
    EXPECT_LE(missile.targetIndex, 1);
    // The last alien gone: no target and no steering.
    alienList.clear();
    const int frame = missile.headingFrame;
    missile.Update(theCanvas);
    EXPECT_EQ(missile.targetIndex, -1);
    EXPECT_EQ(missile.headingFrame, frame);
}

TEST_F(HomingMissileTest, TheMarkerSitsOnTheTargetAndNeverOutsideTheList) {
    AddAlien(100, 50);
    HomingMissile missile(theCanvas, 400, 400);
    missile.Update(theCanvas);
    theCanvas.Present(true);
    missile.Draw(theCanvas);
    const raster::Bitmap& buffer = theCanvas.BackBuffer();
    // The marker's corner lies 3 left of and 5 above the alien's, so (100, 50) gives (97, 45).
    const raster::Rect markerBox{97, 45, 97 + 47, 45 + 47};
    EXPECT_GT(zentrix_test::CountLit(buffer, markerBox), 0);
    const int mx = static_cast<int>(missile.x);
    const int my = static_cast<int>(missile.y);
    const raster::Rect missileBox{mx, my, mx + 21, my + 22};
    const int missileLit = zentrix_test::CountLit(buffer, missileBox);
    EXPECT_GT(missileLit, 0);

    // Another projectile killed aliens after this missile's update: its index lies past the end.
    missile.targetIndex = 3;
    // This must also empty the back buffer, or the count over the whole client area would still
    // include the first marker. No Update runs in between, so the missile itself lights the same
    // pixels as before.
    theCanvas.Present(true);
    missile.Draw(theCanvas);
    EXPECT_EQ(zentrix_test::CountLit(buffer, theCanvas.clientRect), missileLit);
}

TEST_F(HomingMissileTest, EraseBlanksTheDrawnFrameAlsoAtANegativeBrokenPosition) {
    const raster::Pen white = raster::Pen::Solid(1, 0xFFFFFF);
    const raster::Brush fill = raster::Brush::Solid(0xFFFFFF);
    theCanvas.DrawRect(white, fill, theCanvas.clientRect);
    HomingMissile missile(theCanvas, 0, 0);
    // Positions are cut toward zero, not rounded down: -3.5 gives -3. Rounding down would start at
    // -4 and leave column 17 white, and likewise row 19.
    missile.x = -3.5f;  // drawn from column -3: columns -3 to 17
    missile.y = -2.5f;  // rows -2 to 19
    missile.Erase(theCanvas);
    const raster::Bitmap& buffer = theCanvas.BackBuffer();
    EXPECT_EQ(zentrix_test::CountLit(buffer, {0, 0, 18, 20}), 0);
    EXPECT_EQ(buffer.GetColor(18, 0), 0xFFFFFFu);
    EXPECT_EQ(buffer.GetColor(0, 20), 0xFFFFFFu);
}

// The game's auto-masked pictures are the missile's two strips: each is kept with the mask of every
// frame it draws, and each kept mask is the one MakeMask makes afresh from the file's picture.
TEST_F(HomingMissileTest, KeepsForEveryFrameOfItsPicturesTheMaskMadeAfresh) {
    // Constructing a missile makes sure the class's strips are loaded, even when this test runs
    // alone.
    const HomingMissile missile(theCanvas, 300, 300);
    struct {
        const char* file;
        const SpriteStrip& strip;
        int frames;
        raster::Rect first;
    } const strips[] = {
        {"rocket.bmp", HomingMissile::Strip(), 36, {0, 0, 21, 22}},
        {"target.bmp", HomingMissile::MarkerStrip(), 10, {0, 0, 47, 47}},
    };
    auto pixels = [](const raster::Bitmap& b) {
        return std::vector<raster::Pixel>(b.Data(), b.Data() + b.Width() * b.Height());
    };
    for (const auto& s : strips) {
        SCOPED_TRACE(s.file);
        const raster::Bitmap picture = theCanvas.LoadBitmapFile(s.file);
        ASSERT_TRUE(picture);
        ASSERT_EQ(pixels(s.strip.Picture()), pixels(picture));
        ASSERT_EQ(s.strip.FrameCount(), s.frames);
        EXPECT_EQ(s.strip.FrameRect(0), s.first);
        for (int i = 0; i < s.frames; ++i) {
            SCOPED_TRACE(i);
            const raster::Bitmap fresh = theCanvas.MakeMask(picture, s.strip.FrameRect(i));
            // The width is compared too, because equal pixel lists alone could come from masks of
            // different shapes.
            EXPECT_EQ(s.strip.FrameMask(i).Width(), fresh.Width());
            EXPECT_EQ(pixels(s.strip.FrameMask(i)), pixels(fresh));
        }
    }
}

// A ship's draw pass leaves each lock-on mark to the last missile of the pass that draws it, and
// every pixel as each missile drawn in turn leaves it: whatever the pass draws in between (a
// rocket over the mark, the overlapping marks of two aliens), with marks of other frames of the
// same alien, and with a target that lies past the end of the list.
TEST_F(HomingMissileTest, AShipsPassLeavesThePixelsOfEveryMissileDrawnInTurn) {
    AddAlien(100, 50);
    AddAlien(118, 61);  // its marks overlap the first alien's
    AddAlien(400, 120);
    struct Missile {
        int target;
        int frame;
        float x, y;
        int heading;
    };
    struct Case {
        const char* name;
        std::vector<Missile> missiles;
    };
    const Case cases[] = {
        {"three draws of one mark",
         {{0, 3, 300, 300, 0}, {0, 3, 340, 300, 5}, {0, 3, 380, 300, 9}}},
        {"a rocket over the mark between two draws of it",
         {{0, 3, 300, 300, 0}, {2, 0, 98, 46, 7}, {0, 3, 380, 300, 9}}},
        {"the overlapping marks of two aliens in turn",
         {{0, 3, 300, 300, 0}, {1, 3, 320, 300, 1}, {0, 3, 340, 300, 2}, {1, 3, 360, 300, 3}}},
        {"other frames of the same mark",
         {{0, 2, 300, 300, 0}, {0, 3, 320, 300, 1}, {0, 2, 340, 300, 2}, {0, 9, 360, 300, 3}}},
        {"a target past the end of the list",
         {{5, 3, 300, 300, 0}, {0, 3, 320, 300, 1}, {5, 3, 340, 300, 2}}},
    };
    auto make = [](const Case& c) {
        std::vector<std::unique_ptr<Projectile>> list;
        for (const Missile& m : c.missiles) {
            auto missile = std::make_unique<HomingMissile>(theCanvas, 0, 0);
            missile->x = m.x;
            missile->y = m.y;
            missile->headingFrame = m.heading;
            missile->targetIndex = m.target;
            missile->targetCountSeen = 3;
            missile->markerFrame = static_cast<float>(m.frame);
            list.push_back(std::move(missile));
        }
        return list;
    };
    auto pixels = [] {
        const raster::Bitmap& b = theCanvas.BackBuffer();
        return std::vector<raster::Pixel>(b.Data(), b.Data() + b.Width() * b.Height());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ship ship;  // no picture of its own: the pass draws only the missiles
        ship.projectiles = make(c);
        theCanvas.Present(true);
        for (const auto& missile : ship.projectiles) missile->Draw(theCanvas);
        const std::vector<raster::Pixel> inTurn = pixels();
        ASSERT_GT(zentrix_test::CountLit(theCanvas.BackBuffer(), {97, 45, 97 + 47, 45 + 47}), 0);

        ship.projectiles = make(c);
        theCanvas.Present(true);
        ship.Draw(theCanvas);
        EXPECT_EQ(pixels(), inTurn);
        for (std::size_t i = 0; i < c.missiles.size(); ++i) {
            const auto& missile = static_cast<const HomingMissile&>(*ship.projectiles[i]);
            // Left out or drawn, a mark steps its frame; one past the list shows none.
            const Missile& m = c.missiles[i];
            EXPECT_EQ(missile.markerFrame, m.target < 3 ? std::min(m.frame + 1, 9) : m.frame) << i;
        }
    }
}

// The mark left to a later missile is left out of the next draw only, and the rocket is drawn.
TEST_F(HomingMissileTest, AMarkLeftToALaterMissileIsLeftOutOfOneDraw) {
    AddAlien(100, 50);
    HomingMissile earlier(theCanvas, 400, 400);
    HomingMissile later(theCanvas, 400, 300);
    for (HomingMissile* m : {&earlier, &later}) {
        m->targetIndex = 0;
        m->targetCountSeen = 1;
        m->markerFrame = 9;  // the frame it holds
    }
    LockOnMarks marks;
    later.ClaimMark(marks);
    earlier.ClaimMark(marks);
    const raster::Bitmap& buffer = theCanvas.BackBuffer();
    const raster::Rect markerBox{97, 45, 97 + 47, 45 + 47};
    const raster::Rect rocketBox{401, 379, 401 + 21, 379 + 22};
    theCanvas.Present(true);
    earlier.Draw(theCanvas);
    EXPECT_EQ(zentrix_test::CountLit(buffer, markerBox), 0);
    EXPECT_GT(zentrix_test::CountLit(buffer, rocketBox), 0);
    theCanvas.Present(true);
    later.Draw(theCanvas);
    const int mark = zentrix_test::CountLit(buffer, markerBox);
    EXPECT_GT(mark, 0);
    theCanvas.Present(true);
    earlier.Draw(theCanvas);  // no pass this time
    EXPECT_EQ(zentrix_test::CountLit(buffer, markerBox), mark);
}

}  // namespace
