#include "gfx/canvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/headless/headless_host.h"
#include "raster/bmp.h"
#include "raster/shapes.h"
#include "raster/text.h"
#include "support/game_test.h"

namespace hl = platform::headless;
using raster::Bitmap;
using raster::Rect;
using raster::Rgb;
using zentrix_test::CountLit;
using zentrix_test::StartGame;

namespace {

// Differs from black and from the sprite ink, so a pixel tells whether it was kept, blanked or
// drawn over.
constexpr raster::Color kStar = Rgb(200, 200, 200);
constexpr raster::Color kInk = Rgb(0, 200, 90);

// A sprite whose shape (kInk, with one near-black pixel) is surrounded by pure black.
Bitmap RingedSprite(int w, int h) {
    // A new bitmap is black, and the loops leave a border of one pixel that way. At width 1 or 2
    // nothing is inside the border, so the sprite is wholly transparent.
    Bitmap b(w, h);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) b.SetColor(x, y, kInk);
    // The darkest red there is: it must still be drawn, as only exact black counts as transparent.
    if (w > 2 && h > 2) b.SetColor(1, 1, Rgb(1, 0, 0));
    return b;
}

void FillBackBuffer(Canvas& c, raster::Color color) {
    // The size comes from clientRect, so the canvas must be attached before this is called.
    for (int y = 0; y < c.clientRect.bottom; ++y)
        for (int x = 0; x < c.clientRect.right; ++x) c.SetPixel(x, y, color);
}

}  // namespace

TEST(Canvas, AttachReadsTheClientAreaOnceAndStartsBlack) {
    StartGame();
    EXPECT_TRUE(theCanvas.IsAttached());
    EXPECT_EQ(theCanvas.clientRect, (Rect{0, 0, 634, 436}));
    EXPECT_EQ(CountLit(theCanvas.BackBuffer(), theCanvas.clientRect), 0);
    theCanvas.SetPixel(3, 3, kStar);
    // A second Attach must neither replace the buffer, which would lose the pixel, nor take over
    // the size of 100 by 100.
    theCanvas.Attach(platform::CreateGameWindow("other", 100, 100, nullptr));  // no effect
    EXPECT_EQ(theCanvas.BackBuffer().GetColor(3, 3), kStar);
    EXPECT_EQ(theCanvas.clientRect, (Rect{0, 0, 634, 436}));
}

// Every width, including rows that are not a multiple of four bytes at 24 bits.
class MaskedSprite : public testing::TestWithParam<int> {};

TEST_P(MaskedSprite, PureBlackIsTransparentEverythingElseOpaque) {
    const int w = GetParam();
    const int h = 5;
    StartGame();
    FillBackBuffer(theCanvas, kStar);
    const Bitmap sprite = RingedSprite(w, h);
    const Rect rect{0, 0, w, h};
    const Bitmap mask = theCanvas.MakeMask(sprite, rect);
    theCanvas.DrawSprite(sprite, mask, 100, 50, rect);
    const Bitmap& bb = theCanvas.BackBuffer();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const raster::Color src = sprite.GetColor(x, y);
            // A black source pixel must leave the background; any other must arrive unchanged.
            EXPECT_EQ(bb.GetColor(100 + x, 50 + y), src == 0 ? kStar : src) << x << "," << y;
        }
    }
    // The columns just left and right of the sprite must be untouched, so nothing spills over,
    // whatever the row padding.
    EXPECT_EQ(bb.GetColor(99, 50), kStar);
    EXPECT_EQ(bb.GetColor(100 + w, 50 + h - 1), kStar);
}

// At 24 bits a row of width 4 takes 12 bytes and needs no padding, while width 5 takes 15 and is
// padded to 16.
INSTANTIATE_TEST_SUITE_P(Widths, MaskedSprite, testing::Values(1, 2, 3, 4, 5, 7, 9, 25, 41));

TEST(Canvas, AShipRectangleFromRowOneLinesItsMaskUpWithTheBitmap) {
    StartGame();
    FillBackBuffer(theCanvas, kStar);
    // Row 0 of the picture is solid (never shown); rows 1.. hold a one-pixel-wide column.
    Bitmap ship(25, 40);
    // This row gives a wrong offset away: a mask taken from row 0 would be opaque all along its
    // first row.
    for (int x = 0; x < 25; ++x) ship.SetColor(x, 0, kInk);
    for (int y = 1; y < 40; ++y) ship.SetColor(12, y, kInk);
    const Rect rect{0, 1, 25, 40};
    const Bitmap mask = theCanvas.MakeMask(ship, rect);
    // The mask covers only the rectangle, 40 - 1 = 39 rows, so its row 0 belongs to bitmap row 1.
    ASSERT_EQ(mask.Height(), 39);
    EXPECT_EQ(mask.GetColor(0, 0), 0xFFFFFFu);  // bitmap row 1, column 0: transparent
    theCanvas.DrawSprite(ship, mask, 200, 100, rect);
    const Bitmap& bb = theCanvas.BackBuffer();
    EXPECT_EQ(bb.GetColor(212, 100), kInk);   // bitmap row 1 on the first screen row
    EXPECT_EQ(bb.GetColor(211, 100), kStar);  // its black neighbours show the background
    // The last row shown: 100 + 38 on the screen is bitmap row 39.
    EXPECT_EQ(bb.GetColor(212, 138), kInk);
    EXPECT_EQ(bb.GetColor(212, 139), kStar);  // nothing below the 39 rows
}

