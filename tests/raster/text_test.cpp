#include "raster/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

#include "raster/shapes.h"

namespace {

using raster::Bitmap;
using raster::Color;
using raster::Rect;

constexpr Color kBlack = raster::Rgb(0, 0, 0);
constexpr Color kWhite = raster::Rgb(255, 255, 255);
constexpr Color kCyan = raster::Rgb(0, 255, 255);

Bitmap Filled(int w, int h, Color c) {
    Bitmap b(w, h);
    raster::FillRect(b, Rect{0, 0, w, h}, c);
    return b;
}

// A background where every pixel differs from its neighbours and from any text colour used here.
Bitmap Pattern(int w, int h) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetColor(x, y,
                       raster::Rgb(40 + (x * 7) % 90, 30 + (y * 11) % 90, 50 + ((x + y) * 5) % 90));
    return b;
}

std::string Printable() {
    std::string s;
    for (int c = 32; c <= 126; ++c) s += static_cast<char>(c);
    return s;
}

struct InkBox {
    int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;  // inclusive
    bool Any() const { return top <= bottom; }
};

// Where text drawn white on black at (x, y) leaves ink, relative to (x, y).
InkBox InkOf(const std::string& text) {
    const int x = 8, y = 8;
    Bitmap b = Filled(raster::TextWidth(text) + 16, raster::kFontCellHeight + 16, kBlack);
    raster::DrawText(b, text, x, y, kWhite, false, kBlack);
    InkBox box;
    for (int py = 0; py < b.Height(); ++py) {
        for (int px = 0; px < b.Width(); ++px) {
            if (b.GetColor(px, py) == kBlack) continue;
            box.top = std::min(box.top, py - y);
            box.bottom = std::max(box.bottom, py - y);
            box.left = std::min(box.left, px - x);
            box.right = std::max(box.right, px - x);
        }
    }
    return box;
}

// The status line's fixed columns: each text starts at its column and must end before the next.
TEST(Text, StatusLineTextsEndBeforeTheNextColumn) {
    struct {
        const char* text;
        int x, next;
    } const columns[] = {
        {"Shields:", 5, 63},
        {"LimitBreak:", 99, 181},
        {"Weapon:", 285, 349},
        {"Score:", 530, 576},
        {"Power Repeater", 349, 530},
        {"Laser Cannons (chained)", 349, 530},
        {"Laser Cannons (linked)", 349, 530},
        {"Homing Missiles", 349, 530},
        {"LC(C) / M", 349, 530},
        {"LC(L) / M", 349, 530},
    };
    for (const auto& c : columns) {
        SCOPED_TRACE(c.text);
        EXPECT_LE(c.x + raster::TextWidth(c.text), c.next);
        const InkBox ink = InkOf(c.text);
        ASSERT_TRUE(ink.Any());
        EXPECT_LT(c.x + ink.right, c.next);
        EXPECT_GE(c.x + ink.left, c.x - 1);
    }
}

// The widths DejaVu Sans Bold gives at 12 pixels with its own hinting; a font baked at another
// size or style shows up here first.
TEST(Text, BakedWidthsOfTheStatusLabels) {
    struct {
        const char* text;
        int width;
    } const widths[] = {
        {"Shields:", 55},
        {"LimitBreak:", 79},
        {"Weapon:", 60},
        {"Score:", 43},
        {"Laser Cannons (chained)", 168},
    };
    for (const auto& w : widths) EXPECT_EQ(raster::TextWidth(w.text), w.width) << w.text;
}

TEST(Text, WidthIsTheSumOfProportionalAdvances) {
    const std::string all = Printable();
    int sum = 0;
    for (char c : all) sum += raster::TextWidth(std::string(1, c));
    EXPECT_EQ(raster::TextWidth(all), sum);
    EXPECT_EQ(raster::TextWidth(""), 0);
    EXPECT_LT(raster::TextWidth("i"), raster::TextWidth("W"));
    EXPECT_GT(raster::TextWidth(" "), 0);
    // Anything outside printable ASCII is a blank as wide as a space.
    for (char c : {'\0', '\t', '\n', '\x7F', '\xE9'}) {
        EXPECT_EQ(raster::TextWidth(std::string(1, c)), raster::TextWidth(" "));
        EXPECT_FALSE(InkOf(std::string(1, c)).Any());
    }
}

