/*
 * Drives aliens through their life: spawning in waves, choosing targets, moving, drawing, firing,
 * taking hits and dropping pickups. The tests share the game's global canvas, ship, lists and
 * simulated clock, which the fixture sets up before each test and clears afterwards. Random
 * choices are steered by searching for a seed with the wanted draws, so the number and order of
 * draws the game takes are part of what is checked. An alien has to be placed before it is drawn,
 * since placement loads the picture all aliens share.
 */
#include "enemies/alien.h"

#include <gtest/gtest.h>

#include "app/game_flow.h"
#include "core/heading.h"
#include "core/random.h"
#include "enemies/alien_shot.h"
#include "enemies/pickup.h"
#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"
#include "player/ship.h"
#include "support/game_test.h"

namespace {

namespace hl = platform::headless;
using zentrix_test::CountColor;

class AlienTest : public ::testing::Test {
protected:
    void SetUp() override { zentrix_test::StartCombat(5000); }
    void TearDown() override { zentrix_test::ClearCombat(); }

    // A placed alien whose first shot is still more than a second away.
    static Alien PlacedAt(float x, float y) {
        Alien alien;
        // Place comes first for the sake of the shared picture; the exact position, fractions
        // included, is then written over the one it set.
        alien.Place(theCanvas, 0, 0);
        alien.x = x;
        alien.y = y;
        alien.lastShotTick = hl::Now();
        return alien;
    }

