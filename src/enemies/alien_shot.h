#pragma once
// The aliens' aimed shots: aimed once at the centre of the player ship and flown straight at 5
// pixels a frame until they leave the play area or touch the ship.

#include <memory>
#include <vector>

#include "raster/bitmap.h"

class Canvas;

class AlienShot {
public:
    static constexpr raster::Rect kSpriteRect{0, 0, 8, 8};

    // (x, y) is the top-left corner. The first shot alive loads the picture; the last one to go
    // deletes it.
    AlienShot(Canvas& canvas, int x, int y);
    ~AlienShot();
    AlienShot(const AlienShot&) = delete;
    AlienShot& operator=(const AlienShot&) = delete;

    // False when the shot must go: it left the play area, or it touched the ship.
    bool Update(Canvas& canvas);
    // True when the shot touched the ship and the ship survived it. A touch that ends the game
    // runs the game-over sequence first, which destroys every shot, this one included.
    bool HitShip();
    void Draw(Canvas& canvas) const;
    void Erase(Canvas& canvas) const;

    // How many shots exist right now.
    static int LiveShots();
    static const raster::Bitmap& Picture();

    float x;
    float y;
    float stepX = 0;
    float stepY = 0;
};

// The shots in flight, owned by the list.
extern std::vector<std::unique_ptr<AlienShot>> alienShotList;

// Moves, tests and draws every shot; a shot that must go is destroyed at once and the one behind
// it takes its place in the same pass.
void UpdateAlienShots(Canvas& canvas);
void EraseAlienShots(Canvas& canvas);
void ClearAlienShots();
