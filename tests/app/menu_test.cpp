/*
 * Drives the menu commands through a scripted headless host. The help commands are called directly
 * and the boxes they show are compared by caption, length and lines, while the new-game command is
 * posted into a complete run of the program. The host's state is shared, so each test starts a
 * game or a host before it posts or calls anything.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/game_flow.h"
#include "app/shell.h"
#include "enemies/alien.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "player/ship.h"
#include "res/resource.h"
#include "support/game_test.h"

namespace hl = platform::headless;

namespace {
// getline drops a final newline without adding an empty line, so a count taken here can't tell
// whether the text ends in one; the help test checks the last character separately.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
}  // namespace

struct HelpCase {
    std::uint32_t command;
    const char* caption;
    std::size_t length;
    std::size_t lineCount;
};

class HelpBox : public testing::TestWithParam<HelpCase> {};

TEST_P(HelpBox, ShowsItsTextUnderItsCaptionWhileTheGameStandsStill) {
    const HelpCase& c = GetParam();
    zentrix_test::StartGame();
    const std::uint32_t before = hl::Now();
    const int frames = hl::PresentedFrames();
    // Starts false and is set only inside the box callback, so the test also fails if that
    // callback never runs.
    bool stoodStill = false;
    hl::OnBox([&](const hl::ShownBox&) {
        stoodStill = hl::Now() == before && hl::PresentedFrames() == frames;
    });
    HandleMenuCommand(c.command);
    ASSERT_EQ(hl::Boxes().size(), 1u);
    const hl::ShownBox& box = hl::Boxes()[0];
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.text.size(), c.length);
    EXPECT_NE(box.text.back(), '\n');
    EXPECT_EQ(Lines(box.text).size(), c.lineCount);
    EXPECT_TRUE(stoodStill);
    EXPECT_FALSE(quitFlag);
}

INSTANTIATE_TEST_SUITE_P(Texts, HelpBox,
                         testing::Values(HelpCase{ID_HELP_CONTROLS, "Controls", 486, 27},
                                         HelpCase{ID_HELP_LIMITBREAK, "LimitBreak Help", 425, 13},
                                         HelpCase{ID_HELP_UPGRADE, "Upgrade Help", 393, 17}));

TEST(HelpBox, KeepsTheSpacesOfItsText) {
    zentrix_test::StartGame();
    HandleMenuCommand(ID_HELP_LIMITBREAK);
    HandleMenuCommand(ID_HELP_UPGRADE);
    const auto limitBreak = Lines(hl::Boxes()[0].text);
    EXPECT_EQ(limitBreak[7], "to activate the limit break. Each ");
    const auto upgrade = Lines(hl::Boxes()[1].text);
    EXPECT_EQ(upgrade[7], std::string(18, ' ') + "by 2");
    EXPECT_EQ(upgrade[10], std::string(19, ' ') + "weapons");
    EXPECT_EQ(upgrade[13], std::string(31, ' ') + "LimitBreak");
}

TEST(NewGame, ShowsTheTitleScreenAtOnceAndRestartsTheGame) {
    zentrix_test::RunFolder folder(true);
    zentrix_test::FreshHost(0);
    // The press at 600 ends the first title, past its 500 ms guard. The key is released at 650
    // because, if still held, it would end the second title, opened by the command at 1000, as
    // soon as the guard ran out at about 1500 instead of at the press at 1800.
    hl::PostKeyDown(kAttackKey, 600);
    hl::PostKeyUp(kAttackKey, 650);
    hl::PostKeyDown(platform::kVkD, 700);  // fly right for a while
    hl::PostCommand(ID_GAME_NEWGAME, 1000);
    hl::PostKeyDown(kAttackKey, 1800);
    hl::PostKeyUp(kAttackKey, 1850);
    hl::PostClose(1900);
    const raster::Rect titleBox{74, 90, 74 + 486, 90 + 71};
    bool titleDuringPlay = false;
    bool titleAfterCommand = false;
    Ship::Position atCommand{};
    hl::OnSleep([&](std::uint32_t) {
        const std::uint32_t now = hl::Now();
        const bool title = zentrix_test::CountLit(hl::LastFrame(), titleBox) > 486 * 71 / 10;
        if (now > 700 && now < 990) {
            titleDuringPlay |= title;
            // Score and shields are moved off their starting values at each sleep, so the checks
            // at the end can prove a reset. Sampling stops before the command at 1000.
            playerShip.AddScore(1);
            playerShip.shields = 12;
            atCommand = playerShip.GetPosition();
        }
        if (now > 1000 && now < 1100) titleAfterCommand |= title;
    });
    EXPECT_EQ(platform::GameMain(), 0);
    EXPECT_FALSE(titleDuringPlay);
    EXPECT_TRUE(titleAfterCommand);
    EXPECT_GT(atCommand.x, 310);
    // The restarted game: no score, full shields, back at the start, and at its first wave.
    EXPECT_EQ(playerShip.GetScore(), 0);
    EXPECT_EQ(playerShip.shields, 30);
    EXPECT_EQ(playerShip.GetPosition().y, 360);
    EXPECT_EQ(waveCounter, 1);
    EXPECT_EQ(alienList.size(), 1u);
}
