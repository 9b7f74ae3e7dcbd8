#include "weapons/homing_missile.h"

#include <utility>

#include "core/heading.h"
#include "core/random.h"
#include "enemies/alien.h"
#include "gfx/canvas.h"
#include "gfx/sprite_strip.h"
#include "platform/host.h"
#include "weapons/lock_on_marks.h"

namespace {

struct MissileClass {
    int constructions = 0;
    SpriteStrip rocket;
    SpriteStrip marker;
};

// Never destroyed: the lists that are destroyed at exit still reach it.
MissileClass& Class() {
    static auto* state = new MissileClass();
    return *state;
}

constexpr int kFrames = 36;
constexpr int kMarkerSize = 47;
constexpr int kMarkerFrames = 10;
constexpr double kThrust = 0.3;

int Trunc(float v) {
    return static_cast<int>(v);
}

}  // namespace

HomingMissile::HomingMissile(Canvas& canvas, int shipX, int shipY)
    : launchTick(platform::GetTickCount()) {
    x = static_cast<float>(shipX + 1);
    y = static_cast<float>(shipY - 21);
    damage = 4;
    frameCount = kFrames;
    spriteRect = {0, 0, kFrameWidth, kFrameHeight * kFrames};
    MissileClass& c = Class();
    // Both strips are drawn frame by frame with pure black transparent: the mask of each frame
    // is made here, with the picture, and kept with it.
    if (c.constructions++ == 0) {
        c.rocket = SpriteStrip(canvas.LoadBitmapFile("rocket.bmp"), kFrameWidth, kFrameHeight,
                               kFrames, canvas);
        c.marker = SpriteStrip(canvas.LoadBitmapFile("target.bmp"), kMarkerSize, kMarkerSize,
                               kMarkerFrames, canvas);
    }
}

const raster::Bitmap& HomingMissile::Picture() {
    return Class().rocket.Picture();
}

const raster::Bitmap& HomingMissile::MarkerPicture() {
    return Class().marker.Picture();
}

const SpriteStrip& HomingMissile::Strip() {
    return Class().rocket;
}

const SpriteStrip& HomingMissile::MarkerStrip() {
    return Class().marker;
}

int HomingMissile::Constructions() {
    return Class().constructions;
}

bool HomingMissile::Update(Canvas& canvas) {
    const int count = static_cast<int>(alienList.size());
    if (count == 0) {
        targetIndex = -1;
    } else {
        // Any change in the number of aliens makes every missile choose again.
        if (targetIndex == -1 || targetCountSeen != count) {
            markerFrame = 0;
            targetIndex = Rand() % count;
            targetCountSeen = count;
        }
        // The corner at which the missile's frame would sit centred on the alien's picture.
        const Alien& target = alienList[static_cast<std::size_t>(targetIndex)];
        const float aimX = target.x + (Alien::kSpriteRect.right / 2 - kFrameWidth / 2);
        const float aimY = target.y + (Alien::kSpriteRect.bottom / 2 - kFrameHeight / 2);
        const int d = HeadingTo(x, y, aimX, aimY) - 10 * headingFrame;
        // Never holds a course: straight on (d = 0) still turns clockwise, so it weaves.
        if ((d >= 0 && d < 180) || d < -180) {
            ++headingFrame;
        } else {
            --headingFrame;
        }
        if (headingFrame == kFrames) headingFrame = 0;
        if (headingFrame == -1) headingFrame = kFrames - 1;
    }

    const HeadingStep thrust = HeadingVector(10 * headingFrame);
    vx = static_cast<float>(vx + kThrust * thrust.dx);
    vy = static_cast<float>(vy + kThrust * thrust.dy);
    if (static_cast<double>(vx) * vx + static_cast<double>(vy) * vy > 100) {
        // Back to a speed of about 6, against the velocity rounded to a whole degree.
        const float s = static_cast<float>(Distance(vx, vy, 0, 0) - 6);
        const HeadingStep brake = HeadingVector(HeadingTo(vx, vy, 0, 0));
        vx = static_cast<float>(vx + static_cast<double>(s) * brake.dx);
        vy = static_cast<float>(vy + static_cast<double>(s) * brake.dy);
    }
    x += vx;
    y += vy;

    if (platform::GetTickCount() - launchTick >= kLifetimeMs) return false;
    return !HitAliens(canvas);
}

raster::Rect HomingMissile::MarkerRect() const {
    return {0, Trunc(markerFrame * kMarkerSize), kMarkerSize,
            Trunc((markerFrame + 1) * kMarkerSize)};
}

void HomingMissile::ClaimMark(LockOnMarks& marks) {
    markLeftToLater_ = false;
    if (targetIndex == -1 || static_cast<std::size_t>(targetIndex) >= alienList.size()) return;
    // Only a mark that paints is left to a later draw of it: one drawn through its mask keeps
    // something of what lay beneath, and so of what the pass drew there in between.
    const SpriteStrip& marker = Class().marker;
    const int frame = marker.FrameOf(MarkerRect());
    const raster::MaskedRuns* runs = marker.FrameRuns(frame);
    if (runs == nullptr || !runs->paints) return;
    markLeftToLater_ = !marks.ClaimLast(static_cast<std::size_t>(targetIndex), frame);
}

void HomingMissile::Draw(Canvas& canvas) {
    MissileClass& c = Class();
    const raster::Rect frame{0, kFrameHeight * headingFrame, kFrameWidth,
                             kFrameHeight * (headingFrame + 1)};
    canvas.DrawSprite(c.rocket, Trunc(x), Trunc(y), frame);
    const bool leftToLater = std::exchange(markLeftToLater_, false);
    // Another projectile may have killed an alien since this missile's update, so the index can
    // lie past the end of the list: then there is no marker this frame.
    if (targetIndex == -1 || static_cast<std::size_t>(targetIndex) >= alienList.size()) return;
    const Alien& target = alienList[static_cast<std::size_t>(targetIndex)];
    if (!leftToLater) {
        canvas.DrawSprite(c.marker, Trunc(target.x - 3), Trunc(target.y - 5), MarkerRect());
    }
    if (markerFrame < kMarkerFrames - 1) markerFrame += 1;
}
