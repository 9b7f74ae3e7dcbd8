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

// A masked sprite: the mask's block from (0, 0) ANDed in, then src's block from (sx, sy) ORed in,
// both w by h at (dx, dy), exactly as those two Blit calls leave the pixels. Where both blocks
// clip to the same pixels, as they do for a mask made from the sprite's own rectangle, each pixel
// is read and written once.
void MaskedBlit(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& mask, const Bitmap& src,
                int sx, int sy);

}  // namespace raster
