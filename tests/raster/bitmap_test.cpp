/*
 * Checks that a picture is null for any side below 1, starts black, is owned by one object at a
 * time, and swaps red and blue between colours and stored pixels. Ownership is followed through
 * the process-wide LiveCount, so tests note its value first and compare differences; a leak shows
 * as a count too high, a double release as one too low.
 */
#include "raster/bitmap.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

namespace {

using raster::Bitmap;

TEST(Bitmap, SizesBelowOneGiveTheNullBitmap) {
    const long before = Bitmap::LiveCount();
    for (const auto& [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 3}, {3, -1}, {INT_MIN, INT_MIN}}) {
        const Bitmap b(w, h);
        EXPECT_FALSE(b) << w << "x" << h;
        EXPECT_EQ(b.Width(), 0);
        EXPECT_EQ(b.Height(), 0);
        EXPECT_EQ(b.GetColor(0, 0), 0u);
    }
    EXPECT_EQ(Bitmap::LiveCount(), before);
    EXPECT_FALSE(Bitmap());
}

TEST(Bitmap, StartsBlack) {
    const Bitmap b(7, 3);
    ASSERT_TRUE(b);
    EXPECT_EQ(b.Width(), 7);
    EXPECT_EQ(b.Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(b.Row(y)[x], 0u);
}

TEST(Bitmap, EachPictureIsReleasedExactlyOnceThroughMoves) {
    const long before = Bitmap::LiveCount();
    {
        Bitmap a(4, 4);
        EXPECT_EQ(Bitmap::LiveCount(), before + 1);
        a.SetColor(1, 1, 0x123456);
        Bitmap b = std::move(a);
        EXPECT_FALSE(a);  // NOLINT(bugprone-use-after-move): moved-from is null
        EXPECT_EQ(b.GetColor(1, 1), 0x123456u);
        EXPECT_EQ(Bitmap::LiveCount(), before + 1);
        Bitmap c(2, 2);
        EXPECT_EQ(Bitmap::LiveCount(), before + 2);
        c = std::move(b);  // c's own picture goes
        EXPECT_EQ(Bitmap::LiveCount(), before + 1);
        EXPECT_EQ(c.Width(), 4);
        EXPECT_EQ(c.GetColor(1, 1), 0x123456u);
        std::vector<Bitmap> list;
        for (int i = 1; i <= 20; ++i) list.emplace_back(i, i);  // regrowth moves them
        // The moved-from a and b hold nothing, so the count is c plus the twenty in the list.
        // Erasing index 3, the 4 by 4 picture, shifts the rest down by move assignment, and index
        // 3 is then the 5 by 5 one.
        EXPECT_EQ(Bitmap::LiveCount(), before + 21);
        list.erase(list.begin() + 3);
        EXPECT_EQ(Bitmap::LiveCount(), before + 20);
        EXPECT_EQ(list[3].Width(), 5);
    }
    EXPECT_EQ(Bitmap::LiveCount(), before);
}

TEST(Bitmap, ColoursAtTheApiArePixelsSwapped) {
    EXPECT_EQ(raster::Rgb(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(raster::ToPixel(raster::Rgb(0x12, 0x34, 0x56)), 0x00123456u);
    EXPECT_EQ(raster::ToColor(0x00123456u), raster::Rgb(0x12, 0x34, 0x56));
    Bitmap b(3, 2);
    b.SetColor(2, 1, raster::Rgb(255, 0, 0));
    EXPECT_EQ(b.Row(1)[2], 0x00FF0000u);
    EXPECT_EQ(b.GetColor(2, 1), raster::Rgb(255, 0, 0));
    // Outside: reads give 0, writes are ignored.
    for (const auto& [x, y] : {std::pair{-1, 0}, {3, 0}, {0, 2}, {0, -1}}) {
        b.SetColor(x, y, 0xFFFFFF);
        EXPECT_EQ(b.GetColor(x, y), 0u);
    }
    // With rows stored one after another, an unclipped write at (3, 0) would land on the first
    // pixel of row 1. Counting the nonzero pixels catches that: the red one at (2, 1) must be
    // alone.
    int set = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) set += b.Row(y)[x] != 0;
    EXPECT_EQ(set, 1);
}

}  // namespace
