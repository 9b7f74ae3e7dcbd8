#include "weapons/repeater_shot.h"

#include "gfx/canvas.h"
#include "gfx/sprite_strip.h"
#include "player/ship.h"

namespace {

struct RepeaterClass {
    int constructions = 0;
    SpriteStrip sprite;  // one frame: the picture and its mask
};

// Never destroyed: the lists that are destroyed at exit still reach it.
RepeaterClass& Class() {
    static auto* state = new RepeaterClass();
    return *state;
}

constexpr raster::Rect kRect{0, 0, 7, 7};

}  // namespace

RepeaterShot::RepeaterShot(Canvas& canvas, int shipX, int shipY, bool inherit)
    : heldUp(playerShip.moveUp),
      heldDown(playerShip.moveDown),
      heldLeft(playerShip.moveLeft),
      heldRight(playerShip.moveRight),
      inheritMotion(inherit),
      shipSpeed(playerShip.speed) {
    x = static_cast<float>(shipX + 8);
    y = static_cast<float>(shipY - 7);
    damage = 1;
    frameCount = 1;
    spriteRect = kRect;
    RepeaterClass& c = Class();
    // Only the first shot of the program loads the picture; a missing file is not tried again.
    if (c.constructions++ == 0) {
        c.sprite =
            SpriteStrip(canvas.LoadBitmapFile("bullet.bmp"), kRect.right, kRect.bottom, 1, canvas);
    }
}

const raster::Bitmap& RepeaterShot::Picture() {
    return Class().sprite.Picture();
}

int RepeaterShot::Constructions() {
    return Class().constructions;
}

bool RepeaterShot::Update(Canvas& canvas) {
    y -= 7;
    if (inheritMotion) {
        // The keys held at launch, not the ship's actual motion: a ship against an edge still
        // gives its shots the drift.
        const int d = shipSpeed >> 1;
        if (heldUp) y -= d;
        if (heldDown) y += d;
        if (heldLeft) x -= d;
        if (heldRight) x += d;
    }
    if (y <= -spriteRect.bottom) return false;
    return !HitAliens(canvas);
}

void RepeaterShot::Draw(Canvas& canvas) {
    const RepeaterClass& c = Class();
    canvas.DrawSprite(c.sprite, static_cast<int>(x), static_cast<int>(y), spriteRect);
}
