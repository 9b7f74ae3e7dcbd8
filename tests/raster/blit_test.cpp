#include "raster/blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

using raster::Bitmap;
using raster::Pixel;
using raster::Rop;

// Every pixel different, so a misplaced pixel cannot go unseen.
Bitmap Numbered(int w, int h, Pixel base) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.Row(y)[x] = (base + static_cast<Pixel>(y * 257 + x * 13)) & 0xFFFFFFu;
    return b;
}

std::vector<Pixel> Pixels(const Bitmap& b) {
    return std::vector<Pixel>(b.Data(),
                              b.Data() + static_cast<std::ptrdiff_t>(b.Width()) * b.Height());
}

Pixel Apply(Pixel d, Pixel s, Rop rop) {
    switch (rop) {
        case Rop::Copy:
            return s;
        case Rop::And:
            return d & s;
        case Rop::Or:
            return d | s;
    }
    return d;
}

// The transfer pixel by pixel, as its definition reads: a destination pixel changes when its
// block position and its source pixel are both inside.
std::vector<Pixel> Expected(const Bitmap& dst, int dx, int dy, int w, int h, const Bitmap& src,
                            int sx, int sy, Rop rop) {
    std::vector<Pixel> out = Pixels(dst);
    for (int ty = 0; ty < dst.Height(); ++ty) {
        for (int tx = 0; tx < dst.Width(); ++tx) {
            const long long i = static_cast<long long>(tx) - dx;
            const long long j = static_cast<long long>(ty) - dy;
            if (i < 0 || j < 0 || i >= w || j >= h) continue;
            const long long fx = sx + i, fy = sy + j;
            if (fx < 0 || fy < 0 || fx >= src.Width() || fy >= src.Height()) continue;
            Pixel& p = out[static_cast<std::size_t>(ty * dst.Width() + tx)];
            p = Apply(p, src.Row(static_cast<int>(fy))[fx], rop);
        }
    }
    return out;
}

struct BlitCase {
    const char* name;
    int dx, dy, w, h, sx, sy;
};

