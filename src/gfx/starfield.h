#pragma once
// The falling starfield behind every screen: 180 single-pixel stars, faster ones brighter.

#include <array>

#include "gfx/canvas.h"

struct Star {
    Star();  // a random place, speed and brightness
    void Erase(Canvas& canvas) const;
    void MoveAndDraw(Canvas& canvas);

    float x;
    float y;
    float speed;
    raster::Color colour;
};

constexpr int kStarCount = 180;
using Starfield = std::array<Star, kStarCount>;

// The process-wide field, made before the entry point runs.
extern Starfield stars;

void EraseStars();
void MoveAndDrawStars();
