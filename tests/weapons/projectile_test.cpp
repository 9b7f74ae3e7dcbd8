/*
 * Puts projectiles and aliens at exact coordinates and checks how shots move, hit, score and
 * disappear. Some tests call HitAliens or Update on a single shot; the others queue shots on
 * playerShip and run one playerShip.Update, which moves a shot, tests it against alienList and
 * drops it when spent or out of sight. Ship, alien list and canvas are globals shared by the
 * tests, so the fixture sets combat up before a test and clears it afterwards.
 */
#include "weapons/projectile.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/random.h"
#include "enemies/alien.h"
#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"
#include "player/ship.h"
#include "support/game_test.h"
#include "weapons/laser_shot.h"
#include "weapons/repeater_shot.h"

namespace {

class ProjectileTest : public ::testing::Test {
protected:
    void SetUp() override { zentrix_test::StartCombat(5000); }
    void TearDown() override {
        zentrix_test::ClearCombat();
        // Reset also empties the ship's projectiles, so shots left in flight by one test do not
        // reach the next.
        playerShip.Reset(theCanvas, 310, 360);
    }

    static Alien& AddAlien(float x, float y, int health = Alien::kFullHealth) {
        alienList.emplace_back();
        Alien& alien = alienList.back();
        // Place comes first because the lines below overwrite position and health with the values
        // the test needs.
        alien.Place(theCanvas, 0, 0);
        alien.x = x;
        alien.y = y;
        alien.health = health;
        return alien;
    }

