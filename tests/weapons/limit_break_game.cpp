/*
 * Drives the real game through its title screen, key messages and frame loop, and checks attack
 * messages by their pixels. SetUp starts a game, PressLimitBreak queues the key, and the next
 * Frame delivers it and runs the attack. The message checks draw the same text on a blank bitmap
 * and compare it with the presented frame inside a fixed band of rows. Things drawn over the text
 * are left out by boxes worked out from the global ships and lists, so these must be read before
 * another frame changes them.
 */
#include "limit_break_game.h"

#include "app/game_flow.h"
#include "app/shell.h"
#include "enemies/alien.h"
#include "enemies/alien_shot.h"
#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "player/ship.h"
#include "player/ship_picture.h"
#include "raster/text.h"
#include "weapons/homing_missile.h"
#include "weapons/projectile.h"

namespace limit_break_test {

namespace hl = platform::headless;

namespace {

constexpr int kBandTop = 250;
constexpr int kBandBottom = 250 + raster::kFontCellHeight;

// The text as the font draws it on black: its full-ink pixels are exactly cyan.
raster::Bitmap Reference(const char* text, int x, int y) {
    raster::Bitmap reference(kScreenRight, 436);
    // A null text leaves the bitmap blank, so no pixel of it counts as message ink.
    if (text != nullptr) raster::DrawText(reference, text, x, y, kCyan, false, 0);
    return reference;
}

// Right and bottom are exclusive: a box from 0 to 21 holds column 20 but not 21.
bool Inside(const raster::Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void AddShipBoxes(const Ship& ship, std::vector<raster::Rect>& boxes) {
    const Ship::Position p = ship.GetPosition();
    boxes.push_back(
        {p.x, p.y, p.x + ship.GetSpriteRect().right, p.y + ship.GetSpriteRect().bottom});
    for (const auto& projectile : ship.projectiles) {
        const int left = static_cast<int>(projectile->x);
        const int top = static_cast<int>(projectile->y);
        // The height is divided by the frame count because only one frame of the picture is drawn
        // at a time.
        boxes.push_back({left, top, left + projectile->spriteRect.right,
                         top + projectile->spriteRect.bottom / projectile->frameCount});
        // A missile's lock-on marker is drawn over its target alien.
        const auto* missile = dynamic_cast<const HomingMissile*>(projectile.get());
        // The index can be -1, or lie past the end once aliens have died since the missile chose.
        if (missile == nullptr || missile->targetIndex < 0 ||
            static_cast<std::size_t>(missile->targetIndex) >= alienList.size()) {
            continue;
        }
        const Alien& target = alienList[static_cast<std::size_t>(missile->targetIndex)];
        // The offset is taken before the cut to int, which matters near the edge: 2.5 - 3 gives 0,
        // while cutting first would give -1.
        const int mx = static_cast<int>(target.x - 3);
        const int my = static_cast<int>(target.y - 5);
        boxes.push_back({mx, my, mx + 47, my + 47});
    }
}

}  // namespace

std::vector<raster::Rect> BoxesDrawnOverTheMessage() {
    std::vector<raster::Rect> boxes;
    AddShipBoxes(playerShip, boxes);
    for (const Ship& wingman : playerShip.frontRow) AddShipBoxes(wingman, boxes);
    for (const Ship& wingman : playerShip.rearRow) AddShipBoxes(wingman, boxes);
    for (const auto& shot : alienShotList) {
        const int left = static_cast<int>(shot->x);
        const int top = static_cast<int>(shot->y);
        boxes.push_back(
            {left, top, left + AlienShot::kSpriteRect.right, top + AlienShot::kSpriteRect.bottom});
    }
    return boxes;
}

void LimitBreakGame::SetUp() {
    // The test picture replaces the real ship.bmp copied into the folder.
    player_test::WriteShipPicture();
    zentrix_test::StartGame();
    // One step of an attack, run by hand, starts the volley clock. The 250 ms that follow exceed
    // the volley gaps of both attacks, so a test's first volley need not wait.
    if (prime_) {
        playerShip.Reset(theCanvas, 310, 360);
        playerShip.limitBreakActive = true;
        playerShip.RunLimitBreak(theCanvas);
        clearRequest = false;
        hl::AdvanceClock(250);
    }
    // The press has to be queued beforehand, since the test gets control back only when
    // TitleScreen returns.
    hl::PostKeyDown(platform::kVkG, hl::Now() + 600);
    TitleScreen();
    hl::PostKeyUp(platform::kVkG);
}

void LimitBreakGame::Frame(std::int32_t holdShields) {
    const std::uint32_t t0 = platform::GetTickCount();
    DrainMessages(false);
    GameFrame();
    PaceFrame(t0);
    // Set after the frame, so a new value first takes effect in the next one.
    playerShip.shields = holdShields;
}

void LimitBreakGame::PressLimitBreak(std::int32_t weapon, bool holdKey) {
    // The combined weapons start at RepeaterLaserChained and have to be unlocked before they can
    // be selected.
    if (weapon >= RepeaterLaserChained) playerShip.UnlockCombo(weapon);
    playerShip.SelectWeapon(weapon);
    // A failure here leaves only this helper: the caller runs on, with no key posted.
    ASSERT_EQ(playerShip.weapon, weapon);
    playerShip.GrantLimitBreak();
    hl::PostKeyDown(platform::kVkJ);
    // Dated one millisecond ahead, the release is not yet due when the next frame drains its
    // messages, so that frame sees J held.
    if (!holdKey) hl::PostKeyUp(platform::kVkJ, hl::Now() + 1);
}

MessageInk MessageInFrame(const raster::Bitmap& frame, const char* text, int x, int y,
                          const std::vector<raster::Rect>& covers) {
    const raster::Bitmap reference = Reference(text, x, y);
    MessageInk ink;
    for (int py = kBandTop; py < kBandBottom; ++py) {
        for (int px = 0; px < kScreenRight; ++px) {
            if (reference.GetColor(px, py) != kCyan) continue;
            bool covered = false;
            for (const raster::Rect& r : covers) covered = covered || Inside(r, px, py);
            if (covered) continue;
            // Covered pixels enter neither count, so if the boxes hide the whole text both counts
            // are 0 and still match; callers can check expected as well.
            ++ink.expected;
            if (frame.GetColor(px, py) == kCyan) ++ink.shown;
        }
    }
    return ink;
}

// The counterpart of MessageInFrame: that one finds missing ink, this one finds cyan where the
// text has none, such as the remains of an earlier message.
int StrayCyanInBand(const raster::Bitmap& frame, const char* text, int x, int y) {
    const raster::Bitmap reference = Reference(text, x, y);
    int stray = 0;
    for (int py = kBandTop; py < kBandBottom; ++py) {
        for (int px = 0; px < kScreenRight; ++px) {
            if (frame.GetColor(px, py) == kCyan && reference.GetColor(px, py) != kCyan) ++stray;
        }
    }
    return stray;
}

}  // namespace limit_break_test
