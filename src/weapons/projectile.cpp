#include "weapons/projectile.h"

#include "enemies/alien.h"
#include "enemies/alien_grid.h"
#include "gfx/canvas.h"

namespace {
int Trunc(float v) {
    return static_cast<int>(v);
}
}  // namespace

void Projectile::ClaimMark(LockOnMarks&) {}  // no mark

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
    // The projectile's box, edges included, against each alien's shrunk by 2 on every side.
    const HitBox box{Trunc(x), Trunc(y), Trunc(x + spriteRect.right), Trunc(h + y)};
    AlienGrid* grid = CurrentAlienGrid();
    if (grid != nullptr && grid->Size() != alienList.size()) grid = nullptr;  // not this list
    const int i = grid != nullptr ? grid->FirstHit(box) : FirstAlienHit(alienList, box);
    if (i < 0) return false;
    if (!alienList[static_cast<std::size_t>(i)].TakeHit(damage, canvas)) {
        alienList.erase(alienList.begin() + i);
        if (grid != nullptr) grid->Remove(i);
    }
    return true;
}
