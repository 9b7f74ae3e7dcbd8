#pragma once
// The player's projectiles: a ship keeps the ones it fired in its projectile list and erases,
// moves and draws each of them once a frame. A projectile is spent when its update says so.

#include "raster/bitmap.h"

class Canvas;
class LockOnMarks;

class Projectile {
public:
    virtual ~Projectile() = default;
    Projectile(const Projectile&) = delete;
    Projectile& operator=(const Projectile&) = delete;

    // One frame of flight and the hit test; false when the projectile is spent.
    virtual bool Update(Canvas& canvas) = 0;
    virtual void Draw(Canvas& canvas) = 0;
    // Before a ship draws its projectiles in list order it offers each of them, last to first,
    // the pass's lock-on marks: one that marks a target claims its mark, and its next draw leaves
    // the mark to the later projectile of the pass that paints it again (see LockOnMarks).
    virtual void ClaimMark(LockOnMarks& marks);
    // Blanks the box where the projectile was last drawn.
    virtual void Erase(Canvas& canvas);
    // True when the projectile struck an alien this frame. Only the first alien in list order
    // that it overlaps is hit; one that dies leaves the alien list at once.
    bool HitAliens(Canvas& canvas);

    float x = 0;
    float y = 0;
    int damage = 0;
    int frameCount = 1;  // animation frames stacked in the picture
    raster::Rect spriteRect{};

protected:
    Projectile() = default;
};
