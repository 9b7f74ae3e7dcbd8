// The status line: shields, the LimitBreak bar, the weapon and the score along the bottom.

#include <iterator>
#include <string>

#include "gfx/canvas.h"
#include "gfx/kept_text.h"
#include "player/ship.h"

namespace {

constexpr raster::Color kLabelCyan = raster::Rgb(0, 255, 255);
constexpr raster::Color kValueYellow = raster::Rgb(255, 255, 0);
constexpr raster::Color kShieldsGreen = raster::Rgb(0, 255, 0);
constexpr raster::Color kShieldsOrange = raster::Rgb(255, 175, 0);
constexpr raster::Color kShieldsRed = raster::Rgb(255, 0, 0);

// The nearest float to 1/18000: the bar's length steps exactly as the game always drew it.
constexpr float kMeterScale = 1.0f / 18000.0f;

// Each limit belongs to the better colour: 20 is green, 19 and 10 are orange, 9 is red. Below 20
// is also where StepLimitBreakMeter starts to charge.
raster::Color ShieldsColor(std::int32_t shields) {
    if (shields >= 20) return kShieldsGreen;
    if (shields >= 10) return kShieldsOrange;
    return kShieldsRed;
}

}  // namespace

const char* WeaponName(std::int32_t mode) {
    static constexpr const char* kNames[] = {
        "Power Repeater",
        "Laser Cannons (chained)",
        "Laser Cannons (linked)",
        "Homing Missiles",
        "R / LC(C)",
        "R / LC(L)",
        "R / M",
        "LC(C) / M",
        "LC(L) / M",
    };
    // The names stand in the order of WeaponMode. DrawHud passes the result on as text, so a mode
    // out of range gives an empty string and not a null pointer.
    if (mode < 0 || mode >= static_cast<std::int32_t>(std::size(kNames))) return "";
    return kNames[mode];
}

void Ship::DrawHud(Canvas& canvas) {
    const std::int32_t bottom = canvas.clientRect.bottom;
    const int textY = bottom - 18;
    const std::string shieldsText = std::to_string(shields);
    const std::string scoreText = std::to_string(score);

    // Each text is laid out once and again only when it changes (the score, the shields, the
    // weapon): the same pixels as drawing it anew.
    static KeptText kept[8];
    kept[0].Draw(canvas, "Score:", 530, textY, kLabelCyan);
    kept[1].Draw(canvas, scoreText, 576, textY, kValueYellow);
    kept[2].Draw(canvas, "Weapon:", 285, textY, kLabelCyan);
    kept[3].Draw(canvas, WeaponName(weapon), 349, textY, kValueYellow);
    kept[4].Draw(canvas, "Shields:", 5, textY, kLabelCyan);
    kept[5].Draw(canvas, shieldsText, 63, textY, ShieldsColor(shields));

    if (limitBreakReady) {
        kept[6].Draw(canvas, "LimitBreak! Press J to activate!", 213, 250, kLabelCyan);
    }
    kept[7].Draw(canvas, "LimitBreak:", meterBar.left - 82, textY, kLabelCyan);

    canvas.DrawRect(barPen, hudBrush != nullptr ? *hudBrush : raster::StockHollowBrush(), meterBar);
    // The fill shrinks from the right as the meter climbs; a line leaves out its end point.
    const double fillWidth = meterBar.right - meterBar.left - 2;
    const int xEnd = static_cast<int>((meterBar.right - 1) - fillWidth * limitBreakMeter *
                                                                 static_cast<double>(kMeterScale));
    for (int i = 0; i < 9; ++i) {
        const int row = meterBar.top + 1 + i;
        canvas.DrawLine(meterBar.left + 1, row, xEnd, row, meterPen, 0);
    }
}
