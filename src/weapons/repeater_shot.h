#pragma once
// The Power Repeater's bullet: 7 pixels up a frame, drifting with the direction keys that were
// held when it was fired.

#include "weapons/projectile.h"

class RepeaterShot : public Projectile {
public:
    // (x, y) is the firing ship's top-left corner. The drift copies the player ship's keys
    // whichever ship fires.
    RepeaterShot(Canvas& canvas, int x, int y, bool inheritMotion);

    bool Update(Canvas& canvas) override;
    void Draw(Canvas& canvas) override;

    // The class's picture, loaded by its first construction and kept.
    static const raster::Bitmap& Picture();
    static int Constructions();

    bool heldUp;
    bool heldDown;
    bool heldLeft;
    bool heldRight;
    bool inheritMotion;
    int shipSpeed;
};
