// The first attack of the program starts the volley clock, so only its first volley waits; a
// process of its own, since any earlier attack would have started the clock.

#include <gtest/gtest.h>

#include "app/game_flow.h"
#include "gfx/canvas.h"
#include "limit_break_game.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "player/ship.h"
#include "weapons/repeater_shot.h"

namespace {

namespace hl = platform::headless;
using limit_break_test::MessageInFrame;

constexpr const char* kCoverText =
    "Request for cover acknowledged; Laying down pattern of fire from rear.";

class FirstCoverFire : public limit_break_test::LimitBreakGame {
protected:
    FirstCoverFire() : LimitBreakGame(false) {}
};

TEST_F(FirstCoverFire, ShowsItsMessageForAtLeast100MsBeforeAnyShotAndALaterOneFiresAtOnce) {
    const int before = RepeaterShot::Constructions();
    PressLimitBreak(PowerRepeater);
    const std::uint32_t start = hl::Now();
    int waitingFrames = 0;
    std::uint32_t firstVolleyTick = 0;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t tick = hl::Now();
        Frame();
        ASSERT_TRUE(playerShip.limitBreakActive);
        if (RepeaterShot::Constructions() != before) {
            firstVolleyTick = tick;
            break;
        }
        ++waitingFrames;
        EXPECT_EQ(playerShip.limitBreakStep, 0);
        const auto ink = MessageInFrame(hl::LastFrame(), kCoverText, 85, 250);
        EXPECT_GT(ink.expected, 0);
        EXPECT_EQ(ink.shown, ink.expected);
    }
    EXPECT_EQ(RepeaterShot::Constructions() - before, 4);
    EXPECT_GT(waitingFrames, 0);
    EXPECT_GE(firstVolleyTick - start, 100u);

    // A new game, and the next cover fire: the clock holds the last volley, long past.
    hl::PostKeyDown(platform::kVkG, hl::Now() + 600);
    TitleScreen();
    hl::PostKeyUp(platform::kVkG);
    const int later = RepeaterShot::Constructions();
    PressLimitBreak(PowerRepeater);
    Frame();
    EXPECT_TRUE(playerShip.limitBreakActive);
    EXPECT_EQ(RepeaterShot::Constructions() - later, 4);
    EXPECT_EQ(playerShip.limitBreakStep, 1);
}

}  // namespace
