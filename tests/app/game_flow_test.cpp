#include "app/game_flow.h"

#include <gtest/gtest.h>

#include <set>

#include "app/shell.h"
#include "gfx/canvas.h"
#include "gfx/starfield.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "player/ship.h"
#include "support/game_test.h"

namespace hl = platform::headless;
using zentrix_test::CountColor;
using zentrix_test::CountLit;
using zentrix_test::StartGame;

namespace {
constexpr raster::Color kYellow = raster::Rgb(255, 255, 0);
constexpr raster::Rect kTitleBox{74, 90, 74 + 486, 90 + 71};
constexpr raster::Rect kPromptBox{247, 250, 247 + 180, 250 + 16};

// A column of the play area that no star falls down (stars keep their column), from the right.
int ColumnWithoutStars() {
    std::set<int> starColumns;
    for (const Star& star : stars) starColumns.insert(static_cast<int>(star.x));
    int x = 633;
    while (starColumns.count(x) != 0) --x;
    return x;
}
}  // namespace

TEST(TitleScreen, AHeldAttackKeyEndsItOnlyAfter500Milliseconds) {
    zentrix_test::RunFolder folder(true);
    StartGame(1000);
    hl::PostKeyDown(kAttackKey);  // already held as the screen begins
    TitleScreen();
    // Passes at 1000, 1015, ...; the first more than 500 ms after the start is at 1510.
    EXPECT_EQ(hl::Now(), 1510u);
    EXPECT_EQ(hl::PresentedFrames(), 35);
    EXPECT_FALSE(quitFlag);
}

TEST(TitleScreen, APressBeforeItBeganOrDuringTheGuardDoesNotCount) {
    zentrix_test::RunFolder folder(true);
    StartGame(0xFFFFFF00u);  // the guard also holds across the wrap of the tick counter
    hl::PostKeyDown(kAttackKey);
    hl::PostKeyUp(kAttackKey);
    hl::PostKeyDown(kAttackKey, 0xFFFFFF00u + 100);
    hl::PostKeyUp(kAttackKey, 0xFFFFFF00u + 200);
    hl::PostKeyDown(kAttackKey, 0xFFFFFF00u + 900);
    TitleScreen();
    EXPECT_EQ(hl::Now(), 0xFFFFFF00u + 900);  // the press at 900 is the one that ends it
}

TEST(TitleScreen, ShowsThePictureAndPromptThenLeavesABlackBuffer) {
    zentrix_test::RunFolder folder(true);
    StartGame();
    hl::PostKeyDown(kAttackKey, 600);
    TitleScreen();
    const raster::Bitmap& frame = hl::LastFrame();
    EXPECT_GT(CountLit(frame, kTitleBox), 486 * 71 / 10);
    EXPECT_GT(CountColor(frame, kPromptBox, kYellow), 100);
    // The step after the loop blackens the back buffer.
    EXPECT_EQ(CountLit(theCanvas.BackBuffer(), theCanvas.clientRect), 0);
}

TEST(TitleScreen, WorksWithoutItsPicture) {
    zentrix_test::RunFolder folder(false);
    StartGame();
    hl::PostKeyDown(kAttackKey, 600);
    TitleScreen();
    const raster::Bitmap& frame = hl::LastFrame();
    // Only stars may light the title's place; the prompt still shows.
    EXPECT_LT(CountLit(frame, kTitleBox), 60);
    EXPECT_GT(CountColor(frame, kPromptBox, kYellow), 100);
}

// Started from a shortcut whose start folder is elsewhere: the pictures beside the program.
TEST(TitleScreen, ShowsThePictureFromTheProgramsFolderWhenTheCurrentOneHasNone) {
    zentrix_test::RunFolder folder(false);
    zentrix_test::FreshHost();
    hl::SetProgramFolder(zentrix_test::AssetsDir().string() + "/");
    StartUp();
    hl::PostKeyDown(kAttackKey, 600);
    TitleScreen();
    EXPECT_GT(CountLit(hl::LastFrame(), kTitleBox), 486 * 71 / 10);
}

TEST(TitleScreen, DropsKeyPressesAndMouseMovesButNotCommands) {
    zentrix_test::RunFolder folder(true);
    StartGame();
    hl::PostMouseMove(300, 300, 30);
    hl::PostKeyDown(platform::kVkA, 40);
    hl::PostClose(60);
    TitleScreen();
    EXPECT_EQ(hl::CursorMoves(), 0);
    EXPECT_TRUE(quitFlag);
    EXPECT_EQ(hl::PendingMessages(), 0u);
}

TEST(GameFrame, AClearRequestShowsTheWholePictureThenStartsTheNextFrameFromBlack) {
    StartGame();
    // Where no star is drawn or erased in either frame.
    const int x = ColumnWithoutStars();
    theCanvas.SetPixel(x, 5, raster::Rgb(255, 0, 0));
    clearRequest = true;
    GameFrame();
    EXPECT_EQ(hl::LastFrame().GetColor(x, 5), raster::Rgb(255, 0, 0));
    EXPECT_FALSE(clearRequest);
    EXPECT_EQ(CountLit(theCanvas.BackBuffer(), theCanvas.clientRect), 0);

    theCanvas.SetPixel(x, 5, raster::Rgb(255, 0, 0));
    GameFrame();  // no request: the buffer is kept
    EXPECT_EQ(theCanvas.BackBuffer().GetColor(x, 5), raster::Rgb(255, 0, 0));
}

TEST(GameOverScreen, ShowsItsTextsAndEndsWithAFreshTitleScreen) {
    zentrix_test::RunFolder folder(true);
    StartGame(0);
    hl::PostKeyDown(kAttackKey);  // still held from play
    bool sawTexts = false;
    hl::OnSleep([&](std::uint32_t) {
        // The game-over screen lasts until 510; look at one of its frames.
        if (hl::Now() == 300) {
            const raster::Bitmap& f = hl::LastFrame();
            const int mid = theCanvas.clientRect.bottom / 2 - 10;
            sawTexts = CountColor(f, {260, mid, 260 + 150, mid + 16}, 0x0A0AFF) > 50 &&
                       CountColor(f, {250, 380, 250 + 170, 396}, kYellow) > 50;
        }
    });
    GameOverScreen();
    EXPECT_TRUE(sawTexts);
    // 35 game-over passes up to 510, then a complete title screen of its own 500 ms guard.
    EXPECT_EQ(hl::Now(), 510u + 510u);
    EXPECT_EQ(waveCounter, 0);
}

TEST(GameOverScreen, ACloseEndsItAtOnceAndTheTitleScreensResetStillRuns) {
    zentrix_test::RunFolder folder(true);
    StartGame(0);
    playerShip.Reset(theCanvas, 100, 100);
    playerShip.shields = 0;
    playerShip.AddScore(77);
    hl::PostClose(45);
    GameOverScreen();
    EXPECT_TRUE(quitFlag);
    // The pass that drains the close finishes with its pacing; the title screen loops no more.
    EXPECT_EQ(hl::Now(), 60u);
    EXPECT_EQ(playerShip.shields, 30);
    EXPECT_EQ(playerShip.GetScore(), 0);
    EXPECT_EQ(playerShip.GetPosition().x, 310);
}
