#include "player/ship.h"

#include <cctype>
#include <type_traits>
#include <utility>

#include "enemies/alien_grid.h"
#include "gfx/canvas.h"
#include "weapons/lock_on_marks.h"
#include "weapons/projectile.h"

// Wingmen shift inside their rows; a throwing move would make the vector copy instead.
static_assert(std::is_nothrow_move_constructible_v<Ship>);
static_assert(std::is_nothrow_move_assignable_v<Ship>);

Ship::Ship() = default;

Ship::Ship(bool bounded) : spriteRect{0, 0, 25, 39}, bounded(bounded) {}

Ship::Ship(Ship&&) noexcept = default;
Ship& Ship::operator=(Ship&&) noexcept = default;
Ship::~Ship() = default;

void Ship::Reset(Canvas& canvas, std::int32_t startX, std::int32_t startY) {
    bounds = canvas.clientRect;
    // A missing picture is tried again at the next reset; once loaded it stays. The mask waits
    // for the picture, or a late picture would be drawn through a mask of nothing.
    if (!bitmap) bitmap = canvas.LoadBitmapFile("ship.bmp");
    if (!mask && bitmap) mask = canvas.MakeMask(bitmap, spriteRect);

    x = startX;
    y = startY;
    weapon = PowerRepeater;
    // Otherwise the first swap of a new game could bring back a combination it has not acquired.
    previousWeapon = PowerRepeater;
    firing = false;
    limitBreakKey = false;
    limitBreakReady = false;
    limitBreakActive = false;
    shields = kMaxShields;
    limitBreakMeter = 0;
    cannonSide = -1;
    moveLeft = moveRight = moveUp = moveDown = false;
    leftSuppressed = rightSuppressed = upSuppressed = downSuppressed = false;
    ClearProjectiles();

    combos.fill(false);
    frontRow.clear();
    rearRow.clear();
    limitBreakStep = 0;
    limitBreakKind = 0;

    meterBar = {181, bounds.bottom - 15, 260, bounds.bottom - 4};
    hudBrush = &raster::StockHollowBrush();
    if (!barPen) barPen = raster::Pen::Solid(1, raster::Rgb(255, 255, 0));
    if (!meterPen) meterPen = raster::Pen::Solid(1, raster::Rgb(255, 0, 255));
}

void Ship::ClearProjectiles() {
    projectiles.clear();
}

bool Ship::TakeDamage(std::int32_t amount) {
    shields -= amount;
    if (shields > 0) return true;
    if (gameOverSequence != nullptr) gameOverSequence();
    return false;
}

void Ship::AddShields(std::int32_t amount) {
    if (shields > kMaxShields - amount) {
        shields = kMaxShields;
    } else {
        shields += amount;
    }
}

void Ship::SetDirectionKey(char letter, bool pressed) {
    bool* move[4] = {&moveLeft, &moveRight, &moveUp, &moveDown};
    bool* suppressed[4] = {&leftSuppressed, &rightSuppressed, &upSuppressed, &downSuppressed};
    int d = 0;
    switch (std::tolower(static_cast<unsigned char>(letter))) {
        case 'l':
            d = 0;
            break;
        case 'r':
            d = 1;
            break;
        case 'u':
            d = 2;
            break;
        case 'd':
            d = 3;
            break;
        default:
            return;
    }
    const int o = d ^ 1;  // opposites sit side by side
    if (pressed) {
        *move[d] = true;
        if (*move[o]) {
            *move[o] = false;
            *suppressed[o] = true;
        }
    } else {
        *move[d] = false;
        *suppressed[d] = false;
        if (*suppressed[o]) *move[o] = true;
    }
}

void Ship::CycleWeapon() {
    previousWeapon = weapon;
    weapon = weapon >= HomingMissiles ? PowerRepeater : weapon + 1;
}

void Ship::SelectWeapon(std::int32_t mode) {
    const bool single = mode >= PowerRepeater && mode <= HomingMissiles;
    const bool acquired =
        mode >= RepeaterLaserChained && mode <= LaserLinkedMissiles && combos[mode - 4];
    if (!single && !acquired) return;
    previousWeapon = weapon;
    weapon = mode;
}

void Ship::SwapWeapon() {
    std::swap(weapon, previousWeapon);
}

void Ship::UnlockCombo(std::int32_t mode) {
    if (mode >= RepeaterLaserChained && mode <= LaserLinkedMissiles) combos[mode - 4] = true;
}

void Ship::Update(Canvas& canvas) {
    // The edge is tested before the step, so the ship may end up to speed - 1 pixels past it.
    if (bounded) {
        if (moveLeft && x > 0) x -= speed;
        if (moveRight && x < bounds.right - spriteRect.right) x += speed;
        if (moveUp && y > 0) y -= speed;
        if (moveDown && y < bounds.bottom - spriteRect.bottom) y += speed;
    } else {
        if (moveLeft) x -= speed;
        if (moveRight) x += speed;
        if (moveUp) y -= speed;
        if (moveDown) y += speed;
    }

    // The aliens stand still while the projectiles fly: the hit test may sort them first.
    const AlienGridScope aliensStandStill;
    // A spent projectile goes at once and the next one takes its place in this same pass; those
    // fired below first move on the next frame.
    for (std::size_t i = 0; i < projectiles.size();) {
        if (projectiles[i]->Update(canvas)) {
            ++i;
        } else {
            projectiles.erase(projectiles.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    if (firing) Fire(canvas);

    StepLimitBreakMeter();
    if (limitBreakReady && limitBreakKey) limitBreakActive = true;
    if (limitBreakActive) RunLimitBreak(canvas);
}

void Ship::StepLimitBreakMeter() {
    if (shields < 20 && !limitBreakActive && !limitBreakReady) limitBreakMeter += 20 - shields;
    // The overshoot is lost: the next charge starts from empty.
    if (limitBreakMeter >= kLimitBreakMeterFull) {
        limitBreakReady = true;
        limitBreakMeter = 0;
    }
}

void Ship::Draw(Canvas& canvas) {
    canvas.DrawSprite(bitmap, mask, x, y, spriteRect);
    // Last to first: a missile learns whether a later one of this pass draws its mark again.
    LockOnMarks marks;
    for (auto it = projectiles.rbegin(); it != projectiles.rend(); ++it) (*it)->ClaimMark(marks);
    for (const auto& projectile : projectiles) projectile->Draw(canvas);
}

void Ship::Erase(Canvas& canvas) {
    eraseBox = {x, y, x + spriteRect.right, y + spriteRect.bottom};
    canvas.DrawRect(erasePen, eraseBrush, eraseBox);
    for (std::size_t i = 0; i < frontRow.size(); ++i) {
        frontRow[i].Erase(canvas);
        rearRow[i].Erase(canvas);
    }
    for (const auto& projectile : projectiles) projectile->Erase(canvas);
    const raster::Rect& area = canvas.clientRect;
    eraseBox = {0, area.bottom - 17, area.right, area.bottom - 2};
    canvas.DrawRect(erasePen, eraseBrush, eraseBox);
}
