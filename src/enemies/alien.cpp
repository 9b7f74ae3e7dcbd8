#include "enemies/alien.h"

#include <algorithm>
#include <memory>

#include "core/heading.h"
#include "core/random.h"
#include "enemies/alien_shot.h"
#include "enemies/pickup.h"
#include "gfx/canvas.h"
#include "gfx/sprite_strip.h"
#include "platform/host.h"
#include "player/ship.h"

namespace {

struct AlienClass {
    SpriteStrip sprite;  // one frame: the picture and its mask
    raster::Rect playArea{};
    bool seeded = false;  // the first update of the program seeds the generator
};

// Never destroyed: the lists that are destroyed at exit still reach it.
AlienClass& Class() {
    static auto* state = new AlienClass();
    return *state;
}

constexpr double kSpeed = 1.5;
constexpr double kArrivalDistance = 2.0;
// The nearest float to 1/75: the bar's length and colour step exactly as the game always drew
// them.
constexpr float kHealthScale = 1.0f / 75.0f;

constexpr raster::Color kBarGreen = 0x00FF00;
constexpr raster::Color kBarOrange = 0x00AFFF;
constexpr raster::Color kBarRed = 0x0000FF;

int Trunc(float v) {
    return static_cast<int>(v);
}

// A draw from 0 to span - 1, never from an empty range: a play area no larger than the picture
// still leaves the top-left corner as a target.
int RandBelow(int span) {
    return Rand() % std::max(1, span);
}

}  // namespace

Alien::Alien() {
    const int r = Rand() % 1000;
    lastShotTick = platform::GetTickCount() - static_cast<std::uint32_t>(r);
    health = kFullHealth;
}

const raster::Bitmap& Alien::Picture() {
    return Class().sprite.Picture();
}

const raster::Rect& Alien::PlayArea() {
    return Class().playArea;
}

void Alien::Place(Canvas& canvas, int startX, int startY) {
    AlienClass& c = Class();
    // A missing picture is tried again at the next place: the strip makes no mask without one.
    if (!c.sprite.Picture()) {
        c.sprite = SpriteStrip(canvas.LoadBitmapFile("alien.bmp"), kSpriteRect.right,
                               kSpriteRect.bottom, 1, canvas);
    }
    x = static_cast<float>(startX);
    y = static_cast<float>(startY);
    c.playArea = canvas.clientRect;
    targetX = -1;
}

void Alien::Update(Canvas& canvas) {
    AlienClass& c = Class();
    if (!c.seeded) {
        SeedRandom(platform::GetTickCount());
        c.seeded = true;
    }
    if (targetX == -1) {
        // A top-left corner at which the whole picture lies inside the play area.
        targetX = RandBelow(c.playArea.right - kSpriteRect.right);
        targetY = RandBelow(c.playArea.bottom - kSpriteRect.bottom);
    }
    const float tx = static_cast<float>(targetX);
    const float ty = static_cast<float>(targetY);
    const HeadingStep step = HeadingVector(HeadingTo(x, y, tx, ty));
    x = static_cast<float>(x + kSpeed * step.dx);
    y = static_cast<float>(y + kSpeed * step.dy);
    if (Distance(x, y, tx, ty) < kArrivalDistance) targetX = -1;
    Fire(canvas);
}

void Alien::Draw(Canvas& canvas) const {
    const AlienClass& c = Class();
    canvas.DrawSprite(c.sprite, Trunc(x), Trunc(y), kSpriteRect);

    const float f = static_cast<float>(health) * kHealthScale;
    const raster::Color colour = f > 0.66 ? kBarGreen : f > 0.33 ? kBarOrange : kBarRed;
    const raster::Pen pen = raster::Pen::Solid(1, colour);
    const int yb = Trunc(37 + y + 7);
    canvas.DrawLine(Trunc(x), yb, Trunc(x + 40 * f), yb, pen, 0);
}

void Alien::Erase(Canvas& canvas) const {
    const raster::Rect box{Trunc(x - 2), Trunc(y - 4), Trunc(41 + x + 2), Trunc(37 + y + 8)};
    canvas.DrawRect(erasePen, eraseBrush, box);
}

bool Alien::TakeHit(int damage, Canvas& canvas) {
    health -= damage;
    playerShip.AddScore(damage);
    if (health > 0) return true;

    if (RandomInRange(0, 1) == 0) {
        const int k = RandomInRange(0, 5);
        const int px = Trunc(x);
        const int py = Trunc(y);
        if (k == 0) {
            AddPickup(std::make_unique<FreeLimitBreak>(canvas, px, py));
        } else if (k <= 2) {
            AddPickup(std::make_unique<ComboUpgrade>(canvas, px, py));
        } else {
            AddPickup(std::make_unique<ShieldsUpgrade>(canvas, px, py));
        }
    }
    // This frame already drew the alien; the clear after its present takes the picture away.
    clearRequest = true;
    return false;
}

void Alien::Fire(Canvas& canvas) {
    if (platform::GetTickCount() - lastShotTick <= 1000) return;
    if (Rand() % 50 != 1) return;
    // Truncated first, then half the picture's size: the shot starts at the alien's centre.
    alienShotList.push_back(std::make_unique<AlienShot>(canvas, Trunc(x) + (kSpriteRect.right >> 1),
                                                        Trunc(y) + (kSpriteRect.bottom >> 1)));
    lastShotTick = platform::GetTickCount();
}
