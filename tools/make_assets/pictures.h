#pragma once
// Every picture of the game, each drawn at the exact size the game expects.

#include <cstdint>
#include <vector>

#include "raster/bitmap.h"

namespace art {

class Layer;

raster::Bitmap DrawTitle();   // 486 x 71, the "ZENTRIX!" logo
raster::Bitmap DrawShip();    // 25 x 40, art in rows 1-38 so player and wingman boxes show it all
raster::Bitmap DrawAlien();   // 41 x 37
raster::Bitmap DrawBullet();  // 7 x 7
raster::Bitmap DrawLaser();   // 5 x 20
raster::Bitmap DrawRocket();  // 21 x 792: 36 frames of 21 x 22, frame i turned 10 * i degrees
raster::Bitmap DrawTarget();  // 47 x 470: 10 frames of 47 x 47, the lock-on closing in
raster::Bitmap DrawAlienShot();  // 8 x 8

// The weapon icons of the combination pickups, 10 x 16 each: one shared frame with three slots,
// each weapon lighting its own slot, so any two laid over each other read as the pair.
enum class WeaponIcon { kRepeater, kLaserChained, kLaserLinked, kMissiles };
raster::Bitmap DrawWeaponIcon(WeaponIcon icon);
raster::Bitmap DrawFreeLimitBreak();  // 21 x 23
raster::Bitmap DrawShields();         // 23 x 28

// The ship's paint in its own 25 x 40 units, through the layer's view: the icon wears it too.
void PaintShip(Layer& layer);
// The desktop icon, size x size straight RGBA: the ship over a tile of night sky.
std::vector<std::uint8_t> DrawIcon(int size);

}  // namespace art
