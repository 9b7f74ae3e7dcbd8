// In a process of its own: the name buffer is empty only until the first name is accepted.

#include <gtest/gtest.h>

#include "app/shell.h"
#include "platform/headless/headless_host.h"
#include "score_files.h"
#include "scores/enter_high_score.h"
#include "scores/score_file.h"
#include "support/game_test.h"

TEST(FirstName, ADialogThatCannotBeShownBeforeAnyNameEntersAnEmptyName) {
    zentrix_test::RunFolder folder(false);
    zentrix_test::StartGame();
    EnterHighScore(15, gameWindow);  // nothing scripted: the dialog cannot be shown
    EXPECT_EQ(platform::headless::NameDialogsShown(), 0);
    EXPECT_EQ(scores_test::ReadBytes(kScoreFileName), "\r\n15");
    // And it reads back as the entry it is.
    const ScoreTable table = LoadScoreFile(kScoreFileName);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].score, "15");
}
