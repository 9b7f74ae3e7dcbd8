#include "raster/shapes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace {

using raster::Bitmap;
using raster::Brush;
using raster::Color;
using raster::Pen;
using raster::Rect;

constexpr Color kWhite = raster::Rgb(255, 255, 255);
constexpr Color kBlack = raster::Rgb(0, 0, 0);
constexpr Color kYellow = raster::Rgb(255, 255, 0);
constexpr Color kMagenta = raster::Rgb(255, 0, 255);
constexpr Color kBlue = raster::Rgb(0, 0, 255);

Bitmap Filled(int w, int h, Color c) {
    Bitmap b(w, h);
    raster::FillRect(b, Rect{0, 0, w, h}, c);
    return b;
}

bool InRect(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

TEST(Pen, MovedFromPenIsNullAndDrawsNothing) {
    Pen pen = Pen::Solid(1, kBlack);
    ASSERT_TRUE(pen);
    Pen taken = std::move(pen);
    EXPECT_TRUE(taken);
    EXPECT_FALSE(pen);  // NOLINT(bugprone-use-after-move): the null pen is the point
    EXPECT_EQ(taken.GetColor(), kBlack);
    Bitmap b = Filled(8, 8, kWhite);
    raster::Line(b, pen, 0, 3, 8, 3);
    raster::Rectangle(b, pen, Brush(), Rect{1, 1, 6, 6});
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(b.GetColor(x, y), kWhite);

    Pen assigned;
    assigned = std::move(taken);
    EXPECT_TRUE(assigned);
    EXPECT_FALSE(taken);  // NOLINT(bugprone-use-after-move)
    EXPECT_FALSE(Pen());
}

TEST(Pen, WidthZeroDrawsOnePixel) {
    const Pen pen = Pen::Solid(0, kBlue);
    EXPECT_EQ(pen.Width(), 1);
    Bitmap b = Filled(5, 3, kWhite);
    raster::Line(b, pen, 0, 1, 5, 1);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(b.GetColor(x, 0), kWhite);
        EXPECT_EQ(b.GetColor(x, 1), kBlue);
        EXPECT_EQ(b.GetColor(x, 2), kWhite);
    }
}

TEST(Brush, SolidHollowStockAndMoves) {
    const Brush solid = Brush::Solid(kMagenta);
    EXPECT_TRUE(solid.IsSolid());
    EXPECT_EQ(solid.GetColor(), kMagenta);
    EXPECT_FALSE(Brush::Hollow().IsSolid());
    EXPECT_FALSE(Brush().IsSolid());
    EXPECT_TRUE(raster::StockBlackBrush().IsSolid());
    EXPECT_EQ(raster::StockBlackBrush().GetColor(), kBlack);
    EXPECT_FALSE(raster::StockHollowBrush().IsSolid());
    EXPECT_EQ(&raster::StockBlackBrush(), &raster::StockBlackBrush());

    Brush a = Brush::Solid(kBlue);
    Brush b = std::move(a);
    EXPECT_TRUE(b.IsSolid());
    EXPECT_FALSE(a.IsSolid());  // NOLINT(bugprone-use-after-move): a moved-from brush fills nothing
}

// The erase box: a 1-pixel black pen and a black brush blacken exactly the box.
TEST(Rectangle, ErasePenAndBrushBlackenExactlyTheBox) {
    Bitmap b = Filled(50, 40, kWhite);
    const Pen pen = Pen::Solid(1, kBlack);
    const Brush brush = Brush::Solid(kBlack);
    raster::Rectangle(b, pen, brush, Rect{10, 20, 30, 25});
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 50; ++x) {
            EXPECT_EQ(b.GetColor(x, y), InRect(x, y, 10, 20, 30, 25) ? kBlack : kWhite)
                << x << "," << y;
        }
    }
}

TEST(Rectangle, OutlineOnTheBorderInteriorByBrush) {
    const Rect box{3, 2, 12, 9};
    const Brush solid = Brush::Solid(kMagenta);
    const Brush hollow = Brush::Hollow();
    const Brush null;
    struct {
        const char* name;
        const Brush* brush;
        Color interior;
    } const brushes[] = {
        {"solid", &solid, kMagenta},
        {"hollow", &hollow, kWhite},
        {"stock hollow", &raster::StockHollowBrush(), kWhite},
        {"null", &null, kWhite},
    };
    const Pen pen = Pen::Solid(1, kYellow);
    for (const auto& c : brushes) {
        SCOPED_TRACE(c.name);
        Bitmap b = Filled(16, 12, kWhite);
        raster::Rectangle(b, pen, *c.brush, box);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 16; ++x) {
                Color want = kWhite;
                if (InRect(x, y, 3, 2, 12, 9)) {
                    const bool border = x == 3 || x == 11 || y == 2 || y == 8;
                    want = border ? kYellow : c.interior;
                }
                EXPECT_EQ(b.GetColor(x, y), want) << x << "," << y;
            }
        }
    }
}

