/*
 * Tests the ship's rules one at a time by setting fields, calling Update, TakeDamage or Reset, and
 * reading the fields back. Drawing tests use a small picture of known colours, so exact pixel
 * counts show which rows were drawn and what was erased. Reset needs the canvas and is also the
 * step that loads the picture, so it comes before Draw in each drawing test. The last test follows
 * pictures through moves between ships by counting live bitmaps.
 */
#include "player/ship.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"
#include "ship_picture.h"
#include "support/game_test.h"

namespace {

using player_test::kBodyColor;
using player_test::kTopRowColor;
using zentrix_test::CountColor;

class ShipTest : public ::testing::Test {
protected:
    void SetUp() override {
        zentrix_test::StartGame();
        player_test::WriteShipPicture();
    }
    // Members are constructed before SetUp runs, so the folder object exists when the picture is
    // written.
    zentrix_test::RunFolder folder{false};
};

// --- Movement ------------------------------------------------------------------------------

struct EdgeCase {
    const char* name;
    bool bounded;
    char direction;
    int x, y;
    int expectedX, expectedY;
};

// The client is 634 by 436; the player's box is 25 by 40, so it may step right while
// x < 609 and down while y < 396. The edge is tested before the 3-pixel step.
const EdgeCase kEdgeCases[] = {
    {"left from 1 overshoots to -2", true, 'l', 1, 100, -2, 100},
    {"left from 0 stays", true, 'l', 0, 100, 0, 100},
    {"right from right-26 reaches right-23", true, 'r', 634 - 26, 100, 634 - 23, 100},
    {"right from right-25 stays", true, 'r', 634 - 25, 100, 634 - 25, 100},
    {"up from 1 overshoots to -2", true, 'u', 100, 1, 100, -2},
    {"up from 0 stays", true, 'u', 100, 0, 100, 0},
    {"down from bottom-41 reaches bottom-38", true, 'd', 100, 436 - 41, 100, 436 - 38},
    {"down from bottom-40 stays", true, 'd', 100, 436 - 40, 100, 436 - 40},
    {"a wingman leaves by the left", false, 'l', 0, 100, -3, 100},
    {"a wingman leaves by the bottom", false, 'd', 100, 436, 100, 439},
};

// With the test first, x = 608 still passes x < 609 and the step ends at 611, two pixels past the
// last tested position. Likewise 1 is above 0, so a step left ends at -2. An unbounded ship skips
// the test and goes from 0 to -3.
TEST_F(ShipTest, EdgesAreTestedBeforeTheStep) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.name);
        Ship ship = c.bounded ? Ship() : Ship(false);
        ship.Reset(theCanvas, c.x, c.y);
        ship.SetDirectionKey(c.direction, true);
        ship.Update(theCanvas);
        EXPECT_EQ(ship.GetPosition().x, c.expectedX);
        EXPECT_EQ(ship.GetPosition().y, c.expectedY);
    }
}

// Each axis moves its full 3 pixels, with no scaling for the diagonal: ten frames change both by
// 30.
TEST_F(ShipTest, DiagonalMovesBothWaysInOneFrame) {
    Ship ship;
    ship.Reset(theCanvas, 310, 360);
    ship.SetDirectionKey('r', true);
    ship.SetDirectionKey('u', true);
    for (int i = 0; i < 10; ++i) ship.Update(theCanvas);
    EXPECT_EQ(ship.GetPosition().x, 340);
    EXPECT_EQ(ship.GetPosition().y, 330);
}

// --- The LimitBreak meter ------------------------------------------------------------------

struct MeterCase {
    const char* name;
    int shields;
    int meter;
    bool granted;
    int frames;
    int expectedMeter;
    bool expectedReady;
};

