#include "raster/blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace raster {

namespace {

// Row loops over plain pointers: simple enough for the compiler to vectorise the AND and OR.
void Combine(Pixel* dst, std::ptrdiff_t dstStride, const Pixel* src, std::ptrdiff_t srcStride,
             int w, int h, Rop rop) {
    const std::size_t rowBytes = static_cast<std::size_t>(w) * sizeof(Pixel);
    for (int y = 0; y < h; ++y, dst += dstStride, src += srcStride) {
        switch (rop) {
            case Rop::Copy:
                std::memmove(dst, src, rowBytes);
                break;
            case Rop::And:
                for (int x = 0; x < w; ++x) dst[x] &= src[x];
                break;
            case Rop::Or:
                for (int x = 0; x < w; ++x) dst[x] |= src[x];
                break;
        }
    }
}

}  // namespace

void Blit(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy, Rop rop) {
    if (!dst || !src || w <= 0 || h <= 0) return;
    // Wide integers: no position or size the caller passes can overflow the clipping.
    long long x = dx, y = dy, srcX = sx, srcY = sy, width = w, height = h;
    const long long cutLeft = std::max({0LL, -x, -srcX});
    x += cutLeft;
    srcX += cutLeft;
    width -= cutLeft;
    const long long cutTop = std::max({0LL, -y, -srcY});
    y += cutTop;
    srcY += cutTop;
    height -= cutTop;
    width = std::min({width, dst.Width() - x, src.Width() - srcX});
    height = std::min({height, dst.Height() - y, src.Height() - srcY});
    if (width <= 0 || height <= 0) return;

    const int cw = static_cast<int>(width);
    const int ch = static_cast<int>(height);
    Pixel* out = dst.Row(static_cast<int>(y)) + x;
    const Pixel* in = src.Row(static_cast<int>(srcY)) + srcX;
    if (&dst == &src) {
        // A block moved within one bitmap may overlap itself: read it whole before writing.
        std::vector<Pixel> copy(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch));
        Combine(copy.data(), cw, in, src.Width(), cw, ch, Rop::Copy);
        Combine(out, dst.Width(), copy.data(), cw, cw, ch, rop);
        return;
    }
    Combine(out, dst.Width(), in, src.Width(), cw, ch, rop);
}

}  // namespace raster