TEST(Rectangle, NullPenFillsOnePixelLessRightAndBottom) {
    Bitmap b = Filled(12, 10, kWhite);
    raster::Rectangle(b, Pen(), Brush::Solid(kBlue), Rect{2, 3, 8, 7});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(b.GetColor(x, y), InRect(x, y, 2, 3, 7, 6) ? kBlue : kWhite) << x << "," << y;
}

TEST(Rectangle, CornersTheWrongWayRoundAreSwapped) {
    Bitmap straight = Filled(20, 20, kWhite);
    Bitmap swapped = Filled(20, 20, kWhite);
    const Pen pen = Pen::Solid(1, kYellow);
    const Brush brush = Brush::Solid(kBlue);
    raster::Rectangle(straight, pen, brush, Rect{4, 5, 15, 12});
    raster::Rectangle(swapped, pen, brush, Rect{15, 12, 4, 5});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(swapped.GetColor(x, y), straight.GetColor(x, y));
}

TEST(Rectangle, ClippedAtTheBitmapsEdges) {
    // The same box drawn into a large bitmap and, shifted, into a small one that cuts it.
    const Pen pen = Pen::Solid(1, kYellow);
    const Brush brush = Brush::Solid(kBlue);
    Bitmap large = Filled(40, 40, kWhite);
    raster::Rectangle(large, pen, brush, Rect{5, 5, 30, 25});
    for (const auto& [ox, oy] : {std::pair{10, 10}, {-10, -10}, {0, 12}, {20, 0}}) {
        Bitmap small = Filled(12, 12, kWhite);
        raster::Rectangle(small, pen, brush, Rect{5 - ox, 5 - oy, 30 - ox, 25 - oy});
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const Color want =
                    large.Contains(x + ox, y + oy) ? large.GetColor(x + ox, y + oy) : kWhite;
                EXPECT_EQ(small.GetColor(x, y), want) << ox << "," << oy << ": " << x << "," << y;
            }
        }
    }
    Bitmap b = Filled(4, 4, kWhite);
    raster::Rectangle(b, pen, brush, Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX});
    EXPECT_EQ(b.GetColor(2, 2), kBlue);  // the border lies far outside
}

// GDI's outline of a single pixel has no length: nothing is painted, whatever the brush. One
// pixel more either way and the pen covers the whole box.
TEST(Rectangle, OnePixelBoxWithAPenPaintsNothing) {
    const Pen pen = Pen::Solid(1, kYellow);
    const Brush solid = Brush::Solid(kBlue);
    struct {
        Rect rect;
        const Brush* brush;
        Rect yellow;  // what the pen paints
    } const cases[] = {
        {{4, 3, 5, 4}, &solid, {0, 0, 0, 0}},
        {{4, 3, 5, 4}, &raster::StockHollowBrush(), {0, 0, 0, 0}},
        {{5, 4, 4, 3}, &solid, {0, 0, 0, 0}},
        {{4, 3, 6, 4}, &solid, {4, 3, 6, 4}},
        {{4, 3, 5, 5}, &solid, {4, 3, 5, 5}},
    };
    for (const auto& c : cases) {
        Bitmap b = Filled(10, 8, kWhite);
        raster::Rectangle(b, pen, *c.brush, c.rect);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool in =
                    InRect(x, y, c.yellow.left, c.yellow.top, c.yellow.right, c.yellow.bottom);
                EXPECT_EQ(b.GetColor(x, y), in ? kYellow : kWhite)
                    << c.rect.left << "," << c.rect.top << ": " << x << "," << y;
            }
        }
    }
}

// The game draws with 1-pixel pens only; GDI's wider pens are not reproduced, so asking for one
// gives the null pen, which outlines nothing and draws no line.
TEST(Pen, WiderPensAreRefused) {
    for (int width : {2, 3, 10, -1, -3}) {
        SCOPED_TRACE(width);
        const Pen pen = Pen::Solid(width, kYellow);
        EXPECT_FALSE(pen);
        Bitmap withPen = Filled(20, 20, kWhite);
        Bitmap nullPen = Filled(20, 20, kWhite);
        raster::Rectangle(withPen, pen, Brush::Solid(kBlue), Rect{2, 2, 14, 12});
        raster::Rectangle(nullPen, Pen(), Brush::Solid(kBlue), Rect{2, 2, 14, 12});
        raster::Line(withPen, pen, 0, 15, 20, 15);
        raster::Line(withPen, pen, 1, 1, 18, 17);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                EXPECT_EQ(withPen.GetColor(x, y), nullPen.GetColor(x, y)) << x << "," << y;
    }
}

