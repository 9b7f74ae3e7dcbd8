#include "raster/blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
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

// The part of a transfer left inside both bitmaps: its corner in each and its size.
struct Clipped {
    int x, y, srcX, srcY, w, h;
};

std::optional<Clipped> Clip(const Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src,
                            int sx, int sy) {
    if (!dst || !src || w <= 0 || h <= 0) return std::nullopt;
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
    if (width <= 0 || height <= 0) return std::nullopt;
    return Clipped{static_cast<int>(x),    static_cast<int>(y),     static_cast<int>(srcX),
                   static_cast<int>(srcY), static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

void Blit(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src, int sx, int sy, Rop rop) {
    const std::optional<Clipped> c = Clip(dst, dx, dy, w, h, src, sx, sy);
    if (!c) return;
    Pixel* out = dst.Row(c->y) + c->x;
    const Pixel* in = src.Row(c->srcY) + c->srcX;
    if (&dst == &src) {
        // A block moved within one bitmap may overlap itself: read it whole before writing.
        std::vector<Pixel> copy(static_cast<std::size_t>(c->w) * static_cast<std::size_t>(c->h));
        Combine(copy.data(), c->w, in, src.Width(), c->w, c->h, Rop::Copy);
        Combine(out, dst.Width(), copy.data(), c->w, c->w, c->h, rop);
        return;
    }
    Combine(out, dst.Width(), in, src.Width(), c->w, c->h, rop);
}

void MaskedBlit(Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& mask, const Bitmap& src,
                int sx, int sy) {
    const std::optional<Clipped> m = Clip(dst, dx, dy, w, h, mask, 0, 0);
    const std::optional<Clipped> s = Clip(dst, dx, dy, w, h, src, sx, sy);
    if (!m || !s || m->x != s->x || m->y != s->y || m->w != s->w || m->h != s->h || &dst == &mask ||
        &dst == &src) {
        // The blocks cover different pixels (or one is missing, or the destination is read):
        // the two transfers as they are.
        Blit(dst, dx, dy, w, h, mask, 0, 0, Rop::And);
        Blit(dst, dx, dy, w, h, src, sx, sy, Rop::Or);
        return;
    }
    Pixel* out = dst.Row(m->y) + m->x;
    const Pixel* cut = mask.Row(m->srcY) + m->srcX;
    const Pixel* in = src.Row(s->srcY) + s->srcX;
    for (int y = 0; y < m->h; ++y, out += dst.Width(), cut += mask.Width(), in += src.Width()) {
        for (int x = 0; x < m->w; ++x) out[x] = (out[x] & cut[x]) | in[x];
    }
}

}  // namespace raster