    zentrix_test::RunFolder folder{true};
};

TEST_F(ProjectileTest, TheHitTestCountsEdgesAgainstTheAlienShrunkByTwo) {
    // The alien at (100, 100): its hit box runs from 102 to 139 across and 102 to 135 down.
    // A laser is 5 by 20.
    struct Case {
        float x, y;
        bool hit;
    };
    const Case cases[] = {
        {97, 110, true},     {96, 110, false},   // right edge at 102, then 101
        {139, 110, true},    {140, 110, false},  // left edge at 139, then 140
        {110, 82, true},     {110, 81, false},   // bottom edge at 102, then 101
        {110, 135, true},    {110, 136, false},  // top edge at 135, then 136
        {96.9f, 110, false},                     // truncated 101.9 is 101
    };
    AddAlien(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        // A new laser per case, with x and y written directly so that the constructor's launch
        // offset plays no part.
        LaserShot laser(theCanvas, 0, 0);
        laser.x = c.x;
        laser.y = c.y;
        // Damage adds up over the loop: the four hits take the one alien from 75 to 67, so health
        // is compared with its value just before the shot.
        const int healthBefore = alienList[0].health;
        EXPECT_EQ(laser.HitAliens(theCanvas), c.hit);
        EXPECT_EQ(alienList[0].health, healthBefore - (c.hit ? 2 : 0));
    }
}

TEST_F(ProjectileTest, OnlyTheFirstAlienInListOrderTakesTheHit) {
    AddAlien(100, 100);
    AddAlien(105, 100);
    LaserShot laser(theCanvas, 0, 0);
    // The laser spans 120 to 125 across, inside both hit boxes (102 to 139 and 107 to 144), so
    // list order alone decides who is hit.
    laser.x = 120;
    laser.y = 110;
    EXPECT_TRUE(laser.HitAliens(theCanvas));
    EXPECT_EQ(alienList[0].health, 73);
    EXPECT_EQ(alienList[1].health, 75);
    EXPECT_EQ(playerShip.GetScore(), 2);
}

TEST_F(ProjectileTest, AKillRemovesTheAlienBeforeTheNextProjectileIsTested) {
    SeedRandom(3);
    AddAlien(300, 200, 2);
    AddAlien(500, 50);
    // Two lasers that both reach the first alien in this frame; the second flies on.
    for (int i = 0; i < 2; ++i) {
        // The laser starts at (312, 240), below the hit box that ends at 235. The update's
        // 12-pixel step takes it to 228 before the hit test, which is why it connects in this very
        // frame.
        playerShip.projectiles.push_back(std::make_unique<LaserShot>(theCanvas, 310, 250));
    }
    playerShip.Update(theCanvas);
    // Had the dead alien stayed listed until the end of the frame, it would have absorbed the
    // second laser too.
    ASSERT_EQ(alienList.size(), 1u);
    EXPECT_EQ(alienList[0].x, 500);
    EXPECT_EQ(playerShip.projectiles.size(), 1u);
    EXPECT_TRUE(clearRequest);
}

TEST_F(ProjectileTest, AHitIsSpentEvenWhenTheAlienSurvives) {
    AddAlien(300, 200);
    playerShip.projectiles.push_back(std::make_unique<LaserShot>(theCanvas, 310, 250));
    playerShip.Update(theCanvas);
    EXPECT_TRUE(playerShip.projectiles.empty());
    EXPECT_EQ(alienList[0].health, 73);
    EXPECT_FALSE(clearRequest);
}

TEST_F(ProjectileTest, ARepeaterShotDriftsWithTheKeysHeldAtLaunch) {
    playerShip.moveUp = true;
    playerShip.moveLeft = true;
    // The last argument lets a shot take on the ship's motion. Drift is fixed in the constructor:
    // releasing the keys below leaves this shot moving 1 left and 8 up a frame, against 7 straight
    // up for the others.
    RepeaterShot drifting(theCanvas, 300, 300, true);
    RepeaterShot cover(theCanvas, 300, 300, false);
    playerShip.moveUp = false;
    playerShip.moveLeft = false;
    RepeaterShot straight(theCanvas, 300, 300, true);
    EXPECT_EQ(drifting.x, 308);
    EXPECT_EQ(drifting.y, 293);
    for (int frame = 1; frame <= 5; ++frame) {
        drifting.Update(theCanvas);
        cover.Update(theCanvas);
        straight.Update(theCanvas);
        EXPECT_EQ(drifting.x, 308 - frame);
        EXPECT_EQ(drifting.y, 293 - 8 * frame);
        EXPECT_EQ(cover.x, 308);
        EXPECT_EQ(cover.y, 293 - 7 * frame);
        EXPECT_EQ(straight.y, cover.y);
    }
}

TEST_F(ProjectileTest, ShotsGoOnceTheirPictureHasLeftTheTop) {
    struct Case {
        const char* name;
        float y;
        bool lives;
    };
    // A repeater climbs 7 a frame, so 0.5 ends at -6.5 and lives, while 0 ends at -7 and goes.
    for (const Case c : {Case{"repeater at -6.5", 0.5f, true}, Case{"repeater at -7", 0, false}}) {
        SCOPED_TRACE(c.name);
        RepeaterShot shot(theCanvas, 0, 0, false);
        shot.y = c.y;
        EXPECT_EQ(shot.Update(theCanvas), c.lives);
    }
    for (const Case c : {Case{"laser at -19.5", -7.5f, true}, Case{"laser at -20", -8, false}}) {
        SCOPED_TRACE(c.name);
        LaserShot shot(theCanvas, 0, 0);
        shot.y = c.y;
        EXPECT_EQ(shot.Update(theCanvas), c.lives);
    }
}

TEST_F(ProjectileTest, ARemovalDoesNotSkipTheProjectileThatMovesUp) {
    // Launch lifts a repeater by 7, so these start at 0, 0 and 100. The first two reach -7 and go;
    // stepping past the slot after the first removal would leave the second one behind.
    for (const int y : {7, 7, 107}) {
        playerShip.projectiles.push_back(std::make_unique<RepeaterShot>(theCanvas, 0, y, false));
    }
    playerShip.Update(theCanvas);
    ASSERT_EQ(playerShip.projectiles.size(), 1u);
    EXPECT_EQ(playerShip.projectiles[0]->y, 93);
}

TEST_F(ProjectileTest, TheShipErasesItsProjectilesAndDrawsThemOverItself) {
    playerShip.projectiles.push_back(std::make_unique<LaserShot>(theCanvas, 200, 100));
    theCanvas.Present(true);
    playerShip.Draw(theCanvas);
    const raster::Rect box{202, 90, 207, 110};
    // Proves the laser was drawn in this box, since otherwise the zero count after Erase would
    // mean nothing.
    ASSERT_GT(zentrix_test::CountLit(theCanvas.BackBuffer(), box), 0);
    playerShip.Erase(theCanvas);
    EXPECT_EQ(zentrix_test::CountLit(theCanvas.BackBuffer(), box), 0);
    playerShip.Reset(theCanvas, 310, 360);
    EXPECT_TRUE(playerShip.projectiles.empty());
}

}  // namespace
