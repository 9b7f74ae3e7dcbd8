/*
 * Follows pickups from creation to collection or expiry, and checks what they give the ship, what
 * they draw and which bitmaps they hold. AddPickup hands ownership to the global list, and one
 * UpdatePickups pass collects, expires, draws and blanks. Time moves only when a test advances the
 * simulated clock, so lifetimes can be checked to the millisecond.
 */
#include "enemies/pickup.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/random.h"
#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"
#include "player/ship.h"
#include "raster/bmp.h"
#include "support/game_test.h"

namespace {

namespace hl = platform::headless;

class PickupTest : public ::testing::Test {
protected:
    void SetUp() override { zentrix_test::StartCombat(5000); }
    void TearDown() override { zentrix_test::ClearCombat(); }

    // A ComboUpgrade for the given combination, through the random draw that chooses it.
    static std::unique_ptr<ComboUpgrade> Combo(int mode, int x, int y) {
        // The draw yields combinations 4 to 8; any other mode would search forever.
        for (std::uint32_t seed = 1;; ++seed) {
            SeedRandom(seed);
            if (4 + Rand() % 5 != mode) continue;
            // Rewinds the generator, so that the constructor takes the very draw that was just
            // tested.
            SeedRandom(seed);
            return std::make_unique<ComboUpgrade>(theCanvas, x, y);
        }
    }

    zentrix_test::RunFolder folder{true};
};

TEST_F(PickupTest, EachKindGivesItsEffectOnContact) {
    playerShip.shields = 10;
    // All three overlap the ship's box, so a single pass has to collect them all without skipping
    // one as the list shrinks.
    AddPickup(std::make_unique<ShieldsUpgrade>(theCanvas, 315, 365));
    AddPickup(std::make_unique<FreeLimitBreak>(theCanvas, 315, 365));
    AddPickup(Combo(LaserChainedMissiles, 315, 365));
    UpdatePickups(theCanvas);
    EXPECT_TRUE(pickupList.empty());
    EXPECT_EQ(playerShip.shields, 12);
    EXPECT_TRUE(playerShip.limitBreakReady);
    // Combinations are numbered from 4, hence the offset into the array.
    EXPECT_TRUE(playerShip.combos[LaserChainedMissiles - 4]);
    // The free LimitBreak makes it ready without touching the meter.
    EXPECT_EQ(playerShip.limitBreakMeter, 0);
}

TEST_F(PickupTest, BoxesThatOnlyMeetAtAnEdgeDoNotTouch) {
    // The ship's box runs from (310, 360) to (335, 400); a 23 by 28 shields pickup.
    struct Case {
        int x, y;
        bool collected;
    };
    // Right and bottom edges are exclusive: at x 287 the pickup ends at 287 + 23 = 310, where the
    // ship begins, and at y 332 it ends at 332 + 28 = 360. One pixel further in, they touch.
    const Case cases[] = {
        {335, 370, false}, {334, 370, true},  // left edge at the ship's right edge
        {287, 370, false}, {288, 370, true},  // right edge at the ship's left edge
        {315, 400, false}, {315, 399, true},  // top at the ship's bottom
        {315, 332, false}, {315, 333, true},  // bottom at the ship's top
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        ShieldsUpgrade pickup(theCanvas, c.x, c.y);
        EXPECT_EQ(pickup.CheckCollected(theCanvas), c.collected);
    }
}

TEST_F(PickupTest, ExpiresAfterItsLifetimeAndContactWinsOverExpiry) {
    struct Case {
        const char* kind;
        int lifetime;
    };
    for (const Case c : {Case{"FreeLimitBreak", 12500}, Case{"ComboUpgrade", 13000},
                         Case{"ShieldsUpgrade", 15000}}) {
        SCOPED_TRACE(c.kind);
        const std::string kind = c.kind;
        auto make = [&](int x, int y) -> std::unique_ptr<Pickup> {
            if (kind == "FreeLimitBreak") return std::make_unique<FreeLimitBreak>(theCanvas, x, y);
            if (kind == "ComboUpgrade") return Combo(RepeaterMissiles, x, y);
            return std::make_unique<ShieldsUpgrade>(theCanvas, x, y);
        };
        // Takes back what the previous kind gave the ship, as the checks below expect only this
        // kind's effect.
        playerShip.Reset(theCanvas, 310, 360);
        const std::uint32_t spawned = hl::Now();
        AddPickup(make(50, 50));  // two neighbours far from the ship
        AddPickup(make(100, 50));
        EXPECT_EQ(pickupList[0]->lifetime, c.lifetime);
        // One millisecond before the end both are still there; the next tick, when the age equals
        // the lifetime, removes them.
        hl::AdvanceClock(c.lifetime - 1);
        UpdatePickups(theCanvas);
        EXPECT_EQ(pickupList.size(), 2u);
        // Back on the ship at the very tick its time runs out: collected, not expired.
        AddPickup(make(315, 365));
        // Dated back to the neighbours' spawn tick, so that its time runs out together with
        // theirs.
        pickupList.back()->spawnTick = spawned;
        playerShip.shields = 20;
        hl::AdvanceClock(1);
        UpdatePickups(theCanvas);
        EXPECT_TRUE(pickupList.empty());  // the two neighbours expired in the same pass
        EXPECT_EQ(playerShip.limitBreakReady, kind == "FreeLimitBreak");
        EXPECT_EQ(playerShip.shields, kind == "ShieldsUpgrade" ? 22 : 20);
        EXPECT_EQ(playerShip.combos[RepeaterMissiles - 4], kind == "ComboUpgrade");
    }
}

TEST_F(PickupTest, ACombinationDrawsItsSecondIconOverItsFirst) {
    std::unique_ptr<ComboUpgrade> pickup = Combo(LaserChainedMissiles, 200, 100);
    EXPECT_EQ(pickup->combo, LaserChainedMissiles);
    // Starts from a black buffer, so a pixel that is black in both icons must read as 0
    // afterwards.
    theCanvas.Present(true);
    pickup->Draw(theCanvas);
    const raster::Bitmap first = raster::LoadBmp("upg_lc.bmp");
    const raster::Bitmap second = raster::LoadBmp("upg_m.bmp");
    ASSERT_TRUE(first && second);
    int fromFirst = 0;
    int fromSecond = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 10; ++x) {
            const raster::Color s = second.GetColor(x, y);
            // Black in the second icon lets the first show through; any other colour covers it.
            const raster::Color expected = s != 0 ? s : first.GetColor(x, y);
            EXPECT_EQ(theCanvas.BackBuffer().GetColor(200 + x, 100 + y), expected);
            if (s != 0) ++fromSecond;
            if (s == 0 && expected != 0) ++fromFirst;
        }
    }
    // Both icons show: each weapon has its own band of the box.
    EXPECT_GT(fromFirst, 0);
    EXPECT_GT(fromSecond, 0);
}

