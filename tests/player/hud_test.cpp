/*
 * Checks the status line by counting pixels. Ship::DrawHud paints onto a black canvas, Present
 * passes the frame to the headless host, and the tests count colours both inside the expected
 * boxes and over the whole client, which shows that ink is where it belongs and nowhere else. The
 * fixture gives each test a fresh ship whose fields are set directly before drawing. The expected
 * numbers depend on a client of 634 by 436 pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"
#include "player/ship.h"
#include "raster/text.h"
#include "ship_picture.h"
#include "support/game_test.h"

namespace {

using zentrix_test::CountColor;
using zentrix_test::CountLit;

// Labels and the prompt are cyan, values and the bar's frame yellow, the bar's filling magenta.
// Green, orange and red belong to the shield number.
constexpr raster::Color kCyan = raster::Rgb(0, 255, 255);
constexpr raster::Color kYellow = raster::Rgb(255, 255, 0);
constexpr raster::Color kMagenta = raster::Rgb(255, 0, 255);
constexpr raster::Color kGreen = raster::Rgb(0, 255, 0);
constexpr raster::Color kOrange = raster::Rgb(255, 175, 0);
constexpr raster::Color kRed = raster::Rgb(255, 0, 0);

constexpr int kBottom = 436;
// Texts stand at bottom - 18 and ink only rows 1 to 15 of their cell.
constexpr int kInkTop = kBottom - 17;
constexpr int kInkBottom = kBottom - 2;

// Where a text of the status line may ink: its advance, with a pixel of slack either side.
raster::Rect TextBox(const std::string& text, int x, int top = kInkTop) {
    // Right and bottom edges are exclusive, so 15 rows from 419 end with row 433. The prompt
    // stands higher and passes its own top, 251.
    return {x - 1, top, x + raster::TextWidth(text) + 1, top + 15};
}

class HudTest : public ::testing::Test {
protected:
    void SetUp() override {
        // StartGame comes first because Reset takes the bounds and the bar's rectangle from
        // theCanvas.
        zentrix_test::StartGame();
        ship.Reset(theCanvas, 310, 360);
    }

    const raster::Bitmap& DrawAndPresent() {
        // Blacking out the canvas first keeps ink from an earlier pass of a loop out of the
        // counts.
        player_test::FillCanvas(0);
        ship.DrawHud(theCanvas);
        theCanvas.Present(false);
        return platform::headless::LastFrame();
    }

    Ship ship;
};

TEST_F(HudTest, ShieldsTakeTheirColourFromThresholds) {
    // The cases sit on both sides of each limit: 20 is still green and 19 orange, 10 is still
    // orange and 9 red. Zero and negative shields stay red.
    const struct {
        int shields;
        raster::Color color;
    } cases[] = {{30, kGreen}, {20, kGreen}, {19, kOrange}, {10, kOrange},
                 {9, kRed},    {0, kRed},    {-2, kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shields);
        ship.shields = c.shields;
        const raster::Bitmap& frame = DrawAndPresent();
        const raster::Rect box = TextBox(std::to_string(c.shields), 63);
        EXPECT_GT(CountColor(frame, box, c.color), 0);
        for (raster::Color other : {kGreen, kOrange, kRed}) {
            if (other != c.color) {
                EXPECT_EQ(CountColor(frame, theCanvas.clientRect, other), 0);
            }
        }
    }
}

TEST_F(HudTest, BarShrinksFromTheRightAsTheMeterClimbs) {
    // The 77 columns stand for 18000 steps and a partial column is dropped. At 9000, 38.5 columns
    // remain and 38 are drawn, so xEnd is 182 + 38 = 220; at 17999 nothing is left.
    const struct {
        int meter;
        int xEnd;
    } cases[] = {{0, 259}, {1, 258}, {9000, 220}, {17999, 182}};
    const raster::Rect bar{181, kBottom - 15, 260, kBottom - 4};
    const raster::Rect inside{182, kBottom - 14, 259, kBottom - 5};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.meter);
        ship.limitBreakMeter = c.meter;
        const raster::Bitmap& frame = DrawAndPresent();
        // The yellow frame: two columns of 11 and two rows of 77 between them.
        EXPECT_EQ(CountColor(frame, bar, kYellow), 2 * 11 + 2 * 77);
        EXPECT_EQ(CountColor(frame, {181, bar.top, 182, bar.bottom}, kYellow), 11);
        EXPECT_EQ(CountColor(frame, {259, bar.top, 260, bar.bottom}, kYellow), 11);
        // Nine magenta lines from x = 182 to xEnd - 1; black beyond.
        const int filled = c.xEnd - 182;
        EXPECT_EQ(CountColor(frame, {182, inside.top, c.xEnd, inside.bottom}, kMagenta),
                  9 * filled);
        EXPECT_EQ(CountColor(frame, {c.xEnd, inside.top, 259, inside.bottom}, 0),
                  9 * (259 - c.xEnd));
        EXPECT_EQ(CountColor(frame, theCanvas.clientRect, kMagenta), 9 * filled);
    }
}

TEST_F(HudTest, StatusTextsStandInTheirColumnsInTheirColours) {
    ship.weapon = LaserChained;
    ship.AddScore(1234567);
    ship.shields = 25;
    const raster::Bitmap& frame = DrawAndPresent();

    const struct {
        std::string text;
        int x;
        raster::Color color;
    } texts[] = {
        {"Shields:", 5, kCyan},  {"LimitBreak:", 99, kCyan},
        {"Weapon:", 285, kCyan}, {"Laser Cannons (chained)", 349, kYellow},
        {"Score:", 530, kCyan},  {"1234567", 576, kYellow},
        {"25", 63, kGreen},
    };
    // These sums are compared with the whole client below, so boxes of one colour must not share
    // inked pixels, or those would count twice.
    int cyanInBoxes = 0;
    int yellowInBoxes = 0;
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        const raster::Rect box = TextBox(t.text, t.x);
        const int inked = CountColor(frame, box, t.color);
        EXPECT_GT(inked, 0);
        if (t.color == kCyan) cyanInBoxes += inked;
        if (t.color == kYellow) yellowInBoxes += inked;
    }
    // No label ink anywhere else, and no value ink beyond the bar's frame.
    EXPECT_EQ(CountColor(frame, theCanvas.clientRect, kCyan), cyanInBoxes);
    EXPECT_EQ(CountColor(frame, theCanvas.clientRect, kYellow), yellowInBoxes + 2 * 11 + 2 * 77);
    // Everything stays inside the strip that Ship::Erase blanks.
    const int lit = CountLit(frame, theCanvas.clientRect);
    // A blank frame would pass the next comparison with 0 on both sides.
    EXPECT_GT(lit, 0);
    EXPECT_EQ(CountLit(frame, {0, kInkTop, 634, kInkBottom}), lit);
}

TEST_F(HudTest, PromptShowsOnlyWhileALimitBreakIsReady) {
    const std::string prompt = "LimitBreak! Press J to activate!";
    const raster::Rect box = TextBox(prompt, 213, 251);
    for (bool ready : {false, true}) {
        SCOPED_TRACE(ready);
        ship.limitBreakReady = ready;
        const raster::Bitmap& frame = DrawAndPresent();
        EXPECT_EQ(CountColor(frame, box, kCyan) > 0, ready);
        // Equal counts mean that whatever is lit above the status line lies inside the prompt's
        // box.
        EXPECT_EQ(CountLit(frame, {0, 0, 634, kInkTop}), CountLit(frame, box));
    }
}

TEST_F(HudTest, EraseBlanksAWholeStatusLine) {
    ship.weapon = LaserChained;  // the longest name
    ship.AddScore(-987654321);
    ship.limitBreakMeter = 5000;
    player_test::FillCanvas(0);
    ship.DrawHud(theCanvas);
    // Erase has to run between drawing and presenting, so DrawAndPresent does not fit here.
    ship.Erase(theCanvas);
    theCanvas.Present(false);
    EXPECT_EQ(CountLit(platform::headless::LastFrame(), theCanvas.clientRect), 0);
}

}  // namespace
