/*
 * A pickup that loads its one picture on construction, lasts 15 seconds and adds two shield points
 * when touched.
 */
#include "enemies/pickup.h"
#include "player/ship.h"

ShieldsUpgrade::ShieldsUpgrade(Canvas& canvas, int px, int py) : Pickup(px, py) {
    lifetime = 15000;
    spriteRect = {0, 0, 23, 28};
    picture.Load(canvas, "shields.bmp", spriteRect);
}

void ShieldsUpgrade::Draw(Canvas& canvas) {
    picture.Draw(canvas, x, y, spriteRect);
}

void ShieldsUpgrade::Apply() {
    playerShip.AddShields(2);
}