TEST(FillRect, FillsRightAndBottomExclusiveClippedAndNothingWhenEmpty) {
    struct {
        Rect rect;
        Rect covered;  // what stays inside a 10x8 bitmap
    } const cases[] = {
        {{2, 1, 5, 4}, {2, 1, 5, 4}},
        {{-3, -2, 2, 3}, {0, 0, 2, 3}},
        {{8, 6, 40, 40}, {8, 6, 10, 8}},
        {{5, 5, 5, 7}, {0, 0, 0, 0}},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 10, 8}},
        // Corners the wrong way round, as GDI fills them: from the far one, exclusive, to the
        // near one, inclusive.
        {{6, 2, 4, 5}, {5, 2, 7, 5}},
        {{3, 6, 8, 1}, {3, 2, 8, 7}},
        {{9, 7, 0, 0}, {1, 1, 10, 8}},
        {{INT_MAX, 3, INT_MIN, 4}, {0, 3, 10, 4}},
    };
    for (const auto& c : cases) {
        Bitmap b = Filled(10, 8, kWhite);
        raster::FillRect(b, c.rect, kMagenta);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool in =
                    InRect(x, y, c.covered.left, c.covered.top, c.covered.right, c.covered.bottom);
                EXPECT_EQ(b.GetColor(x, y), in ? kMagenta : kWhite) << x << "," << y;
            }
        }
    }
}

TEST(SetPixel, SetsInsideIgnoresOutside) {
    Bitmap b = Filled(6, 4, kWhite);
    raster::SetPixel(b, 2, 3, kBlue);
    EXPECT_EQ(b.GetColor(2, 3), kBlue);
    EXPECT_EQ(b.Row(3)[2], 0x000000FFu);  // stored 0x00RRGGBB
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {6, 0}, {0, 4}, {INT_MIN, INT_MAX}}) {
        raster::SetPixel(b, x, y, kMagenta);
    }
    int changed = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) changed += b.GetColor(x, y) != kWhite;
    EXPECT_EQ(changed, 1);
    Bitmap null;
    raster::SetPixel(null, 0, 0, kBlue);
}

std::set<std::pair<int, int>> Inked(const Bitmap& b, Color background) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.GetColor(x, y) != background) out.insert({x, y});
    return out;
}

// The meter bar's fill: a line from x 182 to xEnd covers 182 .. xEnd - 1.
TEST(Line, HorizontalRunStopsBeforeItsEnd) {
    const Pen pen = Pen::Solid(1, kMagenta);
    for (int xEnd : {259, 258, 220, 183, 182}) {
        Bitmap b = Filled(300, 5, kBlack);
        raster::Line(b, pen, 182, 2, xEnd, 2);
        std::set<std::pair<int, int>> want;
        for (int x = 182; x < xEnd; ++x) want.insert({x, 2});
        EXPECT_EQ(Inked(b, kBlack), want) << "xEnd " << xEnd;
    }
}

TEST(Line, StraightLinesEitherWayExcludeTheEndPoint) {
    struct {
        int x1, y1, x2, y2;
        int left, top, right, bottom;  // the pixels drawn
    } const cases[] = {
        {10, 3, 5, 3, 6, 3, 11, 4},   // right to left: 10 .. 6
        {4, 1, 4, 9, 4, 1, 5, 9},     // down: rows 1 .. 8
        {4, 9, 4, 1, 4, 2, 5, 10},    // up: rows 9 .. 2
        {-5, 2, 30, 2, 0, 2, 20, 3},  // clipped both ends
        {7, 7, 7, 7, 0, 0, 0, 0},     // no length, no pixel
        {INT_MIN, 4, INT_MAX, 4, 0, 4, 20, 5},
        {3, INT_MAX, 3, INT_MIN, 3, 0, 4, 12},
    };
    const Pen pen = Pen::Solid(1, kYellow);
    for (const auto& c : cases) {
        Bitmap b = Filled(20, 12, kBlack);
        raster::Line(b, pen, c.x1, c.y1, c.x2, c.y2);
        std::set<std::pair<int, int>> want;
        for (int y = c.top; y < c.bottom; ++y)
            for (int x = c.left; x < c.right; ++x) want.insert({x, y});
        EXPECT_EQ(Inked(b, kBlack), want) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    }
}