    zentrix_test::RunFolder folder{true};
};

// Seeds the generator so that the next two raw draws give a and b modulo ma and mb.
void SeedForDraws(int ma, int a, int mb, int b) {
    // The search has no upper limit, so a must lie in 0 to ma - 1 and b in 0 to mb - 1, or it
    // never ends.
    for (std::uint32_t seed = 1;; ++seed) {
        SeedRandom(seed);
        const int first = Rand() % ma;
        const int second = Rand() % mb;
        if (first == a && second == b) {
            // Testing the seed used up both draws, so seeding again rewinds the generator for the
            // caller.
            SeedRandom(seed);
            return;
        }
    }
}

TEST_F(AlienTest, WaveNHasNAliensAllStartingAboveTheScreen) {
    int total = 0;
    for (int wave = 1; wave <= 40; ++wave) {
        alienList.clear();
        SpawnWave();
        ASSERT_EQ(waveCounter, wave);
        ASSERT_EQ(static_cast<int>(alienList.size()), wave);
        for (const Alien& alien : alienList) {
            // A start position has no fraction: casting to int and back must leave it unchanged.
            EXPECT_EQ(alien.x, static_cast<float>(static_cast<int>(alien.x)));
            EXPECT_GE(alien.x, 0);
            EXPECT_LE(alien.x, 634 - 41);
            EXPECT_GE(alien.y, -250);
            EXPECT_LE(alien.y, -150);
            // -1 stands for no target yet; the first Update picks one.
            EXPECT_EQ(alien.targetX, -1);
            EXPECT_EQ(alien.health, 75);
        }
        total += wave;
    }
    // 1 + 2 + ... + 40 = 40 * 41 / 2 = 820.
    EXPECT_EQ(total, 820);
}

TEST_F(AlienTest, TheGameFrameStartsTheNextWaveWhenTheLastAlienIsGone) {
    // Combat starts with an empty list and no wave counted, so the first frame already spawns wave
    // 1.
    GameFrame();
    EXPECT_EQ(waveCounter, 1);
    EXPECT_EQ(alienList.size(), 1u);
    waveCounter = 3;
    alienList.clear();  // the last alien of wave 3 died
    GameFrame();
    EXPECT_EQ(waveCounter, 4);
    EXPECT_EQ(alienList.size(), 4u);
}

TEST_F(AlienTest, APlayAreaNoWiderOrHigherThanAnAlienStillGivesPlacesAndTargets) {
    // The first area leaves a range of exactly zero for the corner, 41 - 41 and 37 - 37; the
    // second would make it negative, 20 - 41 and 10 - 37. Both must end at 0.
    for (const raster::Rect area : {raster::Rect{0, 0, 41, 37}, raster::Rect{0, 0, 20, 10}}) {
        SCOPED_TRACE(area.right);
        theCanvas.clientRect = area;
        alienList.clear();
        // The wave counter keeps running between the two areas, so the second one is tried with
        // two aliens.
        SpawnWave();
        for (Alien& alien : alienList) {
            EXPECT_EQ(alien.x, 0);
            alien.Update(theCanvas);
            EXPECT_EQ(alien.targetX, 0);  // the one corner left
            EXPECT_EQ(alien.targetY, 0);
        }
    }
}

TEST_F(AlienTest, AFirstUpdateChoosesATargetInsideThePlayAreaAndSteps1Point5) {
    Alien alien = PlacedAt(300, -200);
    alien.Update(theCanvas);
    EXPECT_GE(alien.targetX, 0);
    // The far edge is excluded for targets, while a spawn position may equal 634 - 41.
    EXPECT_LT(alien.targetX, 634 - 41);
    EXPECT_GE(alien.targetY, 0);
    EXPECT_LT(alien.targetY, 436 - 37);
    const double moved = Distance(300, -200, alien.x, alien.y);
    EXPECT_NEAR(moved, 1.5, 1e-4);  // floats near y -200 are 1.5e-5 apart
}

TEST_F(AlienTest, ArrivingCloserThanTwoPixelsTakesANewTargetNextTime) {
    // Straight to the right the step is exactly 1.5, so the distance after it is exact too.
    struct Case {
        float startX;
        bool keepsTarget;
    };
    // From 100.5 the step ends at 102, exactly 2 from the target at 104, and the target stays.
    // From 100.51 it ends at 102.01, only 1.99 away, and the target is dropped.
    for (const Case c : {Case{100.5f, true}, Case{100.51f, false}}) {
        SCOPED_TRACE(c.startX);
        Alien alien = PlacedAt(c.startX, 200);
        alien.targetX = 104;
        alien.targetY = 200;
        alien.Update(theCanvas);
        EXPECT_FLOAT_EQ(alien.x, c.startX + 1.5f);
        // Arriving only resets targetX to -1; the new target is picked by the following Update,
        // not by this one.
        EXPECT_EQ(alien.targetX, c.keepsTarget ? 104 : -1);
    }
}

TEST_F(AlienTest, TheHealthBarShowsHealthInLengthAndColour) {
    struct Case {
        int health;
        raster::Color colour;
        int length;
    };
    // The length is health * 40 / 75 rounded down: 50 gives 26.67 and so 26, 24 gives 12.8 and so
    // 12, and 1 gives no bar at all. The colour changes below 50 and again below 25, so 50 and 49
    // have equal lengths but different colours.
    const Case cases[] = {
        {75, 0x00FF00, 40}, {50, 0x00FF00, 26}, {49, 0x00AFFF, 26},
        {25, 0x00AFFF, 13}, {24, 0x0000FF, 12}, {1, 0x0000FF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        // Clears the back buffer, or the longer bar of the previous case would be counted too.
        theCanvas.Present(true);
        Alien alien = PlacedAt(100, 100);
        alien.health = c.health;
        alien.Draw(theCanvas);
        // Seven rows under the picture's bottom edge, from its left edge.
        const raster::Rect row{0, 144, 634, 145};
        // Three counts together pin the bar down: the right number of pixels in the row, all of
        // them starting at column 100, and no other colour beside them.
        EXPECT_EQ(CountColor(theCanvas.BackBuffer(), row, c.colour), c.length);
        EXPECT_EQ(CountColor(theCanvas.BackBuffer(), {100, 144, 100 + c.length, 145}, c.colour),
                  c.length);
        EXPECT_EQ(zentrix_test::CountLit(theCanvas.BackBuffer(), row), c.length);
    }
}

TEST_F(AlienTest, EraseBlanksThePictureAndTheBarWithTheirMargins) {
    theCanvas.Present(true);
    // The box reaches 2 pixels beyond the picture on the left and right, 4 above and 8 below,
    // which takes in the bar: -3.5 + 41 + 2 = 39.5 and -20.5 + 37 + 8 = 24.5. The negative start
    // shows that the part off the screen does no harm.
    Alien alien = PlacedAt(-3.5f, -20.5f);
    const raster::Pen white = raster::Pen::Solid(1, 0xFFFFFF);
    const raster::Brush fill = raster::Brush::Solid(0xFFFFFF);
    theCanvas.DrawRect(white, fill, theCanvas.clientRect);
    alien.Erase(theCanvas);
    // trunc(-5.5) .. trunc(39.5) wide, trunc(-24.5) .. trunc(24.5) high, right and bottom out.
    const raster::Bitmap& buffer = theCanvas.BackBuffer();
    EXPECT_EQ(zentrix_test::CountLit(buffer, {0, 0, 39, 24}), 0);
    EXPECT_EQ(buffer.GetColor(39, 0), 0xFFFFFFu);
    EXPECT_EQ(buffer.GetColor(0, 24), 0xFFFFFFu);
}

TEST_F(AlienTest, EveryHitScoresItsFullDamage) {
    Alien alien = PlacedAt(200, 100);
    alien.health = 3;
    EXPECT_TRUE(alien.TakeHit(2, theCanvas));  // 1 health left: alive, nothing dropped
    EXPECT_EQ(playerShip.GetScore(), 2);
    EXPECT_TRUE(pickupList.empty());
    EXPECT_FALSE(clearRequest);
    alien.health = 2;
    // A hit of 4 on 2 health still scores 4, so the total goes from 2 to 6: damage is not capped
    // at the health left.
    EXPECT_FALSE(alien.TakeHit(4, theCanvas));
    EXPECT_EQ(playerShip.GetScore(), 6);
    EXPECT_TRUE(clearRequest);
}

TEST_F(AlienTest, ADeadAlienDropsByTheTableAtItsTruncatedCorner) {
    struct Case {
        int kind;  // the second draw; -1: the first draw is 1 and there is no second
        const char* drop;
    };
    const Case cases[] = {{0, "FreeLimitBreak"}, {1, "ComboUpgrade"},   {2, "ComboUpgrade"},
                          {3, "ShieldsUpgrade"}, {5, "ShieldsUpgrade"}, {-1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Drops of the previous case have to go, as exactly one pickup or none is expected below.
        zentrix_test::ClearCombat();
        Alien alien = PlacedAt(200.9f, 100.7f);
        alien.health = 1;
        if (c.kind >= 0) {
            // Seeding must follow PlacedAt, because constructing an alien takes a draw of its own.
            // The first draw modulo 2 decides whether anything drops, the second modulo 6 decides
            // what.
            SeedForDraws(2, 0, 6, c.kind);
        } else {
            // Modulo 1 is 0 for every number, so only the first draw is constrained.
            SeedForDraws(2, 1, 1, 0);
        }
        EXPECT_FALSE(alien.TakeHit(1, theCanvas));
        EXPECT_TRUE(clearRequest);
        if (c.drop == nullptr) {
            EXPECT_TRUE(pickupList.empty());
            continue;
        }
        ASSERT_EQ(pickupList.size(), 1u);
        const Pickup& p = *pickupList[0];
        EXPECT_EQ(p.x, 200);
        EXPECT_EQ(p.y, 100);
        const std::string drop = c.drop;
        // All three casts are compared, so the drop must be the expected kind and neither of the
        // others.
        EXPECT_EQ(dynamic_cast<const FreeLimitBreak*>(&p) != nullptr, drop == "FreeLimitBreak");
        EXPECT_EQ(dynamic_cast<const ComboUpgrade*>(&p) != nullptr, drop == "ComboUpgrade");
        EXPECT_EQ(dynamic_cast<const ShieldsUpgrade*>(&p) != nullptr, drop == "ShieldsUpgrade");
    }
}

TEST_F(AlienTest, FiresOnlyMoreThanASecondAfterItsLastShotAndTakesNoDrawBefore) {
    // 1 modulo 50: the draw that fires.
    std::uint32_t firingSeed = 1;
    for (;; ++firingSeed) {
        SeedRandom(firingSeed);
        if (Rand() % 50 == 1) break;
    }

    Alien alien = PlacedAt(100.7f, -20.2f);
    // Exactly 1000 ms have passed, which is not yet more than a second.
    alien.lastShotTick = hl::Now() - 1000;
    SeedRandom(firingSeed);
    alien.Fire(theCanvas);
    EXPECT_TRUE(alienShotList.empty());
    SeedRandom(firingSeed);
    const int expected = Rand();
    SeedRandom(firingSeed);
    alien.Fire(theCanvas);  // still no draw: the next one is the seed's first
    EXPECT_EQ(Rand(), expected);

    // Now 1001 ms have passed, so Fire takes its draw, and the seed makes it the one that shoots.
    hl::AdvanceClock(1);
    SeedRandom(firingSeed);
    alien.Fire(theCanvas);
    ASSERT_EQ(alienShotList.size(), 1u);
    // The position is truncated first, then half the picture is added: (100 + 20, -20 + 18).
    EXPECT_EQ(alienShotList[0]->x, 120);
    EXPECT_EQ(alienShotList[0]->y, -2);
    // Firing restarts the waiting time from the current tick.
    EXPECT_EQ(alien.lastShotTick, hl::Now());
}

TEST_F(AlienTest, ANewAlienWaitsARandomPartOfASecondBeforeItMayFire) {
    SeedRandom(7);
    const int r = Rand() % 1000;
    SeedRandom(7);
    const Alien alien;
    // The last shot is dated back by 0 to 999 ms. As firing needs more than 1000 ms, a new alien
    // waits between 2 and 1001 ms, which keeps a wave from opening fire all at once.
    EXPECT_EQ(alien.lastShotTick, hl::Now() - static_cast<std::uint32_t>(r));
    EXPECT_EQ(alien.health, 75);
    EXPECT_EQ(alien.targetX, -1);
}

TEST_F(AlienTest, ADyingAlienKeepsTheSharedPicture) {
    Alien alien = PlacedAt(100, 100);
    ASSERT_TRUE(Alien::Picture());
    // The address shows that it is the same object; the live count shows that no bitmap was freed
    // or loaded besides.
    const raster::Bitmap* picture = &Alien::Picture();
    const long live = raster::Bitmap::LiveCount();
    alien.health = 1;
    SeedForDraws(2, 1, 1, 0);  // no drop
    alien.TakeHit(1, theCanvas);
    alienList.clear();
    EXPECT_EQ(raster::Bitmap::LiveCount(), live);
    PlacedAt(10, 10);
    EXPECT_EQ(&Alien::Picture(), picture);
    EXPECT_EQ(raster::Bitmap::LiveCount(), live);
}

}  // namespace
