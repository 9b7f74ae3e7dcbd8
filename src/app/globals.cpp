// The process-wide objects, all in this one file so that they are built in this order before the
// entry point runs and destroyed in the reverse order after it returns.

#include "app/game_flow.h"
#include "gfx/canvas.h"
#include "gfx/starfield.h"
#include "player/ship.h"

Canvas theCanvas;
Ship playerShip;
// The stars come last: building them is the random generator's first use.
Starfield stars;

// Plain values, set before any constructor runs.
raster::Pen erasePen;
raster::Brush eraseBrush;
bool clearRequest = false;
void (*gameOverSequence)() = GameOverScreen;
