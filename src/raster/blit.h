#pragma once
// Block transfers between bitmaps with the three raster operations the game uses.

#include <cstddef>
#include <vector>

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

// A sprite's block as a draw through its mask reads it: only the stretches of its rows where
// the mask is not white or the picture is not 0. Where the mask is white (0xFFFFFF) and the
// picture 0, the AND and the OR leave a pixel of the game as it was, as every one of them has a
// zero top byte (0x00RRGGBB); where the mask is black they leave the picture's pixel, whatever
// lay beneath, so those stretches are copied without reading the destination. A sprite drawn
// from its runs leaves exactly the pixels MaskedBlit leaves, and a mostly transparent one, a
// missile's lock-on marker, costs a fraction.
struct MaskedRuns {
    struct Run {
        int y;      // the row of the block
        int first;  // columns first to last (exclusive)
        int last;
        std::size_t at;  // its first pixel in pixels
        // Opaque: the mask is black all along, and pixels holds the picture's pixels. Otherwise
        // it holds pairs, mask then picture.
        bool opaque;
    };
    int width = 0;
    int height = 0;
    // Every run opaque: the draw writes each pixel it changes whatever lay beneath, and reads
    // none, so a later draw of the same runs at the same place leaves what this one left.
    bool paints = true;
    std::vector<Run> runs;
    std::vector<Pixel> pixels;
};

// The runs of the w by h block at (sx, sy) of src through a mask of the block (from (0, 0) of
// the mask; pixels outside src count as 0, outside the mask as white). A gap of fewer than
// shortGap pixels between two stretches that are not opaque is drawn through.
MaskedRuns MakeMaskedRuns(const Bitmap& mask, const Bitmap& src, int sx, int sy, int w, int h,
                          int shortGap);

// Draws the runs with the block's corner at (dx, dy), clipped at the destination's edges.
void MaskedBlitRuns(Bitmap& dst, int dx, int dy, const MaskedRuns& sprite);

}  // namespace raster
