#include "enemies/alien_shot.h"

#include "core/heading.h"
#include "gfx/canvas.h"
#include "gfx/sprite_strip.h"
#include "player/ship.h"

namespace {

struct ShotClass {
    int liveShots = 0;
    SpriteStrip sprite;  // one frame: the picture and its mask
    raster::Rect playArea{};
};

// Never destroyed: the lists that are destroyed at exit still reach it.
ShotClass& Class() {
    static auto* state = new ShotClass();
    return *state;
}

constexpr double kSpeed = 5.0;
constexpr int kSize = 8;

int Trunc(float v) {
    return static_cast<int>(v);
}

}  // namespace

AlienShot::AlienShot(Canvas& canvas, int startX, int startY)
    : x(static_cast<float>(startX)), y(static_cast<float>(startY)) {
    const Ship::Position ship = playerShip.GetPosition();
    const raster::Rect& shipRect = playerShip.GetSpriteRect();
    const float aimX = static_cast<float>(ship.x + (shipRect.right >> 1));
    const float aimY = static_cast<float>(ship.y + (shipRect.bottom >> 1));
    const float fromX = x + (kSize >> 1);
    const float fromY = y + (kSize >> 1);
    const HeadingStep step = HeadingVector(HeadingTo(fromX, fromY, aimX, aimY));
    stepX = step.dx;
    stepY = step.dy;

    ShotClass& c = Class();
    if (c.liveShots++ == 0) {
        c.sprite = SpriteStrip(canvas.LoadBitmapFile("ashot.bmp"), kSpriteRect.right,
                               kSpriteRect.bottom, 1, canvas);
        c.playArea = canvas.clientRect;
    }
}

AlienShot::~AlienShot() {
    ShotClass& c = Class();
    if (--c.liveShots == 0) {
        c.sprite = SpriteStrip();
    }
}

int AlienShot::LiveShots() {
    return Class().liveShots;
}

const raster::Bitmap& AlienShot::Picture() {
    return Class().sprite.Picture();
}

bool AlienShot::Update(Canvas&) {
    x = static_cast<float>(x + kSpeed * stepX);
    y = static_cast<float>(y + kSpeed * stepY);
    const raster::Rect& area = Class().playArea;
    const bool inside =
        area.left - kSize <= x && x <= area.right && area.top - kSize <= y && y <= area.bottom;
    if (!inside) return false;
    // Nothing of this shot may be touched after the hit: a hit that ends the game destroys it.
    return !HitShip();
}

bool AlienShot::HitShip() {
    const Ship::Position ship = playerShip.GetPosition();
    const raster::Rect& shipRect = playerShip.GetSpriteRect();
    // Edges count: boxes that only meet still touch.
    const bool touch = Trunc(x) <= ship.x + shipRect.right && Trunc(kSize + x) >= ship.x &&
                       Trunc(y) <= ship.y + shipRect.bottom && Trunc(kSize + y) >= ship.y;
    if (!touch) return false;
    return playerShip.TakeDamage(1);
}

void AlienShot::Draw(Canvas& canvas) const {
    const ShotClass& c = Class();
    canvas.DrawSprite(c.sprite, Trunc(x), Trunc(y), kSpriteRect);
}

void AlienShot::Erase(Canvas& canvas) const {
    // The drawn box itself: truncating x + 8 would leave the left column of a shot at a negative,
    // broken x unblanked.
    const int left = Trunc(x);
    const int top = Trunc(y);
    canvas.DrawRect(erasePen, eraseBrush, {left, top, left + kSize, top + kSize});
}

void UpdateAlienShots(Canvas& canvas) {
    std::size_t i = 0;
    while (i < alienShotList.size()) {
        AlienShot* shot = alienShotList[i].get();
        const bool keep = shot->Update(canvas);
        // A hit that ended the game ran a whole new game's set-up, which emptied this list.
        if (alienShotList.size() < i + 1) return;
        if (keep) {
            shot->Draw(canvas);
            ++i;
        } else {
            alienShotList.erase(alienShotList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void EraseAlienShots(Canvas& canvas) {
    for (const auto& shot : alienShotList) shot->Erase(canvas);
}

void ClearAlienShots() {
    while (!alienShotList.empty()) alienShotList.erase(alienShotList.begin());
}
