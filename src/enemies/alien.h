#pragma once
// One enemy: it wanders between random points of the play area, fires aimed shots at the player
// ship now and then, and shows its health as a coloured bar under its picture.

#include <cstdint>
#include <vector>

#include "raster/bitmap.h"

class Canvas;

class Alien {
public:
    // The picture's size: right and bottom serve as width and height wherever aliens are hit,
    // aimed at or placed.
    static constexpr raster::Rect kSpriteRect{0, 0, 41, 37};
    static constexpr int kFullHealth = 75;

    // May fire as soon as a random part of its first second has passed; Place must follow.
    Alien();

    // The first placement loads the class-wide picture (and tries again while it is missing);
    // every placement takes a fresh copy of the play area.
    void Place(Canvas& canvas, int x, int y);
    // One step towards the target (a new one once it is reached), then perhaps a shot.
    void Update(Canvas& canvas);
    void Draw(Canvas& canvas) const;
    void Erase(Canvas& canvas) const;
    // Every hit scores its full damage for the player. False when the alien died: the caller
    // removes it from the alien list at once.
    bool TakeHit(int damage, Canvas& canvas);
    // The firing rule, run at the end of each update.
    void Fire(Canvas& canvas);

    // Class-wide state, shared by all aliens and kept until the program ends.
    static const raster::Bitmap& Picture();
    static const raster::Rect& PlayArea();

    float x = 0;
    float y = 0;
    int targetX = -1;  // -1: no target
    int targetY = 0;
    std::uint32_t lastShotTick = 0;
    int health = kFullHealth;
};

// The aliens of the current wave, in the order they were placed.
extern std::vector<Alien> alienList;