TEST(Canvas, AutoMaskDrawsOneFrameOfAStripWithThatFramesMask) {
    StartGame();
    FillBackBuffer(theCanvas, kStar);
    Bitmap strip(21, 66);
    // Frame 0 solid, frame 1 (rows 22-43) a single dot, frame 2 solid.
    for (int y = 0; y < 66; ++y)
        for (int x = 0; x < 21; ++x)
            if (y < 22 || y >= 44) strip.SetColor(x, y, kInk);
    strip.SetColor(10, 22 + 11, Rgb(255, 0, 0));
    // The dot at strip row 33 is row 11 of its frame and so lands at (310, 211). With the mask of
    // a solid frame, the black around it would be drawn as well.
    theCanvas.DrawSpriteAutoMask(strip, 300, 200, Rect{0, 22, 21, 44});
    const Bitmap& bb = theCanvas.BackBuffer();
    EXPECT_EQ(bb.GetColor(310, 211), Rgb(255, 0, 0));
    EXPECT_EQ(CountLit(bb, {300, 200, 321, 222}), 21 * 22);  // the background shows around it
    EXPECT_EQ(zentrix_test::CountColor(bb, {300, 200, 321, 222}, kStar), 21 * 22 - 1);
}

TEST(Canvas, NullPicturesDrawNothing) {
    StartGame();
    FillBackBuffer(theCanvas, kStar);
    // A default bitmap is null, and a failed load gives the same, so a missing picture simply does
    // not appear.
    const Bitmap none;
    theCanvas.DrawSprite(none, none, 10, 10, {0, 0, 20, 20});
    theCanvas.DrawSpriteAutoMask(none, 10, 10, {0, 0, 20, 20});
    EXPECT_EQ(zentrix_test::CountColor(theCanvas.BackBuffer(), {0, 0, 40, 40}, kStar), 1600);
    EXPECT_FALSE(theCanvas.LoadBitmapFile("no such picture.bmp"));
}

TEST(Canvas, SpritesAreClippedAtTheEdges) {
    StartGame();
    const Bitmap sprite = RingedSprite(41, 37);
    const Rect rect{0, 0, 41, 37};
    const Bitmap mask = theCanvas.MakeMask(sprite, rect);
    // The first two positions cut the sprite at opposite corners. The next two leave only its last
    // column or last row on the screen, and the final one lies wholly outside.
    for (auto [x, y] : {std::pair{-20, -20}, {620, 420}, {-40, 200}, {300, -36}, {700, 900}}) {
        theCanvas.DrawSprite(sprite, mask, x, y, rect);
    }
    // This is sprite pixel (20, 20), shown because the sprite starts at (-20, -20).
    EXPECT_EQ(theCanvas.BackBuffer().GetColor(0, 0), kInk);
    EXPECT_EQ(theCanvas.BackBuffer().GetColor(633, 435), kInk);
}

TEST(Canvas, EraseRectangleBlackensExactlyItsBox) {
    StartGame();
    FillBackBuffer(theCanvas, kStar);
    const raster::Pen pen = raster::Pen::Solid(1, 0);
    const raster::Brush brush = raster::Brush::Solid(0);
    // Right and bottom are exclusive and the outline stays within them: columns 10 to 29 and rows
    // 20 to 24. One pixel more would eat into neighbours, one less would leave trails.
    theCanvas.DrawRect(pen, brush, Rect{10, 20, 30, 25});
    const Bitmap& bb = theCanvas.BackBuffer();
    for (int y = 15; y < 30; ++y) {
        for (int x = 5; x < 35; ++x) {
            const bool inside = x >= 10 && x <= 29 && y >= 20 && y <= 24;
            EXPECT_EQ(bb.GetColor(x, y), inside ? 0u : kStar) << x << "," << y;
        }
    }
}

TEST(Canvas, PresentShowsTheBufferAndClearsItOnlyWhenAsked) {
    StartGame();
    theCanvas.SetPixel(5, 6, kStar);
    theCanvas.Present(false);
    // Presenting again without clearing must show the same picture.
    theCanvas.Present(false);
    EXPECT_EQ(hl::PresentedFrames(), 2);
    EXPECT_EQ(hl::LastFrame().GetColor(5, 6), kStar);
    theCanvas.Present(true);
    EXPECT_EQ(hl::LastFrame().GetColor(5, 6), kStar);  // shown complete, then cleared
    // Only this second Present reveals the clearing, since the one before copied the buffer first.
    theCanvas.Present(false);
    EXPECT_EQ(CountLit(hl::LastFrame(), theCanvas.clientRect), 0);
}

