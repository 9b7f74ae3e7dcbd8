#pragma once
// A missile that picks a random alien, turns towards it 10 degrees a frame, accelerates under a
// soft speed limit and marks its target; it ends by a hit or after 17 seconds.

#include <cstdint>

#include "weapons/projectile.h"

class SpriteStrip;

class HomingMissile : public Projectile {
public:
    static constexpr int kFrameWidth = 21;
    static constexpr int kFrameHeight = 22;
    static constexpr std::uint32_t kLifetimeMs = 17000;

    // (x, y) is the firing ship's top-left corner; the missile starts at rest, pointing up.
    HomingMissile(Canvas& canvas, int x, int y);

    bool Update(Canvas& canvas) override;
    void Draw(Canvas& canvas) override;
    void ClaimMark(LockOnMarks& marks) override;

    static const raster::Bitmap& Picture();
    static const raster::Bitmap& MarkerPicture();
    // The same pictures with the masks of their frames.
    static const SpriteStrip& Strip();
    static const SpriteStrip& MarkerStrip();
    static int Constructions();

    int headingFrame = 0;  // heading in steps of 10 degrees, and the frame drawn
    int targetIndex = -1;  // in the alien list; -1: no target
    int targetCountSeen = 0;
    float markerFrame = 0;
    float vx = 0;
    float vy = 0;
    std::uint32_t launchTick;

private:
    // The frame of the marker strip its draw shows.
    raster::Rect MarkerRect() const;
    // Its next draw leaves the marker to a later missile of the pass; the draw clears it.
    bool markLeftToLater_ = false;
};
