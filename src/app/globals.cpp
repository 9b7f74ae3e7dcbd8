// The process-wide objects, all in this one file so that they are built in this order before the
// entry point runs and destroyed in the reverse order after it returns.

#include <memory>
#include <vector>

#include "app/game_flow.h"
#include "enemies/alien.h"
#include "enemies/alien_shot.h"
#include "enemies/pickup.h"
#include "gfx/canvas.h"
#include "gfx/starfield.h"
#include "player/ship.h"

std::vector<std::unique_ptr<AlienShot>> alienShotList;
Canvas theCanvas;
Ship playerShip;
std::vector<Alien> alienList;
std::vector<std::unique_ptr<Pickup>> pickupList;
// The stars come last: building them is the random generator's first use.
Starfield stars;

// Plain values, set before any constructor runs.
raster::Pen erasePen;
raster::Brush eraseBrush;
bool clearRequest = false;
void (*gameOverSequence)() = GameOverScreen;
