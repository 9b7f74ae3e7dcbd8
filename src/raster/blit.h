#pragma once
// Block transfers between bitmaps with the three raster operations the game uses.

#include "raster/bitmap.h"

namespace raster {

enum class Rop { Copy, And, Or };

// Combines the w by h block of src at (sx, sy) into dst at (dx, dy). The block is clipped at the
// destination's edges and at the source's; a null bitmap on either side transfers nothing.
// A negative width or height is refused and transfers nothing: the game's blocks are sprite
// rectangles, never mirrored, and GDI's handling of negative sizes is not reproduced here.
void Blit(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy, Rop rop);

}  // namespace raster
