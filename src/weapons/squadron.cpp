// The wingman squadrons: two rows of six ships that rise from below the screen, sweep from side
// to side as one body while their lasers fire, and are dismissed once all have left the top.

#include <cstddef>
#include <vector>

#include "player/ship.h"

namespace {

constexpr int kShipsPerRow = 6;
constexpr int kFrontRowY = 1000;
constexpr int kRearRowDrop = 1050;  // below the player sprite's bottom

// Steered through the keys, as the player's ship is: up and left held, the attack key held, and
// the weapon cycled from the Power Repeater to the squadron's laser.
void Arm(Ship& wingman, int laserCycles) {
    wingman.SetDirectionKey('u', true);
    wingman.SetFiring(true);
    wingman.SetDirectionKey('l', true);
    for (int i = 0; i < laserCycles; ++i) wingman.CycleWeapon();
}

// A row turns as one body, at once, so the ships after the one that reached an edge already move
// the new way in this frame.
void TurnRowAtEdge(std::vector<Ship>& row, std::size_t k, int rightEdge) {
    const int x = row[k].GetPosition().x;
    if (x <= 0) {
        for (Ship& wingman : row) wingman.SetDirectionKey('r', true);
    } else if (x >= rightEdge) {
        // Left is still held underneath, so releasing right brings it back.
        for (Ship& wingman : row) wingman.SetDirectionKey('r', false);
    }
}

}  // namespace

void Ship::LaunchSquadron(Canvas& canvas, int laserCycles) {
    // The float spacing is what puts the ships where they are: 101.5 apart on a 634-pixel screen.
    const float spacing = static_cast<float>(bounds.right - spriteRect.right) * 0.16666667f;
    const float width = static_cast<float>(spriteRect.right);
    for (int k = 0; k < kShipsPerRow; ++k) {
        const auto front = static_cast<std::int32_t>(static_cast<float>(k) * spacing);
        frontRow.emplace_back(false);
        frontRow.back().Reset(canvas, front, kFrontRowY);
        Arm(frontRow.back(), laserCycles);

        const auto rear = static_cast<std::int32_t>(static_cast<float>(k + 1) * spacing - width);
        rearRow.emplace_back(false);
        rearRow.back().Reset(canvas, rear, spriteRect.bottom + kRearRowDrop);
        Arm(rearRow.back(), laserCycles);
    }
}

bool Ship::FlySquadron(Canvas& canvas) {
    if (frontRow.empty() || rearRow.size() != frontRow.size()) return true;
    const int rightEdge = bounds.right - spriteRect.right;
    for (std::size_t k = 0; k < frontRow.size(); ++k) {
        frontRow[k].Update(canvas);
        rearRow[k].Update(canvas);
        frontRow[k].Draw(canvas);
        rearRow[k].Draw(canvas);
        TurnRowAtEdge(frontRow, k, rightEdge);
        TurnRowAtEdge(rearRow, k, rightEdge);
    }
    // Dismissed once the rear row's first ship, and so every wingman, is above the top.
    return rearRow[0].GetPosition().y <= -spriteRect.bottom;
}

void Ship::ClearSquadron() {
    // Each wingman takes its picture, mask, pens and the lasers still in flight with it.
    frontRow.clear();
    rearRow.clear();
}