TEST(Canvas, TextModesDoNotLeakIntoEachOther) {
    StartGame();
    FillBackBuffer(theCanvas, kStar);
    theCanvas.DrawText("Hi", 10, 10, false, Rgb(255, 255, 0), Rgb(0, 0, 255));
    // Drawn right after the opaque text, so a background mode left over from that call would fill
    // these cells blue.
    theCanvas.DrawText("Hi", 100, 10, true, Rgb(255, 255, 0), Rgb(0, 0, 255));
    const Bitmap& bb = theCanvas.BackBuffer();
    // The opaque one fills its cells; the transparent one keeps the background around its ink.
    EXPECT_GT(zentrix_test::CountColor(bb, {10, 10, 30, 26}, Rgb(0, 0, 255)), 100);
    EXPECT_EQ(zentrix_test::CountColor(bb, {100, 10, 120, 26}, Rgb(0, 0, 255)), 0);
    EXPECT_GT(zentrix_test::CountColor(bb, {100, 10, 120, 26}, kStar), 100);
}

// A picture missing from the current folder comes from the picture folder; one the current
// folder holds is used even when it cannot be read, as the player put it there.
TEST(Canvas, APictureMissingHereComesFromThePictureFolder) {
    struct Case {
        const char* name;
        const char* here;  // the current folder's file: "" none, "good", "bad"
        bool folderSet;
        int expectedWidth;  // 0: the null bitmap
    };
    const Case cases[] = {
        {"only in the picture folder", "", true, 7},
        {"in both: the current folder's", "good", true, 3},
        {"unreadable here: not looked for elsewhere", "bad", true, 0},
        {"in neither", "", false, 0},
    };
    zentrix_test::RunFolder folder(false);
    std::filesystem::create_directory("program");
    // The two files differ in width, 7 against 3, so the width of the result tells which one was
    // loaded.
    ASSERT_TRUE(raster::SaveBmp("program/pic.bmp", Bitmap(7, 5)));
    for (const Case& c : cases) {
        // Each case starts without a local file; removing one that does not exist is no error.
        std::filesystem::remove("pic.bmp");
        const std::string here = c.here;
        if (here == "good") {
            ASSERT_TRUE(raster::SaveBmp("pic.bmp", Bitmap(3, 2)));
        } else if (here == "bad") {
            // The stream is a temporary, so the file is written and closed by the end of this
            // statement, before the load.
            std::ofstream("pic.bmp") << "not a picture";
        }
        // A new canvas for each case, so no picture folder carries over from the one before.
        // Loading needs no attached window.
        Canvas canvas;
        canvas.SetPictureFolder(c.folderSet ? "program/" : "");
        const Bitmap loaded = canvas.LoadBitmapFile("pic.bmp");
        EXPECT_EQ(loaded.Width(), c.expectedWidth) << c.name;
        EXPECT_EQ(static_cast<bool>(loaded), c.expectedWidth != 0) << c.name;
    }
}

// After a present with clearing the back buffer is black and an erase box has nothing to do; any
// drawing after the clear, of every kind, is still blanked by the next erase box over it.
TEST(Canvas, AnEraseBoxAfterAnyDrawingSinceTheClearBlanksIt) {
    struct Draw {
        const char* name;
        void (*draw)(Canvas&);
    };
    static const Bitmap sprite = RingedSprite(9, 9);
    static const Bitmap mask = theCanvas.MakeMask(sprite, {0, 0, 9, 9});
    static raster::TextRuns runs;
    const Draw draws[] = {
        {"sprite", [](Canvas& c) { c.DrawSprite(sprite, mask, 12, 12, {0, 0, 9, 9}); }},
        {"auto-mask sprite", [](Canvas& c) { c.DrawSpriteAutoMask(sprite, 12, 12, {0, 0, 9, 9}); }},
        {"text", [](Canvas& c) { c.DrawText("W", 12, 10, true, kInk, 0); }},
        {"laid-out text",
         [](Canvas& c) {
             const raster::Bitmap& back = c.BackBuffer();
             runs = raster::LayOutText(back.Width(), back.Height(), "W", 12, 10);
             c.DrawTextRuns(runs, kInk);
         }},
        {"line", [](Canvas& c) { c.DrawLine(10, 15, 30, 15, raster::Pen::Solid(1, kInk), 0); }},
        {"rectangle",
         [](Canvas& c) {
             c.DrawRect(raster::Pen::Solid(1, kInk), raster::Brush::Solid(kInk), {11, 11, 20, 20});
         }},
        {"pixel", [](Canvas& c) { c.SetPixel(15, 15, kStar); }},
    };
    StartGame();
    for (const Draw& d : draws) {
        theCanvas.Present(true);
        theCanvas.DrawRect(erasePen, eraseBrush, {0, 0, 40, 40});  // nothing to blank yet
        d.draw(theCanvas);
        EXPECT_GT(CountLit(theCanvas.BackBuffer(), {0, 0, 40, 40}), 0) << d.name;
        theCanvas.SetPixel(15, 15, 0);                               // a star's erase
        theCanvas.DrawRect(erasePen, eraseBrush, {0, 0, 40, 40});
        EXPECT_EQ(CountLit(theCanvas.BackBuffer(), {0, 0, 40, 40}), 0) << d.name;
    }
}