const BlitCase kCases[] = {
    {"inside", 3, 2, 5, 4, 1, 1},
    {"whole source at origin", 0, 0, 9, 7, 0, 0},
    {"past the left edge", -3, 2, 6, 3, 0, 0},
    {"past the top edge", 2, -4, 3, 6, 0, 0},
    {"past the right edge", 17, 1, 6, 3, 0, 0},
    {"past the bottom edge", 1, 10, 4, 6, 0, 0},
    {"past all four edges", -2, -2, 30, 30, 0, 0},
    {"source left of its bitmap", 4, 4, 5, 3, -2, 0},
    {"source above its bitmap", 4, 4, 3, 5, 0, -3},
    {"source past its right and bottom", 2, 2, 8, 8, 6, 4},
    {"negative everywhere", -1, -2, 6, 6, -3, -1},
    {"entirely off to the left", -10, 0, 5, 5, 0, 0},
    {"entirely off the bottom", 0, 12, 5, 5, 0, 0},
    {"source entirely outside", 0, 0, 5, 5, 9, 0},
    {"zero width", 1, 1, 0, 3, 0, 0},
    {"negative height", 1, 1, 3, -2, 0, 0},
    {"far away", INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    {"huge size from the origin", 0, 0, INT_MAX, INT_MAX, 0, 0},
    {"huge negative source", 0, 0, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
};

TEST(Blit, EveryOperationClipsAtBothBitmapsEdges) {
    for (Rop rop : {Rop::Copy, Rop::And, Rop::Or}) {
        for (const BlitCase& c : kCases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(static_cast<int>(rop));
            Bitmap dst = Numbered(20, 12, 0x00A0B0C0u);
            const Bitmap src = Numbered(9, 7, 0x0035F00Du);
            const std::vector<Pixel> want =
                Expected(dst, c.dx, c.dy, c.w, c.h, src, c.sx, c.sy, rop);
            raster::Blit(dst, c.dx, c.dy, c.w, c.h, src, c.sx, c.sy, rop);
            EXPECT_EQ(Pixels(dst), want);
        }
    }
}

// The one-pass masked sprite against its definition, the AND and OR transfers in turn: for every
// clipping case, with a mask of the block's size, one smaller than the block and one larger, and
// with the high byte set in every bitmap, so that no bit can differ unseen.
TEST(MaskedBlit, LeavesThePixelsTheMaskAndTheSpriteTransfersLeave) {
    for (const BlitCase& c : kCases) {
        // The block's own size, up to a size that fits the test.
        const std::pair own{std::clamp(c.w, 0, 16), std::clamp(c.h, 0, 16)};
        const std::pair<int, int> sizes[] = {own, {4, 3}, {12, 10}};
        for (const auto& [mw, mh] : sizes) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(std::to_string(mw) + " by " + std::to_string(mh) + " mask");
            Bitmap dst = Numbered(20, 12, 0xA0A0B0C0u);
            Bitmap mask = Numbered(mw, mh, 0x5A00FF00u);
            for (int y = 0; y < mask.Height(); ++y)
                for (int x = 0; x < mask.Width(); ++x)
                    if ((x + y) % 3 == 0) mask.Row(y)[x] |= 0xFFFFFFFFu;
            const Bitmap src = Numbered(9, 7, 0x3C35F00Du);
            Bitmap want = Numbered(20, 12, 0xA0A0B0C0u);
            raster::Blit(want, c.dx, c.dy, c.w, c.h, mask, 0, 0, Rop::And);
            raster::Blit(want, c.dx, c.dy, c.w, c.h, src, c.sx, c.sy, Rop::Or);
            raster::MaskedBlit(dst, c.dx, c.dy, c.w, c.h, mask, src, c.sx, c.sy);
            EXPECT_EQ(Pixels(dst), Pixels(want));
        }
    }
}

TEST(MaskedBlit, ANullMaskOrSpriteLeavesTheOtherTransfer) {
    const Bitmap null;
    const Bitmap src = Numbered(9, 7, 0x0035F00Du);
    Bitmap dst = Numbered(20, 12, 0x00A0B0C0u);
    Bitmap want = Numbered(20, 12, 0x00A0B0C0u);
    raster::Blit(want, 2, 3, 9, 7, src, 0, 0, Rop::Or);
    raster::MaskedBlit(dst, 2, 3, 9, 7, null, src, 0, 0);
    EXPECT_EQ(Pixels(dst), Pixels(want));

    const Bitmap mask = Numbered(9, 7, 0x00FF00FFu);
    raster::Blit(want, 4, 1, 9, 7, mask, 0, 0, Rop::And);
    raster::MaskedBlit(dst, 4, 1, 9, 7, mask, null, 0, 0);
    EXPECT_EQ(Pixels(dst), Pixels(want));
}

// The runs of a sprite draw what the whole mask draws, on pixels of the game (a zero top byte):
// a sprite with gaps of every length from one to six pixels between its stretches, a mask made
// from it with a cut where the sprite is black, stretches whose mask is neither black nor white
// (drawn through the mask, beside opaque ones copied), and every clipping case.
TEST(MaskedBlitRuns, LeaveThePixelsTheWholeMaskLeaves) {
    Bitmap sprite(23, 6);
    for (int y = 0; y < 6; ++y) {
        int x = y % 2;
        for (int gap = 1; x < 23; x += 2 + gap, gap = gap % 6 + 1) {
            sprite.Row(y)[x] = 0x00102030u + static_cast<Pixel>(x * 7 + y);
            if (x + 1 < 23) sprite.Row(y)[x + 1] = 0x00010000u;  // near-black: opaque
        }
    }
    Bitmap mask(23, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 23; ++x)
            mask.Row(y)[x] = (sprite.Row(y)[x] == 0 && !(x == 5 && y == 2)) ? 0x00FFFFFFu : 0;
    for (int x = 12; x < 20; ++x) mask.Row(3)[x] = x % 3 == 0 ? 0x00F0F00Fu : mask.Row(3)[x];
    mask.Row(4)[0] = 0x00FFFF00u;
    mask.Row(4)[22] = 0x0000FFFFu;
    for (int shortGap : {1, 4}) {
        const raster::MaskedRuns runs = raster::MakeMaskedRuns(mask, sprite, 0, 0, 23, 6, shortGap);
        EXPECT_LT(runs.pixels.size(), 2u * 23 * 6) << "the runs leave nothing out";
        EXPECT_FALSE(runs.paints) << "stretches drawn through the mask read what lies beneath";
        for (const auto& [dx, dy] : {std::pair{3, 2},
                                     {0, 0},
                                     {-5, -2},
                                     {-3, 8},
                                     {10, 9},
                                     {19, -3},
                                     {-30, 0},
                                     {0, 30},
                                     {INT_MIN, INT_MIN},
                                     {INT_MAX, INT_MAX}}) {
            SCOPED_TRACE(testing::Message() << shortGap << " at " << dx << ", " << dy);
            Bitmap dst = Numbered(25, 12, 0x00A0B0C0u);
            Bitmap want = Numbered(25, 12, 0x00A0B0C0u);
            raster::MaskedBlit(want, dx, dy, 23, 6, mask, sprite, 0, 0);
            raster::MaskedBlitRuns(dst, dx, dy, runs);
            EXPECT_EQ(Pixels(dst), Pixels(want));
        }
    }
}

// A block past the source's edges takes what lies outside as black and transparent.
TEST(MaskedBlitRuns, ABlockPastThePictureDrawsOnlyThePicture) {
    const Bitmap sprite = Numbered(4, 3, 0x00111111u);
    const Bitmap mask(6, 5);  // all black: opaque wherever the picture is
    const raster::MaskedRuns runs = raster::MakeMaskedRuns(mask, sprite, 1, 1, 6, 5, 4);
    EXPECT_TRUE(runs.paints);  // a black mask: every stretch copied
    Bitmap dst = Numbered(10, 10, 0x00A0B0C0u);
    Bitmap want = Numbered(10, 10, 0x00A0B0C0u);
    raster::Blit(want, 2, 2, 6, 5, mask, 0, 0, Rop::And);
    raster::Blit(want, 2, 2, 6, 5, sprite, 1, 1, Rop::Or);
    raster::MaskedBlitRuns(dst, 2, 2, runs);
    EXPECT_EQ(Pixels(dst), Pixels(want));
}

TEST(Blit, AndKeepsCommonBitsOrAddsThem) {
    struct {
        Rop rop;
        Pixel dst, src, want;
    } const cases[] = {
        {Rop::And, 0x00F0F00Fu, 0x00FF0F0Fu, 0x00F0000Fu},
        {Rop::And, 0x00123456u, 0x00FFFFFFu, 0x00123456u},  // white mask keeps
        {Rop::And, 0x00123456u, 0x00000000u, 0x00000000u},  // black mask cuts
        {Rop::Or, 0x00F0000Fu, 0x000F0F00u, 0x00FF0F0Fu},
        {Rop::Or, 0x00123456u, 0x00000000u, 0x00123456u},  // black sprite adds nothing
        {Rop::Copy, 0x00123456u, 0x00000000u, 0x00000000u},
    };
    for (const auto& c : cases) {
        Bitmap dst(1, 1);
        Bitmap src(1, 1);
        dst.Row(0)[0] = c.dst;
        src.Row(0)[0] = c.src;
        raster::Blit(dst, 0, 0, 1, 1, src, 0, 0, c.rop);
        EXPECT_EQ(dst.Row(0)[0], c.want) << static_cast<int>(c.rop);
    }
}

TEST(Blit, MaskThenSpriteShowsBackgroundThroughBlack) {
    // A 3x1 sprite: black, red, near-black; its mask white where the sprite is pure black.
    Bitmap sprite(3, 1);
    sprite.Row(0)[1] = 0x00FF0000u;
    sprite.Row(0)[2] = 0x00010000u;
    Bitmap mask(3, 1);
    mask.Row(0)[0] = 0x00FFFFFFu;
    Bitmap back(3, 1);
    for (int x = 0; x < 3; ++x) back.Row(0)[x] = 0x0000FF00u;
    raster::Blit(back, 0, 0, 3, 1, mask, 0, 0, Rop::And);
    raster::Blit(back, 0, 0, 3, 1, sprite, 0, 0, Rop::Or);
    EXPECT_EQ(back.Row(0)[0], 0x0000FF00u);
    EXPECT_EQ(back.Row(0)[1], 0x00FF0000u);
    EXPECT_EQ(back.Row(0)[2], 0x00010000u);
}

TEST(Blit, NullBitmapsTransferNothing) {
    Bitmap null;
    Bitmap dst = Numbered(4, 4, 7);
    const std::vector<Pixel> before = Pixels(dst);
    raster::Blit(dst, 0, 0, 4, 4, null, 0, 0, Rop::Copy);
    EXPECT_EQ(Pixels(dst), before);
    const Bitmap src = Numbered(4, 4, 99);
    raster::Blit(null, 0, 0, 4, 4, src, 0, 0, Rop::Copy);
    EXPECT_FALSE(null);
}

TEST(Blit, OverlappingBlockWithinOneBitmapReadsTheOriginal) {
    for (Rop rop : {Rop::Copy, Rop::And, Rop::Or}) {
        for (int shift : {-2, -1, 1, 2}) {
            Bitmap b = Numbered(10, 8, 0x00102030u);
            const Bitmap original = Numbered(10, 8, 0x00102030u);
            const std::vector<Pixel> want =
                Expected(b, 1 + shift, 1 + shift, 6, 5, original, 1, 1, rop);
            raster::Blit(b, 1 + shift, 1 + shift, 6, 5, b, 1, 1, rop);
            EXPECT_EQ(Pixels(b), want) << static_cast<int>(rop) << " shift " << shift;
        }
    }
}

}  // namespace
