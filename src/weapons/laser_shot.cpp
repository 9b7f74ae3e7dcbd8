#include "weapons/laser_shot.h"

#include "gfx/canvas.h"

namespace {

struct LaserClass {
    int constructions = 0;
    raster::Bitmap bitmap;
    raster::Bitmap mask;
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
        c.bitmap = canvas.LoadBitmapFile("laser.bmp");
        if (c.bitmap) c.mask = canvas.MakeMask(c.bitmap, kRect);
    }
}

const raster::Bitmap& LaserShot::Picture() {
    return Class().bitmap;
}

int LaserShot::Constructions() {
    return Class().constructions;
}

bool LaserShot::Update(Canvas& canvas) {
    y -= 12;
    if (y <= -spriteRect.bottom) return false;
    return !HitAliens(canvas);
}

void LaserShot::Draw(Canvas& canvas) {
    const LaserClass& c = Class();
    canvas.DrawSprite(c.bitmap, c.mask, static_cast<int>(x), static_cast<int>(y), spriteRect);
}
