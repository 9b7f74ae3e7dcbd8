#include "weapons/projectile.h"

#include "enemies/alien.h"
#include "gfx/canvas.h"

namespace {
int Trunc(float v) {
    return static_cast<int>(v);
}
}  // namespace

void Projectile::Erase(Canvas& canvas) {
    // One frame of the strip, from the truncated corner as it is drawn: truncating x + width
    // instead would leave a column unblanked wherever a position is negative and broken.
    const int left = Trunc(x);
    const int top = Trunc(y);
    const int h = spriteRect.bottom / frameCount;
    canvas.DrawRect(erasePen, eraseBrush, {left, top, left + spriteRect.right, top + h});
}

bool Projectile::HitAliens(Canvas& canvas) {
    if (alienList.empty()) return false;
    const int h = spriteRect.bottom / frameCount;  // one frame of the strip
    constexpr int w = Alien::kSpriteRect.right;
    constexpr int ah = Alien::kSpriteRect.bottom;
    for (std::size_t i = 0; i < alienList.size(); ++i) {
        const float ax = alienList[i].x;
        const float ay = alienList[i].y;
        // The projectile's box, edges included, against the alien's shrunk by 2 on every side.
        const bool hit = Trunc(x) <= Trunc(w + ax - 2) &&
                         Trunc(x + spriteRect.right) >= Trunc(ax + 2) &&
                         Trunc(y) <= Trunc(ah + ay - 2) && Trunc(h + y) >= Trunc(ay + 2);
        if (!hit) continue;
        if (!alienList[i].TakeHit(damage, canvas)) {
            alienList.erase(alienList.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return true;
    }
    return false;
}
