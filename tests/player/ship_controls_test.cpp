/*
 * Feeds key codes to ShipKeyDown and ShipKeyUp, or calls the ship's own setters, and compares the
 * weapon, movement and attack fields that result. No frame is run and no canvas is needed, so
 * these tests see the state left by the keys alone. Most of the work is table driven: a case lists
 * its presses and releases in order, and order matters because chords and opposite directions
 * depend on what is already held. Number-key state lives outside the ship and has to be cleared
 * separately.
 */
#include "player/ship_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"

namespace {

using platform::kVk1;
using platform::kVk2;
using platform::kVk3;
using platform::kVk4;
using platform::kVkA;
using platform::kVkControl;
using platform::kVkD;
using platform::kVkG;
using platform::kVkH;
using platform::kVkJ;
using platform::kVkS;
using platform::kVkW;

// A key message: a positive code is a press, a negative one the release of that key.
using Keys = std::vector<int>;
// Key codes are positive, which leaves the sign free to mark a release; Play turns it back.
int Up(int vk) {
    return -vk;
}

void Play(Ship& ship, const Keys& keys) {
    for (int k : keys) {
        if (k > 0) {
            ShipKeyDown(ship, k);
        } else {
            ShipKeyUp(ship, -k);
        }
    }
}

// The number-key flags are process-wide and outlive games, so every case starts them clear.
void ClearNumberKeys() {
    key1Held = key2Held = key3Held = key4Held = false;
}

class ShipControlsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearNumberKeys(); }
    // Clearing afterwards as well keeps held flags from reaching a later suite in the same
    // process.
    void TearDown() override { ClearNumberKeys(); }
};

// The held flags are in key order, 1 to 4. The acquired list holds the combination modes unlocked
// before the first key.
struct WeaponCase {
    const char* name;
    std::vector<int> acquired;
    Keys keys;
    int weapon;
    int previousWeapon;
    bool held[4];
};

// Keys 1 to 4 alone select modes 0 to 3. With another key held, 1+2 gives 4, 1+3 gives 5, 1+4
// gives 6, 2+4 gives 7 and 3+4 gives 8; 2+3 has no combination. The second key of a chord does not
// set its own flag, even if the combination is locked. Example with 5 and 8 unlocked: 3 selects 2,
// 4 then selects 8, and 1 selects 5 with 8 as the previous weapon, while key 3 alone counts as
// held.
const WeaponCase kWeaponCases[] = {
    {"1 held, 2 pressed, combination acquired",
     {4},
     {kVk1, kVk2},
     4,
     0,
     {true, false, false, false}},
    {"1 held, 2 pressed, combination locked", {}, {kVk1, kVk2}, 0, 0, {true, false, false, false}},
    {"chord, release 1, repeat of 2 picks lasers",
     {4},
     {kVk1, kVk2, Up(kVk1), kVk2},
     1,
     4,
     {false, true, false, false}},
    {"repeat re-selects, so Ctrl swaps 1 with 1",
     {},
     {kVk2, kVk2, kVkControl},
     1,
     1,
     {false, true, false, false}},
    {"2 with 3 held is no chord", {4, 5, 7, 8}, {kVk3, kVk2}, 1, 2, {false, true, true, false}},
    {"3 held, then 4, then 1", {5, 8}, {kVk3, kVk4, kVk1}, 5, 8, {false, false, true, false}},
    {"3 held, then 4, then 1 without R / LC(L)",
     {8},
     {kVk3, kVk4, kVk1},
     8,
     2,
     {false, false, true, false}},
    {"1 with 4 held", {6}, {kVk4, kVk1}, 6, 3, {false, false, false, true}},
    {"4 with 2 held", {7}, {kVk2, kVk4}, 7, 1, {false, true, false, false}},
    {"2 and 3 both held: 4 tests 2 first",
     {7, 8},
     {kVk2, kVk3, kVk4},
     7,
     2,
     {false, true, true, false}},
    {"2 and 3 both held: 1 tests 2 first",
     {4, 5},
     {kVk2, kVk3, kVk1},
     4,
     2,
     {false, true, true, false}},
    {"release clears only its own flag",
     {},
     {kVk2, kVk3, Up(kVk3)},
     2,
     1,
     {false, true, false, false}},
    {"H cycles, Ctrl swaps back",
     {},
     {kVkH, Up(kVkH), kVkControl, Up(kVkControl)},
     0,
     1,
     {false, false, false, false}},
    {"two Ctrl presses return",
     {},
     {kVk4, kVkControl, kVkControl},
     3,
     0,
     {false, false, false, true}},
    {"unknown keys do nothing",
     {4},
     {'Q', Up('Q'), 0x70, Up(0x70)},
     0,
     0,
     {false, false, false, false}},
};

