#pragma once
// Short rows of pixels, copied or filled in blocks of four pixels (16 bytes), the last block
// overlapping the one before it when the length is not a multiple of four: the same pixels as
// one store a pixel, with no loop of single stores at the end. The rows the game writes one by
// one are short (a sprite's stretch, an erase box's row: a few to a few dozen pixels), and the
// compiler's vectorised loop spends more in its edges, chosen anew for each length, than in its
// body.

#include <cstddef>
#include <cstring>

#include "raster/bitmap.h"

namespace raster {

// The n pixels from in to out; the two must not overlap.
inline void CopyRow(Pixel* out, const Pixel* in, std::ptrdiff_t n) {
    if (n < 4) {
        for (std::ptrdiff_t x = 0; x < n; ++x) out[x] = in[x];
        return;
    }
    std::ptrdiff_t x = 0;
    for (; x + 4 <= n; x += 4) std::memcpy(out + x, in + x, 4 * sizeof(Pixel));
    if (x < n) std::memcpy(out + n - 4, in + n - 4, 4 * sizeof(Pixel));
}

// n pixels of one value from out on.
inline void FillRow(Pixel* out, Pixel value, std::ptrdiff_t n) {
    if (n < 4) {
        for (std::ptrdiff_t x = 0; x < n; ++x) out[x] = value;
        return;
    }
    const Pixel four[4] = {value, value, value, value};
    std::ptrdiff_t x = 0;
    for (; x + 4 <= n; x += 4) std::memcpy(out + x, four, sizeof four);
    if (x < n) std::memcpy(out + n - 4, four, sizeof four);
}

}  // namespace raster
