#pragma once
// A laser cannon's bolt: 12 pixels up a frame, damage 2.

#include "weapons/projectile.h"

class LaserShot : public Projectile {
public:
    // (x, y) is the cannon's position: the firing ship's top-left corner, or beside it.
    LaserShot(Canvas& canvas, int x, int y);

    bool Update(Canvas& canvas) override;
    void Draw(Canvas& canvas) override;

    static const raster::Bitmap& Picture();
    static int Constructions();
};
