#include <gtest/gtest.h>

#include "app/game_flow.h"
#include "app/shell.h"
#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"
#include "player/ship.h"
#include "res/resource.h"
#include "score_files.h"
#include "scores/name_dialog.h"
#include "scores/score_file.h"
#include "support/game_test.h"

namespace hl = platform::headless;
using scores_test::ReadBytes;

namespace {

// A game just lost with this score.
void LoseWith(std::int32_t score) {
    zentrix_test::StartGame(0);
    playerShip.Reset(theCanvas, 100, 100);
    playerShip.shields = 0;
    playerShip.AddScore(score);
}

}  // namespace

TEST(GameOverEntry, TheNameIsAskedForAfterTheScreenAndBeforeTheTitleScreen) {
    zentrix_test::RunFolder folder(true);
    LoseWith(77);
    hl::ScriptNameDialog({"ace", "unused"});
    hl::PostKeyDown(kAttackKey);
    GameOverScreen();
    EXPECT_EQ(hl::NameDialogsShown(), 1);
    // The score is the lost game's, so the entry came before the title screen's reset.
    EXPECT_EQ(ReadBytes(kScoreFileName), "ace\r\n77");
    EXPECT_EQ(playerShip.GetScore(), 0);
    EXPECT_EQ(hl::Now(), 510u + 510u);
}

TEST(GameOverEntry, AClosedWindowStillEntersTheScoreUnderThePreviousName) {
    zentrix_test::RunFolder folder(true);
    LoseWith(77);
    ASSERT_TRUE(CommitName("PREV"));
    hl::ScriptNameDialog({"NEW"});
    hl::PostClose(45);
    GameOverScreen();
    EXPECT_TRUE(quitFlag);
    EXPECT_EQ(hl::NameDialogsShown(), 0);
    EXPECT_EQ(ReadBytes(kScoreFileName), "PREV\r\n77");
}

TEST(GameOverEntry, ANewGameOnTheScreenHandsOnTheResetScore) {
    zentrix_test::RunFolder folder(true);
    LoseWith(77);
    hl::ScriptNameDialog({"NEW"});
    hl::PostCommand(ID_GAME_NEWGAME, 100);
    // Ends the nested title screen; still held when the game-over screen looks again.
    hl::PostKeyDown(kAttackKey, 700);
    GameOverScreen();
    EXPECT_EQ(ReadBytes(kScoreFileName), "NEW\r\n0");
}
