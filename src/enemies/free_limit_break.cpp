/*
 * A pickup that loads its one picture on construction, lasts 12.5 seconds and grants a limit break
 * when touched.
 */
#include "enemies/pickup.h"
#include "player/ship.h"

FreeLimitBreak::FreeLimitBreak(Canvas& canvas, int px, int py) : Pickup(px, py) {
    lifetime = 12500;
    spriteRect = {0, 0, 21, 23};
    picture.Load(canvas, "freelb.bmp", spriteRect);
}

void FreeLimitBreak::Draw(Canvas& canvas) {
    picture.Draw(canvas, x, y, spriteRect);
}

void FreeLimitBreak::Apply() {
    playerShip.GrantLimitBreak();
}