// Below 20 shields, a frame adds 20 minus the shields, so 1 shield gives 19 and three frames give
// 57. At 18000 or more the meter returns to 0 and the LimitBreak is ready: 17981 + 19 just reaches
// it, while 17990 + 19 = 18009 loses the extra 9.
const MeterCase kMeterCases[] = {
    {"19 per frame at 1 shield", 1, 0, false, 3, 57, false},
    {"1 per frame at 19 shields", 19, 0, false, 5, 5, false},
    {"still at 20 shields", 20, 700, false, 5, 700, false},
    {"one short of full", 1, 17980, false, 1, 17999, false},
    {"exactly full", 1, 17981, false, 1, 0, true},
    {"the overshoot is lost", 1, 17990, false, 1, 0, true},
    {"stops once ready", 1, 17990, false, 4, 0, true},
    {"a granted LimitBreak keeps the count", 5, 6000, true, 10, 6000, true},
};

TEST_F(ShipTest, MeterFillsBelowTwentyShields) {
    for (const MeterCase& c : kMeterCases) {
        SCOPED_TRACE(c.name);
        Ship ship;
        ship.Reset(theCanvas, 310, 360);
        ship.shields = c.shields;
        ship.limitBreakMeter = c.meter;
        // Granting sets the ready flag without touching the meter, which then stands still: ten
        // frames at 5 shields would otherwise add 150.
        if (c.granted) ship.GrantLimitBreak();
        for (int i = 0; i < c.frames; ++i) ship.Update(theCanvas);
        EXPECT_EQ(ship.limitBreakMeter, c.expectedMeter);
        EXPECT_EQ(ship.limitBreakReady, c.expectedReady);
        // The key is not held in these cases, so being ready must not start the attack by itself.
        EXPECT_FALSE(ship.limitBreakActive);
    }
}

// Update has to fill the meter before it looks at the key; in the other order the attack would
// start one frame late.
TEST_F(ShipTest, HeldKeyStartsTheLimitBreakInTheFrameTheMeterFills) {
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "J held" : "J up");
        Ship ship;
        ship.Reset(theCanvas, 310, 360);
        ship.shields = 1;
        ship.limitBreakMeter = 17990;
        ship.SetLimitBreakKey(held);
        ship.Update(theCanvas);
        EXPECT_EQ(ship.limitBreakActive, held);
        // The meter made it ready; an attack started in the same frame takes the flag at once.
        EXPECT_EQ(ship.limitBreakReady, !held);
        // A running attack holds the meter too.
        ship.limitBreakReady = false;
        ship.Update(theCanvas);
        // With J up, clearing the ready flag lets the meter count again, from 0 to 19. With J
        // held, the active attack keeps it at 0.
        EXPECT_EQ(ship.limitBreakMeter, held ? 0 : 19);
    }
}

// --- Shields and the end of a game ---------------------------------------------------------