// The status line blanks rows 1 to 15 of the text's cell, so no ink may fall outside them.
TEST(Text, EveryCharactersInkStaysInRowsOneToFifteen) {
    for (char c : Printable()) {
        const InkBox ink = InkOf(std::string(1, c));
        if (c == ' ') {
            EXPECT_FALSE(ink.Any());
            continue;
        }
        ASSERT_TRUE(ink.Any()) << "no ink for '" << c << "'";
        EXPECT_GE(ink.top, 1) << c;
        EXPECT_LE(ink.bottom, 15) << c;
    }
}

TEST(Text, DescendersReachBelowTheBaselineAndStayInside) {
    const InkBox x = InkOf("x");
    for (const char* s : {"g", "y", "p", "j", "(", ")"}) {
        const InkBox d = InkOf(s);
        EXPECT_GT(d.bottom, x.bottom) << s;
        EXPECT_LE(d.bottom, 15) << s;
    }
    EXPECT_LT(InkOf("(").top, x.top);
    EXPECT_LT(InkOf("L").top, x.top);
    EXPECT_EQ(InkOf("L").bottom, x.bottom);  // capitals and lower case share the baseline
}

// Transparent text changes only the pixels its glyphs cover: fully covered ones become the text
// colour, partly covered ones move toward it from what lay beneath, the rest keep their colour.
TEST(Text, TransparentTextBlendsOverWhatLiesBeneath) {
    const std::string text = "Score: 1234 gyp";
    const int w = raster::TextWidth(text) + 10, h = 24;
    Bitmap coverage = Filled(w, h, kBlack);  // white ink on black: each pixel's coverage
    raster::DrawText(coverage, text, 4, 3, kWhite, false, kBlack);
    const Bitmap before = Pattern(w, h);
    Bitmap b = Pattern(w, h);
    raster::DrawText(b, text, 4, 3, kCyan, false, kBlack);
    int full = 0, partial = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color cov = coverage.GetColor(x, y);
            const int a = static_cast<int>(cov & 0xFF);
            const Color under = before.GetColor(x, y);
            const Color got = b.GetColor(x, y);
            if (a == 0) {
                EXPECT_EQ(got, under) << x << "," << y;
            } else if (a == 255) {
                EXPECT_EQ(got, kCyan) << x << "," << y;
                ++full;
            } else {
                ++partial;
                for (int shift : {0, 8, 16}) {
                    const int u = static_cast<int>((under >> shift) & 0xFF);
                    const int t = static_cast<int>((kCyan >> shift) & 0xFF);
                    const int g = static_cast<int>((got >> shift) & 0xFF);
                    const int want = (u * (255 - a) + t * a + 127) / 255;
                    EXPECT_EQ(g, want) << x << "," << y << " channel " << shift;
                }
            }
        }
    }
    EXPECT_GT(full, 0);
    EXPECT_GT(partial, 0);  // anti-aliased edges
}

TEST(Text, OpaqueTextFillsItsCellsWithTheBackgroundFirst) {
    const std::string text = "Weapon: R / M";
    const int x = 6, y = 5;
    const int width = raster::TextWidth(text);
    const int w = width + 20, h = 30;
    const Color background = raster::Rgb(20, 0, 120);
    const Bitmap before = Pattern(w, h);
    Bitmap opaque = Pattern(w, h);
    raster::DrawText(opaque, text, x, y, kCyan, true, background);
    Bitmap onBackground = Filled(w, h, background);
    raster::DrawText(onBackground, text, x, y, kCyan, false, background);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            const bool inCells =
                px >= x && px < x + width && py >= y && py < y + raster::kFontCellHeight;
            // Inside the cells: as if drawn transparent on the background colour; outside:
            // untouched.
            const Color want = inCells ? onBackground.GetColor(px, py) : before.GetColor(px, py);
            EXPECT_EQ(opaque.GetColor(px, py), want) << px << "," << py;
        }
    }
}

