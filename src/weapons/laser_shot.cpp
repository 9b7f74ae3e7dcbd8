/*
 * Each bolt carries only its own position and damage, while the picture lives in one shared state
 * that the first construction fills and Draw reads. An update moves the bolt before it tests for a
 * hit, and a false result marks the bolt as spent.
 */
#include "weapons/laser_shot.h"

#include "gfx/canvas.h"
#include "gfx/sprite_strip.h"

namespace {

struct LaserClass {
    int constructions = 0;
    SpriteStrip sprite;  // one frame: the picture and its mask
};

// Never destroyed: the lists that are destroyed at exit still reach it.
LaserClass& Class() {
    static auto* state = new LaserClass();
    return *state;
}

constexpr raster::Rect kRect{0, 0, 5, 20};

}  // namespace

LaserShot::LaserShot(Canvas& canvas, int cannonX, int cannonY) {
    x = static_cast<float>(cannonX + 2);
    y = static_cast<float>(cannonY - 10);
    damage = 2;
    frameCount = 1;
    spriteRect = kRect;
    LaserClass& c = Class();
    if (c.constructions++ == 0) {
        c.sprite =
            SpriteStrip(canvas.LoadBitmapFile("laser.bmp"), kRect.right, kRect.bottom, 1, canvas);
    }
}

const raster::Bitmap& LaserShot::Picture() {
    return Class().sprite.Picture();
}

int LaserShot::Constructions() {
    return Class().constructions;
}

bool LaserShot::Update(Canvas& canvas) {
    y -= 12;
    // At y = -20 the 20-pixel bolt is just wholly above the screen, so it ends without a hit test;
    // at -19 its last row can still strike.
    if (y <= -spriteRect.bottom) return false;
    return !HitAliens(canvas);
}

void LaserShot::Draw(Canvas& canvas) {
    const LaserClass& c = Class();
    canvas.DrawSprite(c.sprite, static_cast<int>(x), static_cast<int>(y), spriteRect);
}
