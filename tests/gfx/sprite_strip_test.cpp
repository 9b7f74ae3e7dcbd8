#include "gfx/sprite_strip.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/canvas.h"
#include "raster/blit.h"
#include "support/game_test.h"

namespace {

using raster::Bitmap;
using raster::Pixel;
using raster::Rect;

std::vector<Pixel> Pixels(const Bitmap& b) {
    return std::vector<Pixel>(b.Data(),
                              b.Data() + static_cast<std::ptrdiff_t>(b.Width()) * b.Height());
}

// Three frames of 5 by 4: each a different shape on pure black, with a near-black pixel.
Bitmap ThreeFrames() {
    Bitmap b(5, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 5; ++x)
            if ((x + y) % (y / 4 + 2) == 0) b.SetColor(x, y, raster::Rgb(10 * x, 20 * y, 200));
    b.SetColor(2, 5, raster::Rgb(0, 0, 1));
    return b;
}

// Every pixel different, the high byte too.
Bitmap Pattern(int w, int h) {
    Bitmap pattern(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pattern.Row(y)[x] = 0xC0000000u | static_cast<Pixel>(y * 1031 + x * 7);
    return pattern;
}

// The back buffer made the pattern: cleared by a present, then the pattern ORed onto the black.
void FillWithPattern(Canvas& canvas) {
    canvas.Present(true);
    const Bitmap pattern = Pattern(canvas.clientRect.right, canvas.clientRect.bottom);
    canvas.DrawSprite(pattern, Bitmap(), 0, 0, canvas.clientRect);
}

}  // namespace

TEST(SpriteStrip, KeepsTheMaskMakeMaskMakesForEachFrameAndOnlyForFrames) {
    zentrix_test::StartGame();
    const SpriteStrip strip(ThreeFrames(), 5, 4, 3, theCanvas);
    ASSERT_EQ(strip.FrameCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(strip.FrameRect(i), (Rect{0, 4 * i, 5, 4 * i + 4}));
        const Bitmap fresh = theCanvas.MakeMask(strip.Picture(), strip.FrameRect(i));
        EXPECT_EQ(Pixels(strip.FrameMask(i)), Pixels(fresh));
        EXPECT_EQ(strip.KeptMask(strip.FrameRect(i)), &strip.FrameMask(i));
    }
    for (const Rect& other : {Rect{0, 2, 5, 6}, Rect{0, 0, 4, 4}, Rect{1, 0, 6, 4},
                              Rect{0, 12, 5, 16}, Rect{0, -4, 5, 0}, Rect{0, 0, 5, 8}}) {
        EXPECT_EQ(strip.KeptMask(other), nullptr);
    }
}

TEST(SpriteStrip, APictureShorterThanItsFramesStillGetsEveryMask) {
    zentrix_test::StartGame();
    Bitmap shortPicture(5, 6);  // one frame and a half of three
    for (int x = 0; x < 5; ++x) shortPicture.SetColor(x, 5, raster::Rgb(9, 9, 9));
    const SpriteStrip strip(std::move(shortPicture), 5, 4, 3, theCanvas);
    ASSERT_EQ(strip.FrameCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Pixels(strip.FrameMask(i)),
                  Pixels(theCanvas.MakeMask(strip.Picture(), strip.FrameRect(i))));
    }
    EXPECT_EQ(strip.FrameMask(1).GetColor(0, 1), 0u);         // picture row 5: opaque
    EXPECT_EQ(strip.FrameMask(2).GetColor(0, 0), 0xFFFFFFu);  // past the picture: transparent
}

TEST(SpriteStrip, NoPictureNoMasks) {
    zentrix_test::StartGame();
    const long before = Bitmap::LiveCount();
    const SpriteStrip strip(Bitmap(), 5, 4, 3, theCanvas);
    EXPECT_EQ(strip.FrameCount(), 0);
    EXPECT_EQ(strip.KeptMask({0, 0, 5, 4}), nullptr);
    EXPECT_EQ(Bitmap::LiveCount(), before);
    theCanvas.DrawSpriteAutoMask(strip, 0, 0, {0, 0, 5, 4});  // draws nothing, does not crash
}

TEST(SpriteStrip, ThePictureAndItsMasksGoTogetherOnce) {
    zentrix_test::StartGame();
    const long before = Bitmap::LiveCount();
    {
        SpriteStrip strip(ThreeFrames(), 5, 4, 3, theCanvas);
        EXPECT_EQ(Bitmap::LiveCount(), before + 4);
        SpriteStrip moved = std::move(strip);  // a move carries them, nothing is copied
        EXPECT_EQ(Bitmap::LiveCount(), before + 4);
        EXPECT_EQ(moved.FrameCount(), 3);
        moved = SpriteStrip();
        EXPECT_EQ(Bitmap::LiveCount(), before);
    }
    EXPECT_EQ(Bitmap::LiveCount(), before);
}

// The kept masks draw the pixels of the two transfers with a mask made for the draw, for every
// frame and for a rectangle that is no frame, in the open and clipped at each edge; so does the
// draw that makes its mask.
TEST(SpriteStrip, DrawsExactlyWhatTheMaskAndSpriteTransfersDraw) {
    zentrix_test::StartGame();
    const SpriteStrip strip(ThreeFrames(), 5, 4, 3, theCanvas);
    std::vector<Rect> rects;
    for (int i = 0; i < 3; ++i) rects.push_back(strip.FrameRect(i));
    rects.push_back({1, 3, 5, 9});
    const Rect& area = theCanvas.clientRect;
    for (const Rect& rect : rects) {
        for (const auto& [x, y] : {std::pair{300, 200}, {-2, -3}, {631, 434}, {-4, 433}}) {
            SCOPED_TRACE(testing::Message() << "rows " << rect.top << " at " << x << ", " << y);
            Bitmap want = Pattern(area.right, area.bottom);
            const Bitmap mask = theCanvas.MakeMask(strip.Picture(), rect);
            raster::Blit(want, x, y, rect.Width(), rect.Height(), mask, 0, 0, raster::Rop::And);
            raster::Blit(want, x, y, rect.Width(), rect.Height(), strip.Picture(), rect.left,
                         rect.top, raster::Rop::Or);

            FillWithPattern(theCanvas);
            theCanvas.DrawSpriteAutoMask(strip, x, y, rect);
            EXPECT_EQ(Pixels(theCanvas.BackBuffer()), Pixels(want));
            FillWithPattern(theCanvas);
            theCanvas.DrawSpriteAutoMask(strip.Picture(), x, y, rect);
            EXPECT_EQ(Pixels(theCanvas.BackBuffer()), Pixels(want));
        }
    }
}
