#include "core/random.h"
#include "enemies/pickup.h"
#include "player/ship.h"

namespace {

struct Icons {
    const char* first;
    const char* second;
};

// Indexed by combination mode - 4. The second icon is laid over the first.
constexpr Icons kIcons[] = {
    {"upg_lc.bmp", "upg_r.bmp"},  // R / LC(C)
    {"upg_ll.bmp", "upg_r.bmp"},  // R / LC(L)
    {"upg_r.bmp", "upg_m.bmp"},   // R / M
    {"upg_lc.bmp", "upg_m.bmp"},  // LC(C) / M
    {"upg_ll.bmp", "upg_m.bmp"},  // LC(L) / M
};

}  // namespace

ComboUpgrade::ComboUpgrade(Canvas& canvas, int px, int py) : Pickup(px, py) {
    lifetime = 13000;
    spriteRect = {0, 0, 10, 16};
    combo = RandomInRange(RepeaterLaserChained, LaserLinkedMissiles);
    const Icons& icons = kIcons[combo - RepeaterLaserChained];
    firstIcon.Load(canvas, icons.first, spriteRect);
    secondIcon.Load(canvas, icons.second, spriteRect);
}

void ComboUpgrade::Draw(Canvas& canvas) {
    firstIcon.Draw(canvas, x, y, spriteRect);
    secondIcon.Draw(canvas, x, y, spriteRect);
}

void ComboUpgrade::Apply() {
    playerShip.UnlockCombo(combo);
}
