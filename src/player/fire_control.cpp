// Fire control: which projectiles the current weapon makes this frame, and from where.

#include <memory>

#include "platform/host.h"
#include "player/ship.h"
#include "weapons/homing_missile.h"
#include "weapons/laser_shot.h"
#include "weapons/repeater_shot.h"

namespace {

enum class Gun { None, Repeater, ChainedLasers, LinkedLasers, Missiles };

// A mode fires up to two guns. The clocks belong to the slots, not to the guns: missiles alone run
// on lastShotA, but in a combination they run on lastShotB.
struct Guns {
    Gun first;   // on the clock lastShotA
    Gun second;  // on the clock lastShotB
};

// Indexed by WeaponMode.
constexpr Guns kModes[] = {
    {Gun::Repeater, Gun::None},          {Gun::ChainedLasers, Gun::None},
    {Gun::LinkedLasers, Gun::None},      {Gun::Missiles, Gun::None},
    {Gun::Repeater, Gun::ChainedLasers}, {Gun::Repeater, Gun::LinkedLasers},
    {Gun::Repeater, Gun::Missiles},      {Gun::ChainedLasers, Gun::Missiles},
    {Gun::LinkedLasers, Gun::Missiles},
};

// The least number of ticks between two shots of a gun. The default serves the missiles; Gun::None
// is turned away before the interval is asked for.
std::uint32_t Interval(Gun gun) {
    switch (gun) {
        case Gun::Repeater:
            return 75;
        case Gun::ChainedLasers:
            return 120;
        case Gun::LinkedLasers:
            return 240;
        default:
            return 700;
    }
}

}  // namespace

void Ship::Fire(Canvas& canvas) {
    // Keeps the index inside kModes, whose nine rows must stay in the order of WeaponMode.
    if (weapon < PowerRepeater || weapon > LaserLinkedMissiles) return;
    const Guns& guns = kModes[weapon];
    // The right cannon sits further out when the lasers share the ship with a second weapon.
    const int rightCannon = weapon >= RepeaterLaserChained ? 19 : 16;

    auto fireGun = [&](Gun gun, std::uint32_t& lastShot) {
        if (gun == Gun::None) return;
        // With a 32-bit tick count the unsigned difference survives the wrap to zero: from
        // 0xFFFFFFF0 to 0x40 is 80 ticks, enough for the repeater's 75.
        if (platform::GetTickCount() - lastShot < Interval(gun)) return;
        switch (gun) {
            case Gun::Repeater:
                projectiles.push_back(std::make_unique<RepeaterShot>(canvas, x, y, true));
                break;
            case Gun::ChainedLasers:
                projectiles.push_back(
                    std::make_unique<LaserShot>(canvas, cannonSide == -1 ? x : x + rightCannon, y));
                // The sign chooses the cannon. Reset sets -1, so the first shot leaves at x and
                // the next at x + rightCannon.
                cannonSide = static_cast<std::int16_t>(-cannonSide);
                break;
            case Gun::LinkedLasers:
                projectiles.push_back(std::make_unique<LaserShot>(canvas, x, y));
                projectiles.push_back(std::make_unique<LaserShot>(canvas, x + rightCannon, y));
                break;
            case Gun::Missiles:
                projectiles.push_back(std::make_unique<HomingMissile>(canvas, x, y));
                break;
            case Gun::None:
                break;
        }
        // Reached only after a shot. The clock restarts from now, so time lost to a slow frame is
        // not made up with extra shots.
        lastShot = platform::GetTickCount();
    };
    fireGun(guns.first, lastShotA);
    fireGun(guns.second, lastShotB);
}