TEST_F(ShipControlsTest, NumberKeysChordsCycleAndSwap) {
    for (const WeaponCase& c : kWeaponCases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not per case, so flags from the previous case must be cleared
        // here.
        ClearNumberKeys();
        Ship ship;
        for (int mode : c.acquired) ship.UnlockCombo(mode);
        Play(ship, c.keys);
        EXPECT_EQ(ship.weapon, c.weapon);
        EXPECT_EQ(ship.previousWeapon, c.previousWeapon);
        EXPECT_EQ(key1Held, c.held[0]);
        EXPECT_EQ(key2Held, c.held[1]);
        EXPECT_EQ(key3Held, c.held[2]);
        EXPECT_EQ(key4Held, c.held[3]);
    }
}

// Each key drives its own flag, so releasing G must leave J's flag set.
TEST_F(ShipControlsTest, AttackAndLimitBreakKeysFollowPressAndRelease) {
    Ship ship;
    Play(ship, {kVkG, kVkJ});
    EXPECT_TRUE(ship.firing);
    EXPECT_TRUE(ship.limitBreakKey);
    Play(ship, {Up(kVkG)});
    EXPECT_FALSE(ship.firing);
    EXPECT_TRUE(ship.limitBreakKey);
    Play(ship, {Up(kVkJ)});
    EXPECT_FALSE(ship.limitBreakKey);
}

struct DirectionCase {
    const char* name;
    Keys keys;
    bool left, right, up, down;
};

// A new press overrides the opposite direction, but the overridden key is remembered while it
// stays down. After A, D, releasing D restores left; if A is released first, releasing D later
// must not bring left back.
const DirectionCase kDirectionCases[] = {
    {"A", {kVkA}, true, false, false, false},
    {"A then D: right wins", {kVkA, kVkD}, false, true, false, false},
    {"release D hands back to A", {kVkA, kVkD, Up(kVkD)}, true, false, false, false},
    {"then release A stops", {kVkA, kVkD, Up(kVkD), Up(kVkA)}, false, false, false, false},
    {"release A first keeps right", {kVkA, kVkD, Up(kVkA)}, false, true, false, false},
    {"then release D stops, no left", {kVkA, kVkD, Up(kVkA), Up(kVkD)}, false, false, false, false},
    {"W then S: down wins", {kVkW, kVkS}, false, false, false, true},
    {"S then W: up wins", {kVkS, kVkW}, false, false, true, false},
    {"release W hands back to S", {kVkS, kVkW, Up(kVkW)}, false, false, false, true},
    {"the pairs are independent", {kVkD, kVkW, kVkA, Up(kVkW)}, true, false, false, false},
    {"auto-repeat of the overridden key takes over", {kVkA, kVkD, kVkA}, true, false, false, false},
};

TEST_F(ShipControlsTest, LaterOfTwoOppositeKeysWins) {
    for (const DirectionCase& c : kDirectionCases) {
        SCOPED_TRACE(c.name);
        Ship ship;
        Play(ship, c.keys);
        EXPECT_EQ(ship.moveLeft, c.left);
        EXPECT_EQ(ship.moveRight, c.right);
        EXPECT_EQ(ship.moveUp, c.up);
        EXPECT_EQ(ship.moveDown, c.down);
    }
}

