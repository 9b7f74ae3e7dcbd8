/*
 * Copies, ANDs and ORs pixel blocks between bitmaps, and draws masked sprites either straight from
 * mask and picture or from prepared runs. Blit and MaskedBlit cut the block to what lies inside
 * the bitmaps before the row loops touch raw pointers. MakeMaskedRuns sorts a sprite's pixels once
 * into stretches and copies them, so MaskedBlitRuns needs neither mask nor picture and clips
 * against the destination alone. No state is kept between calls.
 */
#include "raster/blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <vector>

#include "raster/pixel_rows.h"

namespace raster {

namespace {

// Row loops over plain pointers: simple enough for the compiler to vectorise the AND and OR.
void Combine(Pixel* dst, std::ptrdiff_t dstStride, const Pixel* src, std::ptrdiff_t srcStride,
             int w, int h, Rop rop) {
    // Nothing below checks bounds, so w and h must already be clipped. The strides count pixels,
    // while memmove needs bytes.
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

// A result is never empty, and its whole block lies inside both bitmaps, so callers may take row
// pointers from it unchecked.
std::optional<Clipped> Clip(const Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src,
                            int sx, int sy) {
    if (!dst || !src || w <= 0 || h <= 0) return std::nullopt;
    // Wide integers: no position or size the caller passes can overflow the clipping.
    long long x = dx, y = dy, srcX = sx, srcY = sy, width = w, height = h;
    // Both corners move together, so the larger overhang is cut once. With dx = -3 and sx = -1 the
    // cut is 3: x becomes 0, srcX 2, and the width shrinks by 3.
    const long long cutLeft = std::max({0LL, -x, -srcX});
    x += cutLeft;
    srcX += cutLeft;
    width -= cutLeft;
    const long long cutTop = std::max({0LL, -y, -srcY});
    y += cutTop;
    srcY += cutTop;
    height -= cutTop;
    // Both corners are now at least 0, leaving the right and bottom edges. A block that starts
    // beyond an edge gets a negative size here, which the next test rejects.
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
        // The copy is packed, so its stride is the clipped width. The operation itself waits for
        // the second pass, when it still finds the destination's old pixels.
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
    // Both clips start from the same destination block, so equal corners and sizes mean the same
    // pixels. If a 25-wide block finds only 20 columns of picture, the mask must still be ANDed
    // into the last 5, which the single loop could not do.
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

MaskedRuns MakeMaskedRuns(const Bitmap& mask, const Bitmap& src, int sx, int sy, int w, int h,
                          int shortGap) {
    MaskedRuns sprite;
    if (w <= 0 || h <= 0) return sprite;
    sprite.width = w;
    sprite.height = h;
    // Outside its bitmap each reader gives the value that changes nothing, white for the AND and 0
    // for the OR, matching pixels that MaskedBlit clips away.
    auto cutAt = [&](int x, int y) -> Pixel {
        return mask.Contains(x, y) ? mask.Row(y)[x] : 0xFFFFFFu;
    };
    auto inkAt = [&](int x, int y) -> Pixel {
        const long long px = static_cast<long long>(sx) + x;
        const long long py = static_cast<long long>(sy) + y;
        if (px < 0 || py < 0 || px >= src.Width() || py >= src.Height()) return 0;
        return src.Row(static_cast<int>(py))[px];
    };
    enum class Kind { Unchanged, Opaque, Mixed };
    auto kindAt = [&](int x, int y) {
        const Pixel cut = cutAt(x, y);
        // Black is tested before the picture is read: a black mask over picture 0 still paints
        // black and must not count as unchanged.
        if (cut == 0) return Kind::Opaque;
        return cut == 0xFFFFFFu && inkAt(x, y) == 0 ? Kind::Unchanged : Kind::Mixed;
    };
    auto pushPair = [&](int x, int y) {
        sprite.pixels.push_back(cutAt(x, y));
        sprite.pixels.push_back(inkAt(x, y));
    };
    for (int y = 0; y < h; ++y) {
        // Each branch advances x itself; a run takes at least the pixel that chose its kind, so
        // the loop always ends.
        for (int x = 0; x < w;) {
            const Kind kind = kindAt(x, y);
            if (kind == Kind::Unchanged) {
                ++x;
                continue;
            }
            MaskedRuns::Run run{y, x, x, sprite.pixels.size(), kind == Kind::Opaque};
            if (run.opaque) {
                for (; x < w && kindAt(x, y) == Kind::Opaque; ++x)
                    sprite.pixels.push_back(inkAt(x, y));
            } else {
                for (;;) {
                    for (; x < w && kindAt(x, y) == Kind::Mixed; ++x) pushPair(x, y);
                    // On through a short gap of unchanged pixels to more of the same kind.
                    int next = x;
                    while (next < w && kindAt(next, y) == Kind::Unchanged) ++next;
                    // With shortGap 4, a gap of 2 is bridged and a gap of 4 ends the run. A gap
                    // that reaches the row's end or an opaque pixel also ends it, and the outer
                    // loop then skips the gap.
                    if (next == x || next >= w || next - x >= shortGap ||
                        kindAt(next, y) != Kind::Mixed)
                        break;
                    // Gap pixels are stored as white and 0, so drawing them changes nothing and
                    // column k of the run stays at pair k.
                    for (; x < next; ++x) pushPair(x, y);
                }
            }
            run.last = x;
            sprite.paints = sprite.paints && run.opaque;
            sprite.runs.push_back(run);
        }
    }
    return sprite;
}

namespace {

void DrawRun(Pixel* out, const Pixel* data, bool opaque, std::ptrdiff_t n) {
    if (opaque) {
        CopyRow(out, data, n);
    } else {
        for (std::ptrdiff_t x = 0; x < n; ++x) out[x] = (out[x] & data[2 * x]) | data[2 * x + 1];
    }
}

}  // namespace

void MaskedBlitRuns(Bitmap& dst, int dx, int dy, const MaskedRuns& sprite) {
    if (!dst) return;
    const Pixel* data = sprite.pixels.data();
    // Subtracting the sprite's size, rather than adding it to dx, avoids overflow for a large dx.
    // A sprite larger than the destination gives a negative limit and takes the clipped path.
    if (dx >= 0 && dy >= 0 && dx <= dst.Width() - sprite.width &&
        dy <= dst.Height() - sprite.height) {
        // Wholly inside, as nearly every sprite is: no run needs clipping.
        Pixel* corner = dst.Row(dy) + dx;
        for (const MaskedRuns::Run& run : sprite.runs) {
            Pixel* out = corner + static_cast<std::ptrdiff_t>(run.y) * dst.Width() + run.first;
            DrawRun(out, data + run.at, run.opaque, run.last - run.first);
        }
        return;
    }
    for (const MaskedRuns::Run& run : sprite.runs) {
        // Wide integers, as in Clip: no corner the caller passes can overflow.
        const long long y = static_cast<long long>(dy) + run.y;
        if (y < 0 || y >= dst.Height()) continue;
        // Columns are counted within the block. With dx = -4, a run from 2 to 10 starts at column
        // 4, which lands on destination column 0.
        const long long first = std::max(static_cast<long long>(run.first), -1LL * dx);
        const long long last = std::min(static_cast<long long>(run.last), dst.Width() - 1LL * dx);
        if (first >= last) continue;
        Pixel* out = dst.Row(static_cast<int>(y)) + (dx + first);
        // Skipped columns take one stored pixel each in an opaque run and two in a paired one: 2
        // columns skip 2 or 4 entries.
        const long long skip = (first - run.first) * (run.opaque ? 1 : 2);
        DrawRun(out, data + run.at + skip, run.opaque, last - first);
    }
}

}  // namespace raster
