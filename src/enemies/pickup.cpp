/*
 * Runs the dropped pickups until they are collected or expire. Each pass draws a pickup, then
 * tests it against the ship's box and against its age; one that goes blanks its own box in the
 * back buffer before the list destroys it. The tests read lifetime and spriteRect, which the base
 * constructor leaves at zero, so each derived constructor must set them.
 */
#include "enemies/pickup.h"

#include <utility>

#include "gfx/canvas.h"
#include "platform/host.h"
#include "player/ship.h"

Pickup::Pickup(int px, int py) : spawnTick(platform::GetTickCount()), x(px), y(py) {}

void Pickup::Erase(Canvas& canvas) const {
    canvas.DrawRect(erasePen, eraseBrush, {x, y, x + spriteRect.right, y + spriteRect.bottom});
}

bool Pickup::CheckCollected(Canvas& canvas) {
    const Ship::Position ship = playerShip.GetPosition();
    const raster::Rect& shipRect = playerShip.GetSpriteRect();
    const int w = spriteRect.right;
    const int h = spriteRect.bottom;
    // A pickup at x 90, 10 wide, ends at 100: a ship at x 100 is apart, one at 99 overlaps.
    const bool apart = ship.x >= x + w || ship.x + shipRect.right <= x || ship.y >= y + h ||
                       ship.y + shipRect.bottom <= y;
    if (apart) return false;
    Apply();
    Erase(canvas);
    return true;
}

bool Pickup::CheckExpired(Canvas& canvas) {
    if (platform::GetTickCount() - spawnTick < static_cast<std::uint32_t>(lifetime)) return false;
    Erase(canvas);
    return true;
}

void PickupPicture::Load(Canvas& canvas, const char* file, const raster::Rect& rect) {
    bitmap = canvas.LoadBitmapFile(file);
    if (bitmap) mask = canvas.MakeMask(bitmap, rect);
}

void PickupPicture::Draw(Canvas& canvas, int x, int y, const raster::Rect& rect) const {
    canvas.DrawSprite(bitmap, mask, x, y, rect);
}

void AddPickup(std::unique_ptr<Pickup> pickup) {
    pickupList.push_back(std::move(pickup));
}

void UpdatePickups(Canvas& canvas) {
    std::size_t i = 0;
    while (i < pickupList.size()) {
        Pickup& pickup = *pickupList[i];
        // Drawn before the tests, as their Erase must cover the picture; drawing afterwards would
        // leave a collected pickup in the buffer.
        pickup.Draw(canvas);
        // Contact wins over expiry in the frame where both happen.
        const bool gone = pickup.CheckCollected(canvas) || pickup.CheckExpired(canvas);
        if (gone) {
            pickupList.erase(pickupList.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            // Only a pickup that stays moves the index on, since an erase shifts the next one into
            // slot i.
            ++i;
        }
    }
}

void ClearPickups() {
    // The screens that empty the list repaint everything themselves: nothing is erased here.
    while (!pickupList.empty()) pickupList.erase(pickupList.begin());
}