TEST_F(ShipTest, AddShieldsCapsAtThirty) {
    // The cases reach the cap exactly (28 + 2), pass it by one (29 + 2), start on it, and pass it
    // by far (5 + 30).
    const struct {
        int before, added, after;
    } cases[] = {{27, 2, 29}, {28, 2, 30}, {29, 2, 30}, {30, 2, 30}, {5, 30, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        Ship ship;
        ship.shields = c.before;
        ship.AddShields(c.added);
        EXPECT_EQ(ship.shields, c.after);
    }
}

// The game-over hook is a plain function pointer and cannot carry captured state, so the recorder
// works through these variables. The -1 shows that the hook has not run yet.
int gameOvers = 0;
int shieldsSeenAtGameOver = -1;
Ship* damagedShip = nullptr;

void RecordGameOver() {
    ++gameOvers;
    shieldsSeenAtGameOver = damagedShip->shields;
}

TEST_F(ShipTest, LastShieldPointRunsTheGameOverSequence) {
    // The hook is process-wide, so the old one is kept and put back at the end for the tests that
    // follow.
    void (*const saved)() = gameOverSequence;
    gameOverSequence = RecordGameOver;
    gameOvers = 0;
    Ship ship;
    ship.Reset(theCanvas, 310, 360);
    // RecordGameOver reads through this pointer, so it must be set before the first hit.
    damagedShip = &ship;

    ship.shields = 2;
    EXPECT_TRUE(ship.TakeDamage(1));
    EXPECT_EQ(gameOvers, 0);
    // TakeDamage returns true while the ship survives and false once the game has ended. The hook
    // sees 0 shields, so the damage is subtracted before the sequence runs.
    EXPECT_FALSE(ship.TakeDamage(1));
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(shieldsSeenAtGameOver, 0);

    // The recorder does not reset the ship, so the shields are refilled by hand. A hit of 5 takes
    // 3 to -2, which must end the game just as an exact 0 does.
    ship.shields = 3;
    EXPECT_FALSE(ship.TakeDamage(5));
    EXPECT_EQ(gameOvers, 2);
    gameOverSequence = saved;
}

// --- Reset ---------------------------------------------------------------------------------

TEST_F(ShipTest, ResetStartsAFreshGameButKeepsScoreAndClocks) {
    Ship ship;
    ship.Reset(theCanvas, 0, 0);
    // Fields are moved off their starting values first, so that a field Reset forgets shows up.
    // Selecting two combinations in a row puts one in the previous weapon as well.
    ship.UnlockCombo(RepeaterLaserChained);
    ship.UnlockCombo(LaserLinkedMissiles);
    ship.SelectWeapon(RepeaterLaserChained);
    ship.SelectWeapon(LaserLinkedMissiles);
    ship.SetDirectionKey('l', true);
    // Right after left overrides it, so the ship also has a remembered left key for Reset to
    // forget.
    ship.SetDirectionKey('r', true);
    ship.SetDirectionKey('u', true);
    ship.SetFiring(true);
    ship.SetLimitBreakKey(true);
    ship.GrantLimitBreak();
    ship.limitBreakActive = true;
    ship.limitBreakMeter = 1234;
    ship.limitBreakStep = 7;
    ship.limitBreakKind = 2;
    ship.shields = 4;
    ship.cannonSide = 1;
    ship.AddScore(99);
    ship.lastShotA = 500;
    ship.lastShotB = 600;
    ship.frontRow.emplace_back(false);
    ship.rearRow.emplace_back(false);

    ship.Reset(theCanvas, 310, 360);

    EXPECT_EQ(ship.GetPosition().x, 310);
    EXPECT_EQ(ship.GetPosition().y, 360);
    EXPECT_EQ(ship.weapon, PowerRepeater);
    EXPECT_EQ(ship.previousWeapon, PowerRepeater);
    for (bool acquired : ship.combos) EXPECT_FALSE(acquired);
    EXPECT_FALSE(ship.moveLeft || ship.moveRight || ship.moveUp || ship.moveDown);
    EXPECT_FALSE(ship.leftSuppressed || ship.rightSuppressed || ship.upSuppressed ||
                 ship.downSuppressed);
    EXPECT_FALSE(ship.firing || ship.limitBreakKey || ship.limitBreakReady ||
                 ship.limitBreakActive);
    EXPECT_EQ(ship.limitBreakMeter, 0);
    EXPECT_EQ(ship.limitBreakStep, 0);
    EXPECT_EQ(ship.limitBreakKind, 0);
    EXPECT_EQ(ship.shields, 30);
    EXPECT_EQ(ship.cannonSide, -1);
    EXPECT_TRUE(ship.frontRow.empty());
    EXPECT_TRUE(ship.rearRow.empty());
    // The bar's rectangle is measured from the bottom of the client, here 436.
    EXPECT_EQ(ship.meterBar, (raster::Rect{181, 436 - 15, 260, 436 - 4}));
    EXPECT_EQ(ship.bounds, theCanvas.clientRect);

    // Score and shot clocks survive Reset; clearing the score takes a separate call to ResetScore.
    EXPECT_EQ(ship.GetScore(), 99);
    EXPECT_EQ(ship.lastShotA, 500u);
    EXPECT_EQ(ship.lastShotB, 600u);
    ship.ResetScore();
    EXPECT_EQ(ship.GetScore(), 0);
}

// Locking the combinations is not enough: if Reset left RepeaterMissiles as the previous weapon,
// one swap would bring it back. Both slots must hold PowerRepeater.
TEST_F(ShipTest, FirstSwapOfANewGameCannotBringBackALockedCombination) {
    Ship ship;
    ship.Reset(theCanvas, 0, 0);
    ship.UnlockCombo(RepeaterMissiles);
    ship.SelectWeapon(RepeaterMissiles);
    ship.SelectWeapon(LaserChained);  // the combination is now the previous weapon
    ship.Reset(theCanvas, 310, 360);
    ship.SwapWeapon();
    EXPECT_EQ(ship.weapon, PowerRepeater);
    EXPECT_EQ(ship.previousWeapon, PowerRepeater);
}

TEST_F(ShipTest, ConstructorsDifferInBoundsAndSpriteRectOnly) {
    const Ship player;
    const Ship wingman(false);
    EXPECT_TRUE(player.bounded);
    EXPECT_FALSE(wingman.bounded);
    // Both rectangles are 25 by 39. The player skips row 0 of the picture and the wingman skips
    // row 39.
    EXPECT_EQ(player.GetSpriteRect(), (raster::Rect{0, 1, 25, 40}));
    EXPECT_EQ(wingman.GetSpriteRect(), (raster::Rect{0, 0, 25, 39}));
    for (const Ship* ship : {&player, &wingman}) {
        EXPECT_EQ(ship->speed, 3);
        EXPECT_EQ(ship->shields, 30);
        EXPECT_EQ(ship->weapon, PowerRepeater);
        EXPECT_EQ(ship->GetScore(), 0);
        // Construction loads no picture and makes no pen, so a ship can exist before there is a
        // canvas.
        EXPECT_FALSE(ship->bitmap);
        EXPECT_FALSE(ship->barPen);
    }
}

// --- Pictures: loading, drawing, erasing, moving between owners ----------------------------

TEST_F(ShipTest, PlayerDrawsFromRowOneAndWingmanFromRowZero) {
    Ship player;
    player.Reset(theCanvas, 100, 50);
    Ship wingman(false);
    wingman.Reset(theCanvas, 200, 50);
    // The fill goes under both ships, and its green differs from both picture colours, so
    // transparent pixels can be counted.
    player_test::FillCanvas(raster::Rgb(0, 90, 0));
    player.Draw(theCanvas);
    wingman.Draw(theCanvas);
    theCanvas.Present(false);
    const raster::Bitmap& frame = platform::headless::LastFrame();

    // 24 opaque columns by 39 rows each; the black left column lets the background through.
    EXPECT_EQ(CountColor(frame, {100, 50, 125, 89}, kBodyColor), 24 * 39);
    EXPECT_EQ(CountColor(frame, {100, 50, 125, 89}, kTopRowColor), 0);
    EXPECT_EQ(CountColor(frame, {100, 50, 101, 89}, raster::Rgb(0, 90, 0)), 39);
    // The wingman's first row has the top colour and the other 38 the body colour, which proves
    // that its drawing starts at row 0.
    EXPECT_EQ(CountColor(frame, {200, 50, 225, 51}, kTopRowColor), 24);
    EXPECT_EQ(CountColor(frame, {200, 51, 225, 89}, kBodyColor), 24 * 38);
    // Nothing below the 39 rows.
    EXPECT_EQ(CountColor(frame, {0, 89, 634, 436}, kBodyColor), 0);
}

TEST_F(ShipTest, EraseBlanksShipWingmenAndStatusStrip) {
    Ship player;
    player.Reset(theCanvas, 100, 50);
    Ship front(false);
    front.Reset(theCanvas, 300, 100);
    Ship rear(false);
    rear.Reset(theCanvas, 300, 200);
    player.frontRow.push_back(std::move(front));
    player.rearRow.push_back(std::move(rear));

    const raster::Color white = raster::Rgb(255, 255, 255);
    // White makes each blanked pixel countable as black.
    player_test::FillCanvas(white);
    player.Erase(theCanvas);
    theCanvas.Present(false);
    const raster::Bitmap& frame = platform::headless::LastFrame();

    const raster::Rect blanked[] = {
        {100, 50, 125, 90},  // the player's 25 by 40 box
        {300, 100, 325, 139},
        {300, 200, 325, 239},
        {0, 436 - 17, 634, 436 - 2},  // the status strip
    };
    int blankedArea = 0;
    for (const raster::Rect& r : blanked) {
        EXPECT_EQ(CountColor(frame, r, 0), r.Width() * r.Height());
        blankedArea += r.Width() * r.Height();
    }
    // The blanked boxes do not overlap, so their areas add up: 1000 + 975 + 975 + 9510 = 12460. An
    // equal count over the whole client means nothing else was blanked.
    EXPECT_EQ(CountColor(frame, theCanvas.clientRect, 0), blankedArea);
}

TEST_F(ShipTest, MissingPictureIsLoadedAtALaterReset) {
    // Without the file, Reset must still finish and leave the bitmap empty, so that a later Reset
    // tries again.
    std::remove("ship.bmp");
    Ship ship;
    ship.Reset(theCanvas, 100, 50);
    EXPECT_FALSE(ship.bitmap);
    ship.Draw(theCanvas);  // draws nothing, and does not crash
    player_test::WriteShipPicture();
    ship.Reset(theCanvas, 100, 50);
    ASSERT_TRUE(ship.bitmap);
    ship.Draw(theCanvas);
    theCanvas.Present(false);
    EXPECT_EQ(CountColor(platform::headless::LastFrame(), {100, 50, 125, 89}, kBodyColor), 24 * 39);
}

TEST_F(ShipTest, WingmenMovedInsideRowsReleaseEachPictureOnce) {
    theCanvas.Present(false);  // the host keeps a copy of the frame from the first present on
    const long before = raster::Bitmap::LiveCount();
    {
        // The inner block ends the player's life before the last count, which must be back at the
        // starting number.
        Ship player;
        player.Reset(theCanvas, 310, 360);
        const long withPlayer = raster::Bitmap::LiveCount();
        EXPECT_EQ(withPlayer, before + 2);  // picture and mask

        for (int k = 0; k < 6; ++k) {
            // No reserve: the rows reallocate and move their ships several times.
            player.frontRow.emplace_back(false);
            player.frontRow.back().Reset(theCanvas, 40 * k, 100);
            player.rearRow.emplace_back(false);
            player.rearRow.back().Reset(theCanvas, 40 * k, 150);
        }
        // Six ships in each of two rows, with a picture and a mask each, make 24.
        EXPECT_EQ(raster::Bitmap::LiveCount(), withPlayer + 24);

        // Removing from the front shifts every later ship down one place.
        player.frontRow.erase(player.frontRow.begin());
        player.rearRow.erase(player.rearRow.begin());
        EXPECT_EQ(raster::Bitmap::LiveCount(), withPlayer + 20);

        // The shifted ships still carry their own pictures.
        player_test::FillCanvas(0);
        for (Ship& wingman : player.frontRow) wingman.Draw(theCanvas);
        theCanvas.Present(false);
        // The ship at k = 0 was erased. The others stand 40 pixels apart and are 25 wide, so each
        // box holds the top row of a single ship.
        for (int k = 1; k < 6; ++k) {
            EXPECT_EQ(CountColor(platform::headless::LastFrame(), {40 * k, 100, 40 * k + 25, 101},
                                 kTopRowColor),
                      24);
        }

        // A whole row handed to another owner, then the player's reset destroys the rest.
        std::vector<Ship> taken = std::move(player.rearRow);
        player.rearRow.clear();
        player.Reset(theCanvas, 310, 360);
        // Reset destroyed the five ships of the front row and the player kept its own two bitmaps,
        // so the 10 extra are those of the five taken ships.
        EXPECT_EQ(raster::Bitmap::LiveCount(), withPlayer + 10);
        taken.clear();
        EXPECT_EQ(raster::Bitmap::LiveCount(), withPlayer);
    }
    EXPECT_EQ(raster::Bitmap::LiveCount(), before);
}

}  // namespace
