// The player ship inside the real flow: keys through the window procedure, the game frame's
// erase, update and draw, the status line, and the end of a game.

#include <gtest/gtest.h>

#include "app/game_flow.h"
#include "app/shell.h"
#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "player/ship.h"
#include "player/ship_controls.h"
#include "ship_picture.h"
#include "support/game_test.h"

namespace {

namespace hl = platform::headless;
using zentrix_test::CountColor;

constexpr raster::Color kGreen = raster::Rgb(0, 255, 0);
constexpr raster::Color kRed = raster::Rgb(255, 0, 0);
constexpr raster::Color kMagenta = raster::Rgb(255, 0, 255);
constexpr raster::Color kYellow = raster::Rgb(255, 255, 0);
constexpr raster::Rect kShieldsBox{62, 436 - 17, 90, 436 - 2};
constexpr raster::Rect kScoreBox{575, 436 - 17, 634, 436 - 2};

class ShipInGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_test::WriteShipPicture();
        // Other suites may have left the game's own picture loaded; this one draws its own.
        playerShip.bitmap = raster::Bitmap();
        playerShip.mask = raster::Bitmap();
        key1Held = key2Held = key3Held = key4Held = false;
        zentrix_test::StartGame();
        // Leave the title screen with the attack key, then let it go.
        hl::PostKeyDown(platform::kVkG, 600);
        TitleScreen();
        hl::PostKeyUp(platform::kVkG);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            const std::uint32_t t0 = platform::GetTickCount();
            DrainMessages(false);
            GameFrame();
            PaceFrame(t0);
        }
    }

    zentrix_test::RunFolder folder{false};
};

TEST_F(ShipInGameTest, KeysFlyTheShipAndTheStatusLineShowsANewGame) {
    ASSERT_EQ(playerShip.GetPosition().x, 310);
    ASSERT_EQ(playerShip.GetPosition().y, 360);

    hl::PostKeyDown(platform::kVkA);
    Frames(10);
    EXPECT_EQ(playerShip.GetPosition().x, 280);

    // D overrides A; releasing D hands back to A; S after W wins.
    hl::PostKeyDown(platform::kVkD);
    Frames(4);
    hl::PostKeyUp(platform::kVkD);
    hl::PostKeyDown(platform::kVkW);
    hl::PostKeyDown(platform::kVkS);
    Frames(5);
    hl::PostKeyUp(platform::kVkA);
    hl::PostKeyUp(platform::kVkS);
    hl::PostKeyUp(platform::kVkW);
    Frames(2);
    EXPECT_EQ(playerShip.GetPosition().x, 280 + 12 - 15);
    EXPECT_EQ(playerShip.GetPosition().y, 360 + 15);

    // The ship shows at its place only: every earlier place was erased.
    const raster::Bitmap& frame = hl::LastFrame();
    const int x = playerShip.GetPosition().x;
    const int y = playerShip.GetPosition().y;
    EXPECT_EQ(CountColor(frame, {x, y, x + 25, y + 39}, player_test::kBodyColor), 24 * 39);
    EXPECT_EQ(CountColor(frame, theCanvas.clientRect, player_test::kBodyColor), 24 * 39);

    // "Shields: 30" in green, "Score: 0", and a full bar.
    EXPECT_GT(CountColor(frame, kShieldsBox, kGreen), 0);
    EXPECT_GT(CountColor(frame, kScoreBox, kYellow), 0);
    EXPECT_EQ(CountColor(frame, theCanvas.clientRect, kMagenta), 9 * 77);
}

TEST_F(ShipInGameTest, NumberKeysReachTheShipThroughTheWindow) {
    playerShip.UnlockCombo(RepeaterMissiles);
    hl::PostKeyDown(platform::kVk4);
    hl::PostKeyDown(platform::kVk1);
    Frames(1);
    EXPECT_EQ(playerShip.weapon, RepeaterMissiles);
    hl::PostKeyUp(platform::kVk4);
    hl::PostKeyDown(platform::kVkControl);
    Frames(1);
    EXPECT_EQ(playerShip.weapon, HomingMissiles);
    EXPECT_FALSE(key4Held);
}

TEST_F(ShipInGameTest, LastHitShowsTheEndAndSetsUpANewGame) {
    playerShip.AddScore(250);
    playerShip.shields = 15;  // orange in play, so any red comes from the game-over screen
    playerShip.SetDirectionKey('l', true);
    Frames(3);

    int redShieldsFrames = 0;
    hl::OnSleep([&](std::uint32_t) {
        if (CountColor(hl::LastFrame(), kShieldsBox, kRed) > 0) ++redShieldsFrames;
    });
    // Attack ends the game-over screen after its guard, and the title screen after its own.
    hl::PostKeyDown(platform::kVkG, hl::Now() + 600);
    EXPECT_FALSE(playerShip.TakeDamage(15));
    hl::OnSleep(nullptr);

    EXPECT_GT(redShieldsFrames, 0);
    EXPECT_EQ(playerShip.GetScore(), 0);
    EXPECT_EQ(playerShip.shields, 30);
    EXPECT_EQ(playerShip.GetPosition().x, 310);
    EXPECT_FALSE(playerShip.moveLeft);
}

}  // namespace
