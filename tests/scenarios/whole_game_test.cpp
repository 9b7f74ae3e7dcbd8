// Whole games on the headless host, driven only by scripted keys: the ship stands still with
// the attack key held until the aliens' shots have taken every shield point. Each game runs in a
// process of its own, forked from this one, so both start from the same state: the stars, the
// generator and the aliens' first-update seeding.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "app/shell.h"
#include "core/random.h"
#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "player/ship.h"
#include "support/game_test.h"

namespace {

namespace hl = platform::headless;

struct GameResult {
    std::uint64_t frameHash = 0;
    int frames = 0;
    int finalScore = -1;
    int shieldsAtEnd = -1;
    int lowestShieldsInPlay = 99;
    int shieldSteps = 0;  // times the shields went down, always by one point
    bool shieldsOnlyFellByOne = true;
    bool gameOverShown = false;
    int exitCode = -1;
    std::uint32_t endTick = 0;
};

bool GameOverTextShown(const raster::Bitmap& frame) {
    const int mid = theCanvas.clientRect.bottom / 2 - 10;
    return zentrix_test::CountColor(frame, {260, mid, 260 + 150, mid + 16}, 0x0A0AFF) > 50;
}

std::uint64_t HashFrame(std::uint64_t h, const raster::Bitmap& frame) {
    const std::size_t n = static_cast<std::size_t>(frame.Width()) * frame.Height();
    const raster::Pixel* p = frame.Data();
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// The game from its title screen to its game-over screen, then a close request.
GameResult PlayOneGame(std::uint32_t seed) {
    GameResult result;
    zentrix_test::RunFolder folder(true);
    zentrix_test::FreshHost(seed);
    SeedRandom(seed);
    // Attack held from the title screen on; its repeat reaches the game once play has begun.
    hl::PostKeyDown(platform::kVkG, seed + 600);
    hl::PostKeyDown(platform::kVkG, seed + 700);
    int lastShields = 30;
    result.frameHash = 0xCBF29CE484222325ull;
    hl::OnSleep([&](std::uint32_t) {
        const raster::Bitmap& frame = hl::LastFrame();
        result.frameHash = HashFrame(result.frameHash, frame);
        ++result.frames;
        if (result.gameOverShown) return;
        if (GameOverTextShown(frame)) {
            result.gameOverShown = true;
            result.finalScore = playerShip.GetScore();
            result.shieldsAtEnd = playerShip.shields;
            hl::PostClose();
            return;
        }
        if (playerShip.shields != lastShields) {
            result.shieldsOnlyFellByOne &= playerShip.shields == lastShields - 1;
            ++result.shieldSteps;
            lastShields = playerShip.shields;
        }
        result.lowestShieldsInPlay = std::min(result.lowestShieldsInPlay, playerShip.shields);
        if (hl::Now() - seed > 20 * 60 * 1000) hl::PostClose();  // a game that never ends
    });
    result.exitCode = platform::GameMain();
    result.endTick = hl::Now();
    hl::OnSleep(nullptr);
    return result;
}

GameResult PlayInChild(std::uint32_t seed) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const GameResult result = PlayOneGame(seed);
        const ssize_t written = write(fds[1], &result, sizeof result);
        _exit(written == sizeof result ? 0 : 1);
    }
    close(fds[1]);
    GameResult result;
    GameResult received;
    if (read(fds[0], &received, sizeof received) == sizeof received) result = received;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result.exitCode = -2;
    return result;
}

TEST(WholeGame, TheAliensShotsEndAGameOfAStillShipAndItReplaysExactly) {
    const GameResult first = PlayInChild(4242);
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_TRUE(first.gameOverShown);
    EXPECT_EQ(first.shieldsAtEnd, 0);
    EXPECT_EQ(first.shieldSteps, 29);  // 30 to 1 in play; the last hit leads to the end
    EXPECT_TRUE(first.shieldsOnlyFellByOne);
    EXPECT_EQ(first.lowestShieldsInPlay, 1);
    EXPECT_GT(first.finalScore, 0);  // the held fire hit something on the way

    std::printf("game of %d frames, %u ms, score %d\n", first.frames, first.endTick - 4242, first.finalScore);
    const GameResult second = PlayInChild(4242);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.frameHash, first.frameHash);
    EXPECT_EQ(second.finalScore, first.finalScore);
    EXPECT_EQ(second.endTick, first.endTick);

    // Another seed plays another game.
    const GameResult other = PlayInChild(977);
    EXPECT_TRUE(other.gameOverShown);
    EXPECT_NE(other.frameHash, first.frameHash);
}

}  // namespace
