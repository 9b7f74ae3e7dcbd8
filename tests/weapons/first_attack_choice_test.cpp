// While the first attack of the program waits for its first volley, the attack is still chosen
// anew from the weapon on every frame; a process of its own, as the volley clock starts once.

#include <gtest/gtest.h>

#include "limit_break_game.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "player/ship.h"
#include "weapons/homing_missile.h"
#include "weapons/repeater_shot.h"

namespace {

namespace hl = platform::headless;
using limit_break_test::MessageInFrame;
using limit_break_test::StrayCyanInBand;

constexpr const char* kCoverText =
    "Request for cover acknowledged; Laying down pattern of fire from rear.";
constexpr const char* kBarrageText = "Targets acquired; Missiles away!";

class FirstAttack : public limit_break_test::LimitBreakGame {
protected:
    FirstAttack() : LimitBreakGame(false) {}
};

TEST_F(FirstAttack, AWeaponChangeBeforeItsFirstVolleyChangesTheAttack) {
    const int shots = RepeaterShot::Constructions();
    const int missiles = HomingMissile::Constructions();
    PressLimitBreak(PowerRepeater);
    const std::uint32_t start = hl::Now();
    for (int i = 0; i < 3; ++i) Frame();  // 45 ms: cover fire still waits
    EXPECT_EQ(playerShip.limitBreakKind, CoverFire);
    EXPECT_EQ(MessageInFrame(hl::LastFrame(), kCoverText, 85, 250).shown,
              MessageInFrame(hl::LastFrame(), kCoverText, 85, 250).expected);

    hl::PostKeyDown(platform::kVk4);
    hl::PostKeyUp(platform::kVk4, hl::Now() + 1);
    std::uint32_t firstVolleyTick = 0;
    for (int i = 0; i < 100 && firstVolleyTick == 0; ++i) {
        const std::uint32_t tick = hl::Now();
        Frame();
        EXPECT_EQ(playerShip.limitBreakKind, MissileBarrage);
        if (HomingMissile::Constructions() != missiles) firstVolleyTick = tick;
        if (i == 1) {
            // Each frame of the wait asked for a clear: the cover-fire message is gone.
            const auto ink = MessageInFrame(hl::LastFrame(), kBarrageText, 205, 250);
            EXPECT_EQ(ink.shown, ink.expected);
            EXPECT_EQ(StrayCyanInBand(hl::LastFrame(), kBarrageText, 205, 250), 0);
        }
    }
    EXPECT_EQ(HomingMissile::Constructions() - missiles, 3);
    EXPECT_EQ(RepeaterShot::Constructions(), shots);
    EXPECT_GT(firstVolleyTick - start, 200u);
}

}  // namespace