// Any slope: one pixel per step of the longer axis, from the start up to but not including the
// end, each within half a pixel of the true line and touching the one before.
TEST(Line, DiagonalsWalkOnePixelPerStepNearTheTrueLine) {
    const std::pair<int, int> ends[] = {{5, 5},    {13, 4}, {3, 11},   {-9, 2},
                                        {-4, -10}, {7, -1}, {-12, 12}, {1, 12}};
    const int x1 = 15, y1 = 14;
    const Pen pen = Pen::Solid(1, kYellow);
    for (const auto& [ddx, ddy] : ends) {
        SCOPED_TRACE(testing::Message() << ddx << "," << ddy);
        Bitmap b = Filled(32, 32, kBlack);
        raster::Line(b, pen, x1, y1, x1 + ddx, y1 + ddy);
        const auto inked = Inked(b, kBlack);
        const int steps = std::max(std::abs(ddx), std::abs(ddy));
        EXPECT_EQ(static_cast<int>(inked.size()), steps);
        EXPECT_TRUE(inked.count({x1, y1}));
        EXPECT_FALSE(inked.count({x1 + ddx, y1 + ddy}));
        for (const auto& [x, y] : inked) {
            // Distance along the shorter axis from the ideal line.
            if (std::abs(ddx) >= std::abs(ddy)) {
                const double ideal = y1 + static_cast<double>(ddy) * (x - x1) / ddx;
                EXPECT_LE(std::abs(y - ideal), 0.5) << x << "," << y;
            } else {
                const double ideal = x1 + static_cast<double>(ddx) * (y - y1) / ddy;
                EXPECT_LE(std::abs(x - ideal), 0.5) << x << "," << y;
            }
            // Every pixel but the start has a neighbour nearer the start.
            if (x == x1 && y == y1) continue;
            bool linked = false;
            for (int ny = -1; ny <= 1; ++ny)
                for (int nx = -1; nx <= 1; ++nx)
                    if ((nx || ny) && inked.count({x + nx, y + ny}) &&
                        std::max(std::abs(x + nx - x1), std::abs(y + ny - y1)) <
                            std::max(std::abs(x - x1), std::abs(y - y1)))
                        linked = true;
            EXPECT_TRUE(linked) << x << "," << y;
        }
    }
}

TEST(Line, HugeDiagonalIsClippedToTheBitmap) {
    Bitmap b = Filled(16, 16, kBlack);
    raster::Line(b, Pen::Solid(1, kWhite), INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    std::set<std::pair<int, int>> want;
    for (int i = 0; i < 16; ++i) want.insert({i, i});
    EXPECT_EQ(Inked(b, kBlack), want);
}

// Where the true line passes exactly between two pixels, GDI takes the one with the smaller minor
// coordinate: the upper on a flat line, the left on a steep one, whichever way the line runs.
TEST(Line, TiesGoToTheSmallerMinorCoordinate) {
    const std::pair<int, int> ends[] = {{4, 1},  {4, -1},  {-4, 1}, {-4, -1}, {1, 4},  {-1, 4},
                                        {1, -4}, {-1, -4}, {6, 3},  {-6, -3}, {3, -6}, {-10, 5}};
    const int x1 = 12, y1 = 12;
    for (const auto& [ddx, ddy] : ends) {
        SCOPED_TRACE(testing::Message() << ddx << "," << ddy);
        Bitmap b = Filled(25, 25, kBlack);
        raster::Line(b, Pen::Solid(1, kYellow), x1, y1, x1 + ddx, y1 + ddy);
        const bool xMajor = std::abs(ddx) >= std::abs(ddy);
        const int major = xMajor ? ddx : ddy;
        const int minor = xMajor ? ddy : ddx;
        const int steps = std::abs(major);
        std::set<std::pair<int, int>> want;
        int ties = 0;
        for (int i = 0; i < steps; ++i) {
            // The true line is minor * i / steps off the start; a tie when that is an odd half.
            const int twice = 2 * minor * i;
            const bool tie = twice % steps == 0 && (twice / steps) % 2 != 0;
            ties += tie;
            const double exact = static_cast<double>(minor) * i / steps;
            const int offset = static_cast<int>(tie ? std::floor(exact) : std::lround(exact));
            const int m = (major > 0 ? 1 : -1) * i;
            want.insert(xMajor ? std::pair{x1 + m, y1 + offset} : std::pair{x1 + offset, y1 + m});
        }
        EXPECT_GT(ties, 0);  // every line here has one
        EXPECT_EQ(Inked(b, kBlack), want);
    }
}

}  // namespace
