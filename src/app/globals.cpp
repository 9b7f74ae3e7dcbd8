// The process-wide objects, all in this one file so that they are built in this order before the
// entry point runs and destroyed in the reverse order after it returns.

#include "gfx/canvas.h"
#include "gfx/starfield.h"

Canvas theCanvas;
// The stars come last: building them is the random generator's first use.
Starfield stars;

// Plain values, set before any constructor runs.
raster::Pen erasePen;
raster::Brush eraseBrush;
bool clearRequest = false;