TEST_F(PickupTest, APickupThatGoesIsBlankedInTheSameFrame) {
    theCanvas.Present(true);
    AddPickup(std::make_unique<FreeLimitBreak>(theCanvas, 100, 100));
    // The first pass draws the pickup, so there is something to blank when it expires.
    UpdatePickups(theCanvas);
    EXPECT_GT(zentrix_test::CountLit(theCanvas.BackBuffer(), {100, 100, 121, 123}), 0);
    hl::AdvanceClock(12500);
    UpdatePickups(theCanvas);
    EXPECT_EQ(zentrix_test::CountLit(theCanvas.BackBuffer(), {100, 100, 121, 123}), 0);
}

TEST_F(PickupTest, EveryPickupReleasesThePicturesItLoaded) {
    const long before = raster::Bitmap::LiveCount();
    AddPickup(std::make_unique<FreeLimitBreak>(theCanvas, 10, 10));
    AddPickup(std::make_unique<ShieldsUpgrade>(theCanvas, 40, 10));
    AddPickup(Combo(RepeaterLaserLinked, 80, 10));
    // The first two hold one picture each and the combination two: four pictures and four masks
    // make 8.
    EXPECT_EQ(raster::Bitmap::LiveCount(), before + 8);  // each picture with its own mask
    // This reaches only the shortest lifetime; the combination lasts 13000 and the shields 15000.
    hl::AdvanceClock(12500);
    UpdatePickups(theCanvas);  // the free LimitBreak expires
    EXPECT_EQ(raster::Bitmap::LiveCount(), before + 6);
    ClearPickups();
    EXPECT_EQ(raster::Bitmap::LiveCount(), before);
}

}  // namespace
