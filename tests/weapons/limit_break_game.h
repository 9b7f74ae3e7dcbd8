#pragma once
// A game in play on the headless host for the LimitBreak tests: the real pictures, with the test
// ship picture in place of the ship's (its row 0, which only wingmen draw, has a colour of its
// own), and ways to start an attack and look for its message.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "player/ship.h"
#include "raster/bitmap.h"
#include "support/game_test.h"
#include "weapons/limit_break.h"

namespace limit_break_test {

constexpr raster::Color kCyan = raster::Rgb(0, 255, 255);
constexpr int kScreenRight = 634;  // the headless client area is 634 by 436

class LimitBreakGame : public ::testing::Test {
protected:
    // primeVolleyClock: let an attack run one frame before the game, as any attack earlier in the
    // program would, so that the volley clock has started.
    explicit LimitBreakGame(bool primeVolleyClock = true) : prime_(primeVolleyClock) {}
    void SetUp() override;

    // One pass of the frame loop: messages, the game frame, the pacing sleep (15 ms of the
    // virtual clock). The shields are then set to holdShields, so that the aliens cannot end a
    // long attack half-way.
    void Frame(std::int32_t holdShields = kMaxShields);
    // Chooses the weapon, makes the LimitBreak ready and presses J through the window; the next
    // frame starts the attack. J is let go after that frame unless holdKey is set.
    void PressLimitBreak(std::int32_t weapon, bool holdKey = false);

private:
    bool prime_;
    zentrix_test::RunFolder folder_{true};
};

// What the ship's update draws after the attack's message: every projectile of the player ship
// and of its wingmen, the wingmen, the player ship, and the alien shots.
std::vector<raster::Rect> BoxesDrawnOverTheMessage();

// How many full-ink pixels of the message lie outside the covering boxes, and how many of those
// the frame shows in cyan.
struct MessageInk {
    int expected = 0;
    int shown = 0;
};
MessageInk MessageInFrame(const raster::Bitmap& frame, const char* text, int x, int y,
                          const std::vector<raster::Rect>& covers = {});
// Cyan pixels in the band of the messages (rows 250 to 265) that belong to no full-ink pixel of
// the given text; a null text counts every cyan pixel of the band.
int StrayCyanInBand(const raster::Bitmap& frame, const char* text, int x, int y);

}  // namespace limit_break_test