// Text cut by the bitmap's edges shows exactly the part of it that lies inside.
TEST(Text, ClippedAtTheBitmapsEdges) {
    const std::string text = "LimitBreak! Press J to activate!";
    const int width = raster::TextWidth(text);
    Bitmap large = Pattern(width + 40, 40);
    raster::DrawText(large, text, 20, 12, kCyan, true, kBlack);
    for (const auto& [ox, oy] : {std::pair{25, 14}, {0, 0}, {width, 20}, {40, 0}, {-5, -5}}) {
        // A small bitmap over the large one's pixels from (ox, oy) onward.
        const Bitmap background = Pattern(width + 40, 40);
        Bitmap window(30, 10);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 30; ++x) window.SetColor(x, y, background.GetColor(x + ox, y + oy));
        raster::DrawText(window, text, 20 - ox, 12 - oy, kCyan, true, kBlack);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 30; ++x) {
                if (!large.Contains(x + ox, y + oy)) continue;
                EXPECT_EQ(window.GetColor(x, y), large.GetColor(x + ox, y + oy))
                    << ox << "," << oy << ": " << x << "," << y;
            }
        }
    }
    Bitmap tiny = Pattern(4, 4);
    for (const auto& [x, y] :
         {std::pair{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, 0}, {0, INT_MAX}}) {
        raster::DrawText(tiny, text, x, y, kCyan, true, kBlack);
    }
    const Bitmap pattern = Pattern(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(tiny.GetColor(x, y), pattern.GetColor(x, y));
    Bitmap null;
    raster::DrawText(null, text, 0, 0, kCyan, true, kBlack);
}

TEST(Text, ColoursArriveInTheStoredPixelOrder) {
    Bitmap b = Filled(40, 20, kBlack);
    raster::DrawText(b, "W", 2, 2, raster::Rgb(255, 0, 0), false, kBlack);
    bool found = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if (b.Row(y)[x] == 0x00FF0000u) found = true;  // red sits in the high byte when stored
    EXPECT_TRUE(found);
}

}  // namespace

// Text laid out once and drawn from its runs writes DrawText's pixels: over random backgrounds,
// at places that clip it on every side, drawn again over its own last pixels and over a
// background that changed in places, and in another colour.
TEST(Text, LaidOutRunsDrawExactlyWhatDrawTextDraws) {
    struct Case {
        const char* text;
        int x;
        int y;
    };
    const Case cases[] = {
        {"Request for reinforcements acknowledged; Fighter squadron S-42 dispatched.", 65, 250},
        {"Score:", 530, 418},
        {"LimitBreak! Press J to activate!", 213, 250},
        {"Wj,|}~ `^_gqy", -7, -9},        // clipped left and top
        {"Laser Cannons (chained)", 600, 420},  // clipped right and bottom
        {"", 10, 10},
        {"\t\x7F\x80 odd bytes", 3, 30},
    };
    unsigned state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    for (const Case& c : cases) {
        Bitmap expected(634, 436);
        for (int y = 0; y < expected.Height(); ++y) {
            for (int x = 0; x < expected.Width(); ++x) {
                expected.Row(y)[x] = next() % 3 == 0 ? 0 : next() & 0xFFFFFFu;
            }
        }
        Bitmap actual(634, 436);
        std::copy(expected.Data(), expected.Data() + 634 * 436, actual.Data());
        raster::TextRuns runs = raster::LayOutText(634, 436, c.text, c.x, c.y);
        const Color colours[] = {raster::Rgb(0, 255, 255), raster::Rgb(0, 255, 255), raster::Rgb(0, 255, 255),
                                 raster::Rgb(255, 175, 0)};
        for (int round = 0; round < 4; ++round) {
            raster::DrawText(expected, c.text, c.x, c.y, colours[round], false, 0);
            raster::DrawTextRuns(actual, runs, colours[round]);
            ASSERT_TRUE(std::equal(expected.Data(), expected.Data() + 634 * 436, actual.Data()))
                << c.text << ", draw " << round;
            // Something passes over the text between two draws.
            for (int k = 0; k < 200; ++k) {
                const int x = static_cast<int>(next() % 634);
                const int y = static_cast<int>(next() % 436);
                const raster::Pixel p = next() % 2 ? 0 : next() & 0xFFFFFFu;
                expected.Row(y)[x] = p;
                actual.Row(y)[x] = p;
            }
        }
    }
}

TEST(Text, LaidOutRunsDrawNothingOnABitmapOfAnotherSize) {
    raster::TextRuns runs = raster::LayOutText(634, 436, "Score:", 0, 0);
    Bitmap other(100, 20);
    raster::DrawTextRuns(other, runs, raster::Rgb(255, 255, 255));
    EXPECT_TRUE(std::all_of(other.Data(), other.Data() + 100 * 20, [](raster::Pixel p) { return p == 0; }));
}
