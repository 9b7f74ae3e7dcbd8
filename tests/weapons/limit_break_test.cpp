// The LimitBreak attacks in play: which attack each weapon calls in, the volleys of cover fire and
// of the missile barrage, the end of an attack, and what the player may or may not change while
// one runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/game_flow.h"
#include "enemies/pickup.h"
#include "gfx/canvas.h"
#include "limit_break_game.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "player/ship.h"
#include "weapons/homing_missile.h"
#include "weapons/laser_shot.h"
#include "weapons/repeater_shot.h"

namespace {

namespace hl = platform::headless;
using limit_break_test::kScreenRight;
using limit_break_test::MessageInFrame;
using limit_break_test::StrayCyanInBand;

constexpr const char* kCoverText =
    "Request for cover acknowledged; Laying down pattern of fire from rear.";
constexpr const char* kS14Text =
    "Request for reinforcements acknowledged; Fighter squadron S-14 dispatched.";
constexpr const char* kS42Text =
    "Request for reinforcements acknowledged; Fighter squadron S-42 dispatched.";
constexpr const char* kBarrageText = "Targets acquired; Missiles away!";

struct Message {
    const char* text;
    int x;
};

Message MessageFor(LimitBreakKind kind) {
    switch (kind) {
        case CoverFire:
            return {kCoverText, 85};
        case SquadronS14:
            return {kS14Text, 65};
        case SquadronS42:
            return {kS42Text, 65};
        case MissileBarrage:
            return {kBarrageText, 205};
    }
    return {nullptr, 0};
}

class LimitBreakTest : public limit_break_test::LimitBreakGame {};

// --- Which attack ---------------------------------------------------------------------------

struct AttackCase {
    const char* name;
    std::int32_t weapon;
    LimitBreakKind kind;
};

const AttackCase kAttacks[] = {
    {"Power Repeater", PowerRepeater, CoverFire},
    {"Laser Cannons (chained)", LaserChained, SquadronS14},
    {"Laser Cannons (linked)", LaserLinked, SquadronS42},
    {"Homing Missiles", HomingMissiles, MissileBarrage},
    {"R / LC(C)", RepeaterLaserChained, CoverFire},
    {"R / LC(L)", RepeaterLaserLinked, CoverFire},
    {"R / M", RepeaterMissiles, MissileBarrage},
    {"LC(C) / M", LaserChainedMissiles, SquadronS14},
    {"LC(L) / M", LaserLinkedMissiles, SquadronS42},
};

TEST_F(LimitBreakTest, EachWeaponCallsInItsAttackWithItsMessage) {
    for (const AttackCase& c : kAttacks) {
        SCOPED_TRACE(c.name);
        playerShip.Reset(theCanvas, 310, 360);
        PressLimitBreak(c.weapon);
        Frame();
        ASSERT_TRUE(playerShip.limitBreakActive);
        EXPECT_FALSE(playerShip.limitBreakReady);
        EXPECT_EQ(playerShip.limitBreakKind, c.kind);
        const bool squadron = c.kind == SquadronS14 || c.kind == SquadronS42;
        EXPECT_EQ(playerShip.frontRow.size(), squadron ? 6u : 0u);
        EXPECT_EQ(playerShip.rearRow.size(), squadron ? 6u : 0u);

        // The first frame still showed the ready prompt; the clear that the start asked for
        // leaves only the message on the next.
        Frame();
        const Message m = MessageFor(c.kind);
        const auto ink = MessageInFrame(hl::LastFrame(), m.text, m.x, 250);
        EXPECT_GT(ink.expected, 100);
        EXPECT_EQ(ink.shown, ink.expected);
        EXPECT_EQ(StrayCyanInBand(hl::LastFrame(), m.text, m.x, 250), 0);
    }
}

// --- The volleys ----------------------------------------------------------------------------

TEST_F(LimitBreakTest, CoverFireRisesStraightFromBelowWhateverKeysAreHeld) {
    hl::PostKeyDown(platform::kVkA);
    hl::PostKeyDown(platform::kVkW);
    const int before = RepeaterShot::Constructions();
    PressLimitBreak(PowerRepeater);
    Frame();
    // The volley clock runs since an earlier attack: this one fires on its first frame.
    ASSERT_EQ(RepeaterShot::Constructions() - before, 4);
    ASSERT_EQ(playerShip.projectiles.size(), 4u);
    EXPECT_EQ(playerShip.limitBreakStep, 1);
    ASSERT_TRUE(playerShip.moveLeft && playerShip.moveUp);

    std::vector<const Projectile*> volley;
    std::vector<float> columns;
    for (const auto& p : playerShip.projectiles) {
        const auto* shot = dynamic_cast<const RepeaterShot*>(p.get());
        ASSERT_NE(shot, nullptr);
        EXPECT_FALSE(shot->inheritMotion);
        // Constructed at a random x from 0 to W - 7 and y 1000: the shot sits 8 right, 7 up.
        EXPECT_EQ(shot->y, 993);
        EXPECT_GE(shot->x, 8);
        EXPECT_LE(shot->x, kScreenRight + 1);
        volley.push_back(shot);
        columns.push_back(shot->x);
    }
    for (int i = 0; i < 6; ++i) Frame();
    for (std::size_t i = 0; i < volley.size(); ++i) {
        EXPECT_EQ(volley[i]->x, columns[i]);
        EXPECT_EQ(volley[i]->y, 993 - 6 * 7);
    }
}

struct VolleyCase {
    const char* name;
    std::int32_t weapon;
    LimitBreakKind kind;
    int perVolley;
    int volleys;
    std::uint32_t minGapMs;  // consecutive volleys are at least this far apart
    int (*constructions)();
    int startY;  // where a projectile of the volley sits when it is made
    int minX, maxX;
};

const VolleyCase kVolleyAttacks[] = {
    {"cover fire", PowerRepeater, CoverFire, 4, 360, 100, RepeaterShot::Constructions, 993, 8,
     kScreenRight + 1},
    {"missile barrage", HomingMissiles, MissileBarrage, 3, 35, 201, HomingMissile::Constructions,
     829, 1, kScreenRight - 20},
};

TEST_F(LimitBreakTest, VolleyAttacksEndOnTheFrameOfTheirLastVolley) {
    for (const VolleyCase& c : kVolleyAttacks) {
        SCOPED_TRACE(c.name);
        playerShip.Reset(theCanvas, 310, 360);
        const int before = c.constructions();
        PressLimitBreak(c.weapon);
        int volleys = 0;
        std::uint32_t lastVolleyTick = 0;
        bool lastFrameHadAVolley = false;
        for (int frame = 0; frame < 20000; ++frame) {
            const std::uint32_t tick = hl::Now();
            const int made0 = c.constructions();
            Frame();
            const int made = c.constructions() - made0;
            lastFrameHadAVolley = made > 0;
            if (made > 0) {
                ASSERT_EQ(made, c.perVolley);
                if (volleys > 0) {
                    EXPECT_GE(tick - lastVolleyTick, c.minGapMs);
                }
                lastVolleyTick = tick;
                ++volleys;
                // The volley is the tail of the list, not moved yet.
                const auto& list = playerShip.projectiles;
                for (auto i = list.size() - static_cast<std::size_t>(made); i < list.size(); ++i) {
                    EXPECT_EQ(static_cast<int>(list[i]->y), c.startY);
                    EXPECT_GE(list[i]->x, c.minX);
                    EXPECT_LE(list[i]->x, c.maxX);
                }
            }
            if (!playerShip.limitBreakActive) break;
            EXPECT_EQ(playerShip.limitBreakKind, c.kind);
        }
        ASSERT_FALSE(playerShip.limitBreakActive);
        EXPECT_TRUE(lastFrameHadAVolley);
        EXPECT_EQ(volleys, c.volleys);
        EXPECT_EQ(c.constructions() - before, c.perVolley * c.volleys);
        EXPECT_EQ(playerShip.limitBreakStep, 0);

        // The message is on the last frame, under whatever the ship's update drew later.
        const Message m = MessageFor(c.kind);
        const auto ink = MessageInFrame(hl::LastFrame(), m.text, m.x, 250,
                                        limit_break_test::BoxesDrawnOverTheMessage());
        EXPECT_GT(ink.expected, 0);
        EXPECT_EQ(ink.shown, ink.expected);
        // The clear after that present took it away.
        Frame();
        EXPECT_EQ(StrayCyanInBand(hl::LastFrame(), nullptr, 0, 0), 0);
        // The fired projectiles fly on as ordinary ones.
        EXPECT_FALSE(playerShip.projectiles.empty());
    }
}

// --- What the player cannot change ----------------------------------------------------------

struct SwitchCase {
    const char* name;
    std::int32_t weapon;
    int switchKey;  // pressed after the attack's first volley or launch
    std::int32_t weaponAfter;
    LimitBreakKind kind;
};

const SwitchCase kSwitches[] = {
    {"cover fire, then Homing Missiles", PowerRepeater, platform::kVk4, HomingMissiles, CoverFire},
    {"barrage, then Laser Cannons (chained)", HomingMissiles, platform::kVk2, LaserChained,
     MissileBarrage},
    {"S-14, then cycled to Laser Cannons (linked)", LaserChained, platform::kVkH, LaserLinked,
     SquadronS14},
    {"S-42, then Power Repeater", LaserLinked, platform::kVk1, PowerRepeater, SquadronS42},
};

TEST_F(LimitBreakTest, ChangingWeaponsAfterTheFirstVolleyOrTheLaunchKeepsTheAttack) {
    for (const SwitchCase& c : kSwitches) {
        SCOPED_TRACE(c.name);
        playerShip.Reset(theCanvas, 310, 360);
        // The volley clock is shared by all attacks: let the last case's volley lie far back.
        hl::AdvanceClock(250);
        PressLimitBreak(c.weapon);
        Frame();
        ASSERT_EQ(playerShip.limitBreakStep, 1);
        hl::PostKeyDown(c.switchKey);
        hl::PostKeyUp(c.switchKey, hl::Now() + 1);
        const int repeaters = RepeaterShot::Constructions();
        const int missiles = HomingMissile::Constructions();
        for (int i = 0; i < 30; ++i) Frame();
        ASSERT_EQ(playerShip.weapon, c.weaponAfter);
        EXPECT_TRUE(playerShip.limitBreakActive);
        EXPECT_EQ(playerShip.limitBreakKind, c.kind);

        switch (c.kind) {
            case CoverFire:  // 30 frames are 450 ms: four more volleys, still of shots
                EXPECT_EQ(RepeaterShot::Constructions() - repeaters, 4 * 4);
                EXPECT_EQ(HomingMissile::Constructions(), missiles);
                break;
            case MissileBarrage:  // and two more of missiles
                EXPECT_EQ(HomingMissile::Constructions() - missiles, 2 * 3);
                EXPECT_EQ(RepeaterShot::Constructions(), repeaters);
                break;
            case SquadronS14:
            case SquadronS42: {
                const std::int32_t laser = c.kind == SquadronS14 ? LaserChained : LaserLinked;
                ASSERT_EQ(playerShip.frontRow.size(), 6u);
                for (const Ship& wingman : playerShip.frontRow) EXPECT_EQ(wingman.weapon, laser);
                for (const Ship& wingman : playerShip.rearRow) EXPECT_EQ(wingman.weapon, laser);
                break;
            }
        }
        const Message m = MessageFor(c.kind);
        const auto ink = MessageInFrame(hl::LastFrame(), m.text, m.x, 250,
                                        limit_break_test::BoxesDrawnOverTheMessage());
        EXPECT_EQ(ink.shown, ink.expected);
    }
}

TEST_F(LimitBreakTest, AFreeLimitBreakDuringAnAttackIsLostAndTheMeterStandsStill) {
    constexpr std::int32_t kShields = 15;  // the meter would gain 5 a frame
    playerShip.limitBreakMeter = 4000;
    PressLimitBreak(LaserChained, true);  // J stays down throughout
    Frame(kShields);
    ASSERT_TRUE(playerShip.limitBreakActive);
    for (int i = 0; i < 10; ++i) Frame(kShields);
    EXPECT_EQ(playerShip.limitBreakMeter, 4000);

    // Dropped right on the ship: collected this frame, lost by the attack's step in the same one.
    const Ship::Position p = playerShip.GetPosition();
    pickupList.clear();
    AddPickup(std::make_unique<FreeLimitBreak>(theCanvas, p.x, p.y));
    Frame(kShields);
    EXPECT_TRUE(pickupList.empty());
    EXPECT_FALSE(playerShip.limitBreakReady);

    int frames = 0;
    while (playerShip.limitBreakActive && frames < 1000) {
        EXPECT_FALSE(playerShip.limitBreakReady);
        EXPECT_EQ(playerShip.limitBreakMeter, 4000);
        Frame(kShields);
        ++frames;
    }
    ASSERT_FALSE(playerShip.limitBreakActive);
    // With J still held, nothing starts again until the meter has filled: it fills once more.
    for (int i = 0; i < 10; ++i) Frame(kShields);
    EXPECT_FALSE(playerShip.limitBreakActive);
    EXPECT_FALSE(playerShip.limitBreakReady);
    EXPECT_EQ(playerShip.limitBreakMeter, 4000 + 10 * (20 - kShields));
    EXPECT_TRUE(playerShip.frontRow.empty());
}

}  // namespace
