// Fire control: which projectiles each weapon makes, from where, and on which clock.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"
#include "player/ship.h"
#include "support/game_test.h"
#include "weapons/homing_missile.h"
#include "weapons/laser_shot.h"
#include "weapons/repeater_shot.h"

namespace {

namespace hl = platform::headless;

// One projectile as it was made: its kind, the time since the start, and its position.
struct Shot {
    char kind;  // 'r' repeater, 'l' laser, 'm' missile
    int t;
    int x;
    int y;
    bool operator==(const Shot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shot& s) {
    return out << s.kind << "@" << s.t << "(" << s.x << "," << s.y << ")";
}

class FireControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        zentrix_test::StartCombat(100000);
        // The clocks outlive games; start every test with both long run down.
        playerShip.lastShotA = playerShip.lastShotB = hl::Now() - 10000;
        start_ = hl::Now();
    }
    void TearDown() override { zentrix_test::ClearCombat(); }

    void Arm(std::int32_t mode) {
        if (mode >= RepeaterLaserChained) playerShip.UnlockCombo(mode);
        playerShip.SelectWeapon(mode);
        ASSERT_EQ(playerShip.weapon, mode);
    }

    // Fires once per 15 ms frame until the time given, collecting what each frame made.
    void FireUntil(int t) {
        while (static_cast<int>(hl::Now() - start_) < t) {
            playerShip.Fire(theCanvas);
            for (const auto& p : playerShip.projectiles) {
                const char kind = dynamic_cast<RepeaterShot*>(p.get())    ? 'r'
                                  : dynamic_cast<LaserShot*>(p.get())     ? 'l'
                                  : dynamic_cast<HomingMissile*>(p.get()) ? 'm'
                                                                          : '?';
                shots_.push_back({kind, static_cast<int>(hl::Now() - start_),
                                  static_cast<int>(p->x), static_cast<int>(p->y)});
            }
            playerShip.ClearProjectiles();
            hl::AdvanceClock(15);
        }
    }

    std::uint32_t start_ = 0;
    std::vector<Shot> shots_;
    zentrix_test::RunFolder folder{true};
};

// The ship stands at (310, 360). A repeater shot starts at (x + 8, y - 7), a laser at
// (cannon + 2, y - 10), a missile at (x + 1, y - 21).

TEST_F(FireControlTest, ChainedLasersAlternateFromTheLeftEvery120Milliseconds) {
    Arm(LaserChained);
    FireUntil(250);
    const std::vector<Shot> expected = {
        {'l', 0, 312, 350}, {'l', 120, 328, 350}, {'l', 240, 312, 350}};
    EXPECT_EQ(shots_, expected);
}

TEST_F(FireControlTest, LinkedLasersFireBothCannonsTogetherLeftFirst) {
    Arm(LaserLinked);
    FireUntil(250);
    const std::vector<Shot> expected = {
        {'l', 0, 312, 350}, {'l', 0, 328, 350}, {'l', 240, 312, 350}, {'l', 240, 328, 350}};
    EXPECT_EQ(shots_, expected);
}

TEST_F(FireControlTest, ACombinationTimesItsTwoGunsApartWithTheWiderCannons) {
    Arm(RepeaterLaserChained);
    FireUntil(240);
    const std::vector<Shot> expected = {{'r', 0, 318, 353},   {'l', 0, 312, 350},
                                        {'r', 75, 318, 353},  {'l', 120, 331, 350},
                                        {'r', 150, 318, 353}, {'r', 225, 318, 353}};
    EXPECT_EQ(shots_, expected);
}

TEST_F(FireControlTest, ChangingWeaponKeepsTheAlternationButMovesTheRightCannon) {
    Arm(LaserChained);
    FireUntil(60);
    Arm(RepeaterLaserChained);
    FireUntil(121);
    // In the combination the lasers run on the second clock, so they fire at once, from the
    // right cannon now at 19; the repeater takes the first clock, which the laser set at 0.
    const std::vector<Shot> expected = {
        {'l', 0, 312, 350}, {'l', 60, 331, 350}, {'r', 75, 318, 353}};
    EXPECT_EQ(shots_, expected);
}

TEST_F(FireControlTest, MissilesAndTheRepeaterShareTheFirstClock) {
    Arm(HomingMissiles);
    FireUntil(15);
    Arm(PowerRepeater);
    FireUntil(100);
    const std::vector<Shot> expected = {{'m', 0, 311, 339}, {'r', 75, 318, 353}};
    EXPECT_EQ(shots_, expected);
}

TEST_F(FireControlTest, TheMissileLauncherKeepsItsClockAcrossCombinations) {
    Arm(RepeaterMissiles);
    FireUntil(15);
    Arm(LaserChainedMissiles);
    FireUntil(720);
    std::vector<Shot> missiles;
    std::vector<Shot> others;
    for (const Shot& s : shots_) (s.kind == 'm' ? missiles : others).push_back(s);
    EXPECT_EQ(missiles, (std::vector<Shot>{{'m', 0, 311, 339}, {'m', 705, 311, 339}}));
    ASSERT_GE(others.size(), 2u);
    EXPECT_EQ(others[0], (Shot{'r', 0, 318, 353}));
    EXPECT_EQ(others[1],
              (Shot{'l', 120, 312, 350}));  // the chained lasers took the repeater's clock
}

TEST_F(FireControlTest, ReleasingAndPressingAttackAgainDoesNotFireEarly) {
    Arm(PowerRepeater);
    playerShip.SetFiring(true);
    std::vector<int> fired;
    for (int frame = 0; frame < 8; ++frame) {
        if (frame == 2) playerShip.SetFiring(false);
        if (frame == 3) playerShip.SetFiring(true);
        const std::size_t before = playerShip.projectiles.size();
        playerShip.Update(theCanvas);
        if (playerShip.projectiles.size() > before) fired.push_back(frame * 15);
        hl::AdvanceClock(15);
    }
    EXPECT_EQ(fired, (std::vector<int>{0, 75}));
}

TEST_F(FireControlTest, AValueThatIsNoWeaponFiresNothing) {
    playerShip.weapon = 9;
    FireUntil(800);
    EXPECT_TRUE(shots_.empty());
}

}  // namespace