TEST_F(ShipControlsTest, DirectionLettersIgnoreCaseAndUnknownLetters) {
    Ship ship;
    ship.SetDirectionKey('L', true);
    ship.SetDirectionKey('U', true);
    // An unknown letter must leave the four directions as they were.
    ship.SetDirectionKey('x', true);
    EXPECT_TRUE(ship.moveLeft);
    EXPECT_TRUE(ship.moveUp);
    EXPECT_FALSE(ship.moveRight || ship.moveDown);
    ship.SetDirectionKey('l', false);
    EXPECT_FALSE(ship.moveLeft);
}

struct CycleCase {
    int start;
    std::string presses;  // 'H' cycles, 'C' swaps
    int weapon;
    int previousWeapon;
};

// H walks the ring of four single weapons, and from a combination it goes to PowerRepeater. For
// "HHCC" from LaserLinked, the two H presses give HomingMissiles, then PowerRepeater; the first C
// swaps those two and the second swaps them back.
const CycleCase kCycleCases[] = {
    {PowerRepeater, "H", LaserChained, PowerRepeater},
    {LaserChained, "H", LaserLinked, LaserChained},
    {LaserLinked, "H", HomingMissiles, LaserLinked},
    {HomingMissiles, "H", PowerRepeater, HomingMissiles},
    {RepeaterLaserChained, "H", PowerRepeater, RepeaterLaserChained},
    {RepeaterLaserLinked, "H", PowerRepeater, RepeaterLaserLinked},
    {RepeaterMissiles, "H", PowerRepeater, RepeaterMissiles},
    {LaserChainedMissiles, "H", PowerRepeater, LaserChainedMissiles},
    {LaserLinkedMissiles, "H", PowerRepeater, LaserLinkedMissiles},
    {LaserLinked, "HC", LaserLinked, HomingMissiles},
    {LaserLinked, "HHHHH", HomingMissiles, LaserLinked},
    {LaserLinked, "HHCC", PowerRepeater, HomingMissiles},
};

TEST_F(ShipControlsTest, CycleAndSwapSequences) {
    for (const CycleCase& c : kCycleCases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + c.presses);
        Ship ship;
        // The fields are written directly because SelectWeapon would refuse a combination that is
        // still locked.
        ship.weapon = c.start;
        ship.previousWeapon = c.start;
        for (char p : c.presses) {
            if (p == 'H') {
                ship.CycleWeapon();
            } else {
                ship.SwapWeapon();
            }
        }
        EXPECT_EQ(ship.weapon, c.weapon);
        EXPECT_EQ(ship.previousWeapon, c.previousWeapon);
    }
}

TEST_F(ShipControlsTest, SelectWeaponRefusesLockedCombinations) {
    for (int mode = RepeaterLaserChained; mode <= LaserLinkedMissiles; ++mode) {
        SCOPED_TRACE(mode);
        // A new ship each time keeps an unlock from carrying over to the next mode.
        Ship ship;
        ship.SelectWeapon(LaserLinked);
        // A refused selection must leave the previous weapon alone too, or the next swap would be
        // wrong.
        ship.SelectWeapon(mode);
        EXPECT_EQ(ship.weapon, LaserLinked);
        EXPECT_EQ(ship.previousWeapon, PowerRepeater);
        ship.UnlockCombo(mode);
        ship.SelectWeapon(mode);
        EXPECT_EQ(ship.weapon, mode);
        EXPECT_EQ(ship.previousWeapon, LaserLinked);
    }
    Ship ship;
    // Modes just outside the range 0 to 8 must leave the weapon unchanged.
    ship.SelectWeapon(9);
    ship.SelectWeapon(-1);
    ship.UnlockCombo(9);
    EXPECT_EQ(ship.weapon, PowerRepeater);
}

}  // namespace
