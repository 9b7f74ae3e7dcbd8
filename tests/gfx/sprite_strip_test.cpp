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

// Every pixel different, with the given top byte.
Bitmap Pattern(int w, int h, Pixel top) {
    Bitmap pattern(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pattern.Row(y)[x] = top | (static_cast<Pixel>(y * 1031 + x * 7) & 0xFFFFFFu);
    return pattern;
}

// The back buffer made the pattern: cleared by a present, then the pattern ORed onto the black.
void FillWithPattern(Canvas& canvas, Pixel top) {
    canvas.Present(true);
    const Bitmap pattern = Pattern(canvas.clientRect.right, canvas.clientRect.bottom, top);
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
        EXPECT_EQ(strip.FrameOf(strip.FrameRect(i)), i);
    }
    for (const Rect& other : {Rect{0, 2, 5, 6}, Rect{0, 0, 4, 4}, Rect{1, 0, 6, 4},
                              Rect{0, 12, 5, 16}, Rect{0, -4, 5, 0}, Rect{0, 0, 5, 8}}) {
        EXPECT_EQ(strip.FrameOf(other), -1);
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
    EXPECT_EQ(strip.FrameOf({0, 0, 5, 4}), -1);
    EXPECT_EQ(Bitmap::LiveCount(), before);
    theCanvas.DrawSprite(strip, 0, 0, {0, 0, 5, 4});  // draws nothing, does not crash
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
// frame and for a rectangle that is no frame, in the open, at the far edge and clipped at each
// edge; so does the draw that makes its mask. A strip of the game's pixels (a zero top byte) is
// drawn from its runs, on a back buffer of the game's pixels; a picture with top bytes through
// the whole mask, exact in every bit on any back buffer.
TEST(SpriteStrip, DrawsExactlyWhatTheMaskAndSpriteTransfersDraw) {
    zentrix_test::StartGame();
    Bitmap withTopBytes = ThreeFrames();
    withTopBytes.Row(1)[1] |= 0x7F000000u;
    withTopBytes.Row(6)[0] = 0x01000000u;  // black, but for its top byte
    struct {
        const char* name;
        SpriteStrip strip;
        Pixel top;  // of the back buffer's pixels
        bool runs;
    } cases[] = {
        {"the game's pixels", SpriteStrip(ThreeFrames(), 5, 4, 3, theCanvas), 0, true},
        {"top bytes", SpriteStrip(std::move(withTopBytes), 5, 4, 3, theCanvas), 0xC0000000u, false},
    };
    const Rect& area = theCanvas.clientRect;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.strip.FrameRuns(0) != nullptr, c.runs);
        std::vector<Rect> rects;
        for (int i = 0; i < 3; ++i) rects.push_back(c.strip.FrameRect(i));
        rects.push_back({1, 3, 5, 9});
        for (const Rect& rect : rects) {
            for (const auto& [x, y] :
                 {std::pair{300, 200}, {629, 432}, {-2, -3}, {631, 434}, {-4, 433}, {630, -1}}) {
                SCOPED_TRACE(testing::Message() << "rows " << rect.top << " at " << x << ", " << y);
                Bitmap want = Pattern(area.right, area.bottom, c.top);
                const Bitmap mask = theCanvas.MakeMask(c.strip.Picture(), rect);
                raster::Blit(want, x, y, rect.Width(), rect.Height(), mask, 0, 0, raster::Rop::And);
                raster::Blit(want, x, y, rect.Width(), rect.Height(), c.strip.Picture(), rect.left,
                             rect.top, raster::Rop::Or);

                FillWithPattern(theCanvas, c.top);
                theCanvas.DrawSprite(c.strip, x, y, rect);
                EXPECT_EQ(Pixels(theCanvas.BackBuffer()), Pixels(want));
                FillWithPattern(theCanvas, c.top);
                theCanvas.DrawSpriteAutoMask(c.strip.Picture(), x, y, rect);
                EXPECT_EQ(Pixels(theCanvas.BackBuffer()), Pixels(want));
            }
        }
    }
}
