#include "soak/frame_checks.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "app/game_flow.h"
#include "app/shell.h"
#include "enemies/alien.h"
#include "enemies/alien_shot.h"
#include "enemies/pickup.h"
#include "gfx/canvas.h"
#include "gfx/sprite_strip.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "player/ship_controls.h"
#include "soak/verdict.h"
#include "support/game_test.h"
#include "weapons/homing_missile.h"
#include "weapons/laser_shot.h"
#include "weapons/repeater_shot.h"

namespace {

namespace hl = platform::headless;

// The rules' numbers, written out here rather than read from the game, so that a check does not
// take the game's word for them.
constexpr int kShipWidth = 25;
constexpr int kShipHeight = 40;  // the player's rectangle runs from row 1 to row 40
constexpr int kStartX = 310;
constexpr int kStartY = 360;
constexpr int kSpeed = 3;
constexpr int kAlienWidth = 41;
constexpr int kAlienHeight = 37;
constexpr int kAlienHealth = 75;
constexpr int kShotSize = 8;
constexpr int kCoverFireY = 1000 - 7;  // where a cover-fire shot appears
constexpr int kCoverFireVolleys = 360;
constexpr int kBarrageVolleys = 35;
constexpr int kBarrageY = 850 - 21;
constexpr int kSquadronSize = 6;
constexpr int kFrontRowY = 1000;
constexpr int kRearRowY = 1090;
constexpr std::uint32_t kMissileLifetimeMs = 17000;
// A missile moves at most 10 pixels a frame, for at most 17 seconds of 15 ms frames.
constexpr float kMissileReach = 10.0f * (17000 / 15 + 1);

bool Within(double v, double low, double high) {
    return std::isfinite(v) && v >= low && v <= high;
}

std::int32_t Since(std::uint32_t now, std::uint32_t then) {
    return static_cast<std::int32_t>(now - then);
}

int Count(const raster::Bitmap& b) {
    return b ? 1 : 0;
}

const char* PhaseName(Phase phase) {
    switch (phase) {
        case Phase::Title:
            return "title screen";
        case Phase::Play:
            return "play";
        default:
            return "game-over screen";
    }
}

void CheckScreen(Verdict& v, const FrameFacts& facts) {
    int w = 0;
    int h = 0;
    platform::GetClientSize(gameWindow, w, h);
    const raster::Rect client{0, 0, w, h};
    v.Expect(theCanvas.IsAttached(), "the canvas is not attached to the window");
    v.Expect(theCanvas.clientRect == client, "the play area ", theCanvas.clientRect,
             " is not the client area ", client);
    const raster::Bitmap& back = theCanvas.BackBuffer();
    v.Expect(back && back.Width() == w && back.Height() == h, "the back buffer is ", back.Width(),
             " by ", back.Height(), ", not the client size ", w, " by ", h);
    if (hl::PresentedFrames() > 0) {
        const raster::Bitmap& shown = hl::LastFrame();
        v.Expect(shown.Width() == w && shown.Height() == h, "the presented frame is ",
                 shown.Width(), " by ", shown.Height(), ", not the client size");
    }
    // Frames take no time on the virtual clock, so each sleeps the whole budget.
    v.Expect(facts.sleepMs == kFrameBudgetMs, "a frame slept ", facts.sleepMs, " ms, not ",
             kFrameBudgetMs);
    v.Expect(hl::WindowExists() == facts.windowExpected,
             facts.windowExpected ? "the window is gone without a close request or Exit"
                                  : "the window outlived a close request or Exit");
    v.Expect(quitFlag == !facts.windowExpected, "the quit flag is ", quitFlag, " with the window ",
             facts.windowExpected ? "open" : "closed");
    if (hl::WindowExists()) {
        v.Expect(hl::WindowTitle() == "Zentrix!", "the window is titled '", hl::WindowTitle(), "'");
    }
    // A game frame consumes the clear request at its end; only the game-over sequence runs
    // inside a frame, before that end.
    v.Expect(facts.inGameOverSequence || !clearRequest,
             "the clear request outlived the frame that raised it");
    if (facts.phase == Phase::GameOver && hl::PresentedFrames() > 0) {
        const int y = h / 2 - 10;
        v.Expect(zentrix_test::CountColor(hl::LastFrame(), {260, y, 410, y + 16}, 0x0A0AFF) > 50,
                 "the game-over screen does not show \"G A M E   O V E R\"");
    }
    if (hl::CursorMoves() > 0) {
        v.Expect(hl::CursorY() == 22, "the pointer was put at row ", hl::CursorY(),
                 ", not up in the bars at row 22");
    }
}

// A key's flags may be set only while the key is down: each is set by its press and cleared by
// its release.
void CheckKeys(Verdict& v) {
    const Ship& s = playerShip;
    struct Flag {
        bool set;
        int key;
        const char* name;
    };
    const Flag flags[] = {
        {s.moveLeft || s.leftSuppressed, platform::kVkA, "left"},
        {s.moveRight || s.rightSuppressed, platform::kVkD, "right"},
        {s.moveUp || s.upSuppressed, platform::kVkW, "up"},
        {s.moveDown || s.downSuppressed, platform::kVkS, "down"},
        {s.firing, platform::kVkG, "firing"},
        {s.limitBreakKey, platform::kVkJ, "the LimitBreak key"},
        {key1Held, platform::kVk1, "key1Held"},
        {key2Held, platform::kVk2, "key2Held"},
        {key3Held, platform::kVk3, "key3Held"},
        {key4Held, platform::kVk4, "key4Held"},
    };
    for (const Flag& f : flags) {
        v.Expect(!f.set || hl::IsKeyDown(f.key), "the ship holds ", f.name, " with key ", f.key,
                 " up");
    }
}

// inPlay: the projectiles moved in this frame; the game-over screen holds them as they were while
// the clock runs on.
void CheckProjectileOfPlayer(Verdict& v, const Projectile& p, std::uint32_t now, bool inPlay, int w,
                             int h, std::size_t i) {
    if (const auto* shot = dynamic_cast<const RepeaterShot*>(&p)) {
        v.Expect(p.damage == 1 && p.frameCount == 1 && p.spriteRect == raster::Rect{0, 0, 7, 7} &&
                     shot->shipSpeed == kSpeed,
                 "repeater shot ", i, " has damage ", p.damage, ", rectangle ", p.spriteRect);
        // Alive after its update (above -7), or fired this frame from a ship at most 2 pixels
        // above the top; cover fire starts far below.
        v.Expect(Within(p.y, -9, kCoverFireY), "repeater shot ", i, " at y ", p.y);
        if (shot->inheritMotion) {
            // A shot drifts a pixel a frame sideways for at most the 70 frames of its climb.
            v.Expect(Within(p.x, -75, w + 75), "repeater shot ", i, " drifted to x ", p.x);
        } else {
            // Cover fire: a random column, straight up 7 pixels a frame from its start.
            v.Expect(Within(p.x, 8, w + 1), "cover-fire shot ", i, " at x ", p.x);
            const float climbed = static_cast<float>(kCoverFireY) - p.y;
            v.Expect(std::fmod(climbed, 7.0f) == 0.0f, "cover-fire shot ", i, " at y ", p.y,
                     " is off its 7-pixel steps");
        }
        return;
    }
    if (dynamic_cast<const LaserShot*>(&p) != nullptr) {
        v.Expect(p.damage == 2 && p.frameCount == 1 && p.spriteRect == raster::Rect{0, 0, 5, 20},
                 "laser ", i, " has damage ", p.damage, ", rectangle ", p.spriteRect);
        // From the cannons at 2, 18 and 21 pixels right of a ship inside its bounds.
        v.Expect(Within(p.x, 0, w), "laser ", i, " at x ", p.x);
        v.Expect(Within(p.y, -20, h - kShipHeight - 10 + kSpeed - 1) && p.y > -20, "laser ", i,
                 " at y ", p.y);
        return;
    }
    if (const auto* m = dynamic_cast<const HomingMissile*>(&p)) {
        v.Expect(p.damage == 4 && p.frameCount == 36 && p.spriteRect == raster::Rect{0, 0, 21, 792},
                 "missile ", i, " has damage ", p.damage, ", rectangle ", p.spriteRect);
        v.Expect(m->headingFrame >= 0 && m->headingFrame <= 35, "missile ", i, " heading frame ",
                 m->headingFrame);
        v.Expect(m->targetIndex == -1 || (m->targetIndex >= 0 && m->targetCountSeen >= 1 &&
                                          m->targetIndex < m->targetCountSeen),
                 "missile ", i, " targets alien ", m->targetIndex, " of ", m->targetCountSeen);
        v.Expect(Within(m->markerFrame, 0, 9), "missile ", i, " marker frame ", m->markerFrame);
        const double speed2 =
            static_cast<double>(m->vx) * m->vx + static_cast<double>(m->vy) * m->vy;
        v.Expect(Within(speed2, 0, 100.01), "missile ", i, " flies at ", std::sqrt(speed2),
                 " pixels a frame, over its limit of 10");
        v.Expect(!inPlay || now - m->launchTick < kMissileLifetimeMs, "missile ", i, " is ",
                 now - m->launchTick, " ms old, past its 17 seconds");
        v.Expect(Within(p.x, -kMissileReach, w + kMissileReach) &&
                     Within(p.y, -kMissileReach, kBarrageY + kMissileReach),
                 "missile ", i, " at (", p.x, ", ", p.y, ")");
        return;
    }
    v.Fail("projectile " + std::to_string(i) + " is of no known kind");
}

void CheckWingman(Verdict& v, const Ship& s, const char* row, std::size_t k, std::int32_t kind,
                  int w) {
    v.Expect(!s.bounded && s.speed == kSpeed && s.spriteRect == raster::Rect{0, 0, 25, 39}, row,
             " wingman ", k, " is bounded ", s.bounded, ", rectangle ", s.spriteRect);
    // Squadron S-14 flies the chained lasers (one cycle from the Power Repeater), S-42 the linked.
    v.Expect(s.weapon == kind, row, " wingman ", k, " has weapon ", s.weapon, " in squadron kind ",
             kind);
    v.Expect(s.firing && s.moveUp && !s.moveDown, row, " wingman ", k,
             " stopped climbing or firing");
    v.Expect(s.frontRow.empty() && s.rearRow.empty(), row, " wingman ", k, " has wingmen");
    v.Expect(s.shields == 30, row, " wingman ", k, " has ", s.shields, " shields");
    // Each keeps a picture of its own while the player's loaded.
    v.Expect(!playerShip.bitmap || (s.bitmap && s.mask), row, " wingman ", k, " has no picture");
    // Sweeps turn at x <= 0 and at x >= W - 25, after a step of 3.
    v.Expect(s.x >= -kSpeed && s.x <= w - kShipWidth + kSpeed, row, " wingman ", k, " at x ", s.x);
    for (std::size_t i = 0; i < s.projectiles.size(); ++i) {
        const Projectile& p = *s.projectiles[i];
        v.Expect(dynamic_cast<const LaserShot*>(&p) != nullptr, row, " wingman ", k,
                 " fired something that is not a laser");
        // Cannons at 2 and 18 pixels right of the wingman. A laser climbs faster than its ship,
        // so it is never below where the ship fires now; only one just fired is past the top.
        v.Expect(Within(p.x, -kSpeed + 2, w - kShipWidth + kSpeed + 18), row, " wingman ", k,
                 " laser at x ", p.x);
        v.Expect(Within(p.y, -1e9, s.y - 10) && (p.y > -20 || p.y == s.y - 10), row, " wingman ", k,
                 " laser at y ", p.y, " with the wingman at y ", s.y);
    }
}

void CheckSquadron(Verdict& v, const Ship& s, int w) {
    v.Expect(s.frontRow.size() == s.rearRow.size(), "the wingman rows hold ", s.frontRow.size(),
             " and ", s.rearRow.size(), " ships");
    if (s.frontRow.empty() && s.rearRow.empty()) return;
    v.Expect(s.frontRow.size() == kSquadronSize, "a squadron row holds ", s.frontRow.size(),
             " ships");
    const bool squadronKind = s.limitBreakKind == 1 || s.limitBreakKind == 2;
    v.Expect(s.limitBreakActive && squadronKind && s.limitBreakStep == 1,
             "wingmen fly without a squadron attack: active ", s.limitBreakActive, ", kind ",
             s.limitBreakKind, ", step ", s.limitBreakStep);
    if (v.Failed() || s.rearRow.size() != s.frontRow.size()) return;
    // Both rows climb 3 pixels a frame from their starts, the rear row 90 pixels below the front,
    // and leave once the rear row's first ship is at -40 or above.
    const int frontY = s.frontRow[0].y;
    const int rearY = s.rearRow[0].y;
    v.Expect(rearY - frontY == kRearRowY - kFrontRowY && (kRearRowY - rearY) % kSpeed == 0 &&
                 rearY <= kRearRowY && rearY > -kShipHeight,
             "the squadron rows stand at y ", frontY, " and ", rearY);
    for (std::size_t k = 0; k < s.frontRow.size(); ++k) {
        v.Expect(s.frontRow[k].y == frontY && s.rearRow[k].y == rearY, "wingman ", k,
                 " left its row's line: y ", s.frontRow[k].y, " and ", s.rearRow[k].y);
        CheckWingman(v, s.frontRow[k], "front-row", k, s.limitBreakKind, w);
        CheckWingman(v, s.rearRow[k], "rear-row", k, s.limitBreakKind, w);
    }
}

void CheckShip(Verdict& v, const FrameFacts& facts) {
    const Ship& s = playerShip;
    const raster::Rect& area = theCanvas.clientRect;
    const int w = area.right;
    const int h = area.bottom;
    v.Expect(s.bounded && s.speed == kSpeed && s.spriteRect == raster::Rect{0, 1, 25, 40},
             "the player ship is bounded ", s.bounded, ", speed ", s.speed, ", rectangle ",
             s.spriteRect);
    v.Expect(s.bounds == area, "the ship's bounds ", s.bounds, " are not the play area ", area);
    // The edge is tested before the 3-pixel step, so the ship may end up 2 pixels past it.
    v.Expect(s.x >= -(kSpeed - 1) && s.x <= w - kShipWidth + kSpeed - 1 && s.y >= -(kSpeed - 1) &&
                 s.y <= h - kShipHeight + kSpeed - 1,
             "the ship is at (", s.x, ", ", s.y, "), outside its bounds");
    v.Expect(!(s.moveLeft && s.moveRight) && !(s.moveUp && s.moveDown),
             "the ship moves both ways at once");
    v.Expect(s.weapon >= PowerRepeater && s.weapon <= LaserLinkedMissiles, "weapon ", s.weapon);
    v.Expect(s.previousWeapon >= PowerRepeater && s.previousWeapon <= LaserLinkedMissiles,
             "previous weapon ", s.previousWeapon);
    for (const std::int32_t mode : {s.weapon, s.previousWeapon}) {
        v.Expect(mode < RepeaterLaserChained || mode > LaserLinkedMissiles || s.combos[mode - 4],
                 "combination ", mode, " is chosen (weapon ", s.weapon, ", previous ",
                 s.previousWeapon, ") but was never unlocked");
    }
    v.Expect(s.shields >= 0 && s.shields <= kMaxShields, "shields ", s.shields);
    v.Expect(s.limitBreakMeter >= 0 && s.limitBreakMeter < kLimitBreakMeterFull, "meter ",
             s.limitBreakMeter);
    v.Expect(s.score >= 0, "score ", s.score);
    v.Expect(s.cannonSide == -1 || s.cannonSide == 1, "cannon side ", s.cannonSide);
    v.Expect(s.meterBar == raster::Rect{181, h - 15, 260, h - 4}, "the meter bar is at ",
             s.meterBar);

    // The LimitBreak: ready and active exclude each other at a frame's end (the attack's step
    // clears ready), and a running attack counts its volleys below their number.
    v.Expect(s.limitBreakKind >= 0 && s.limitBreakKind <= 3, "LimitBreak kind ", s.limitBreakKind);
    v.Expect(!(s.limitBreakReady && s.limitBreakActive), "the LimitBreak is ready and running");
    v.Expect(s.limitBreakActive || s.limitBreakStep == 0, "LimitBreak step ", s.limitBreakStep,
             " with no attack running");
    if (s.limitBreakActive) {
        const int limit = s.limitBreakKind == 0   ? kCoverFireVolleys
                          : s.limitBreakKind == 3 ? kBarrageVolleys
                                                  : 2;
        v.Expect(s.limitBreakStep >= 0 && s.limitBreakStep < limit, "LimitBreak kind ",
                 s.limitBreakKind, " at step ", s.limitBreakStep);
    }
    CheckSquadron(v, s, w);

    for (std::size_t i = 0; i < s.projectiles.size(); ++i) {
        CheckProjectileOfPlayer(v, *s.projectiles[i], facts.now, facts.phase == Phase::Play, w, h,
                                i);
    }

    switch (facts.phase) {
        case Phase::Title: {
            // The title screen reset everything for a new game, and the ship stands still.
            v.Expect(s.x == kStartX && s.y == kStartY, "the ship is at (", s.x, ", ", s.y,
                     ") on the title screen");
            const bool anyCombo =
                s.combos[0] || s.combos[1] || s.combos[2] || s.combos[3] || s.combos[4];
            v.Expect(s.shields == kMaxShields && s.score == 0 && s.weapon == PowerRepeater &&
                         !anyCombo && s.limitBreakMeter == 0,
                     "a new game starts with shields ", s.shields, ", score ", s.score, ", weapon ",
                     s.weapon, ", meter ", s.limitBreakMeter);
            v.Expect(!s.firing && !s.limitBreakKey && !s.limitBreakReady && !s.limitBreakActive &&
                         s.limitBreakStep == 0 && s.limitBreakKind == 0,
                     "a new game starts with the LimitBreak or fire still on");
            v.Expect(!s.moveLeft && !s.moveRight && !s.moveUp && !s.moveDown,
                     "the ship has a direction on the title screen");
            v.Expect(s.projectiles.empty() && s.frontRow.empty(),
                     "projectiles or wingmen outlive the game: ", s.projectiles.size(), " and ",
                     s.frontRow.size());
            break;
        }
        case Phase::Play:
            v.Expect(s.shields >= 1, "shields ", s.shields, " in play");
            break;
        case Phase::GameOver:
            v.Expect(s.shields == 0, "shields ", s.shields, " on the game-over screen");
            v.Expect(s.x == facts.gameOverPosition.x && s.y == facts.gameOverPosition.y,
                     "the ship moved on the game-over screen to (", s.x, ", ", s.y, ")");
            break;
    }
}

void CheckAliens(Verdict& v, const FrameFacts& facts) {
    const raster::Rect& area = theCanvas.clientRect;
    if (facts.phase == Phase::Title) {
        v.Expect(alienList.empty(), alienList.size(), " aliens on the title screen");
        return;
    }
    v.Expect(waveCounter >= 1 && alienList.size() <= static_cast<std::size_t>(waveCounter),
             alienList.size(), " aliens in wave ", waveCounter);
    if (alienList.empty()) return;
    v.Expect(Alien::PlayArea() == area, "the aliens' play area ", Alien::PlayArea());
    v.Expect(static_cast<bool>(Alien::Picture()), "the alien picture is not loaded");
    // A target is a top-left corner with the whole picture inside the play area.
    const int targetsX = std::max(1, area.right - kAlienWidth);
    const int targetsY = std::max(1, area.bottom - kAlienHeight);
    for (std::size_t i = 0; i < alienList.size(); ++i) {
        const Alien& a = alienList[i];
        v.Expect(a.health >= 1 && a.health <= kAlienHealth, "alien ", i, " has health ", a.health);
        v.Expect(
            a.targetX == -1 ||
                (a.targetX >= 0 && a.targetX < targetsX && a.targetY >= 0 && a.targetY < targetsY),
            "alien ", i, " flies to (", a.targetX, ", ", a.targetY, "), outside the play area");
        // They start above the top and then fly 1.5 pixels a frame between targets, so they stay
        // inside the targets' box but for the last step's overshoot.
        v.Expect(Within(a.x, -2, area.right - kAlienWidth + 2) &&
                     Within(a.y, -251, area.bottom - kAlienHeight + 2),
                 "alien ", i, " at (", a.x, ", ", a.y, ")");
        v.Expect(Since(facts.now, a.lastShotTick) >= 0, "alien ", i, " last fired in the future");
    }
}

void CheckAlienShots(Verdict& v, const FrameFacts& facts) {
    const raster::Rect& area = theCanvas.clientRect;
    v.Expect(AlienShot::LiveShots() == static_cast<int>(alienShotList.size()), "there are ",
             AlienShot::LiveShots(), " alien shots alive and ", alienShotList.size(),
             " in the list");
    // The picture lives exactly as long as some shot does.
    v.Expect(static_cast<bool>(AlienShot::Picture()) == !alienShotList.empty(),
             "the alien-shot picture is ", AlienShot::Picture() ? "loaded" : "gone", " with ",
             alienShotList.size(), " shots");
    if (facts.phase == Phase::Title) {
        v.Expect(alienShotList.empty(), alienShotList.size(), " alien shots on the title screen");
    }
    for (std::size_t i = 0; i < alienShotList.size(); ++i) {
        const AlienShot& shot = *alienShotList[i];
        const double step = std::hypot(shot.stepX, shot.stepY);
        v.Expect(Within(step, 0.999, 1.001), "alien shot ", i, " steps ", step, " a frame");
        // The game-over screen holds the last frame's shots as they were, some not yet moved.
        if (facts.phase != Phase::Play) continue;
        v.Expect(Within(shot.x, area.left - kShotSize, area.right) &&
                     Within(shot.y, area.top - kShotSize, area.bottom),
                 "alien shot ", i, " at (", shot.x, ", ", shot.y, "), outside the play area");
    }
}

void CheckPickups(Verdict& v, const FrameFacts& facts) {
    const raster::Rect& area = theCanvas.clientRect;
    if (facts.phase != Phase::Play) {
        v.Expect(pickupList.empty(), pickupList.size(), " pickups on the ", PhaseName(facts.phase));
        return;
    }
    std::set<const raster::Pixel*> pictures;
    auto owns = [&](const PickupPicture& picture, std::size_t i) {
        v.Expect(picture.bitmap && picture.mask, "pickup ", i, " has no picture");
        v.Expect(pictures.insert(picture.bitmap.Data()).second, "pickup ", i, " shares a picture");
    };
    for (std::size_t i = 0; i < pickupList.size(); ++i) {
        const Pickup& p = *pickupList[i];
        int lifetime = 0;
        raster::Rect rect;
        if (const auto* combo = dynamic_cast<const ComboUpgrade*>(&p)) {
            lifetime = 13000;
            rect = {0, 0, 10, 16};
            v.Expect(combo->combo >= RepeaterLaserChained && combo->combo <= LaserLinkedMissiles,
                     "combination pickup ", i, " carries mode ", combo->combo);
            owns(combo->firstIcon, i);
            owns(combo->secondIcon, i);
        } else if (const auto* free = dynamic_cast<const FreeLimitBreak*>(&p)) {
            lifetime = 12500;
            rect = {0, 0, 21, 23};
            owns(free->picture, i);
        } else if (const auto* shields = dynamic_cast<const ShieldsUpgrade*>(&p)) {
            lifetime = 15000;
            rect = {0, 0, 23, 28};
            owns(shields->picture, i);
        } else {
            v.Fail("pickup " + std::to_string(i) + " is of no known kind");
            continue;
        }
        v.Expect(p.lifetime == lifetime && p.spriteRect == rect, "pickup ", i, " has lifetime ",
                 p.lifetime, " and rectangle ", p.spriteRect);
        // Expired ones went in this frame's pass; new ones are this frame's.
        v.Expect(Since(facts.now, p.spawnTick) >= 0 &&
                     facts.now - p.spawnTick < static_cast<std::uint32_t>(lifetime),
                 "pickup ", i, " is ", facts.now - p.spawnTick, " ms old, past its lifetime ",
                 lifetime);
        // Dropped at a dead alien's truncated corner.
        v.Expect(p.x >= -2 && p.x <= area.right - kAlienWidth + 2 && p.y >= -251 &&
                     p.y <= area.bottom - kAlienHeight + 2,
                 "pickup ", i, " at (", p.x, ", ", p.y, ")");
    }
}

void CheckBitmaps(Verdict& v, const FrameFacts& facts) {
    const long live = raster::Bitmap::LiveCount();
    const long owned = ExpectedLiveBitmaps();
    const long extra = live - owned;
    if (facts.phase == Phase::Title) {
        // Each title screen running holds its picture and mask.
        v.Expect(extra >= 0 && extra % 2 == 0 && extra <= 2L * facts.titleScreens, live,
                 " bitmaps alive on the title screen where the objects own ", owned, " and ",
                 facts.titleScreens, " title screens may hold 2 each");
    } else {
        v.Expect(extra == 0, live, " bitmaps alive where the objects own ", owned);
    }
}

}  // namespace

long ExpectedLiveBitmaps() {
    long n = Count(theCanvas.BackBuffer()) + Count(hl::LastFrame());
    auto ship = [&n](const Ship& s) { n += Count(s.bitmap) + Count(s.mask); };
    ship(playerShip);
    for (const Ship& s : playerShip.frontRow) ship(s);
    for (const Ship& s : playerShip.rearRow) ship(s);
    // Each class-wide picture comes with its mask; the missile's two strips with one a frame.
    n += 2L * (Count(Alien::Picture()) + Count(AlienShot::Picture()) +
               Count(RepeaterShot::Picture()) + Count(LaserShot::Picture()));
    for (const SpriteStrip* strip : {&HomingMissile::Strip(), &HomingMissile::MarkerStrip()}) {
        n += Count(strip->Picture());
        for (int i = 0; i < strip->FrameCount(); ++i) n += Count(strip->FrameMask(i));
    }
    auto picture = [&n](const PickupPicture& p) { n += Count(p.bitmap) + Count(p.mask); };
    for (const auto& p : pickupList) {
        if (const auto* combo = dynamic_cast<const ComboUpgrade*>(p.get())) {
            picture(combo->firstIcon);
            picture(combo->secondIcon);
        } else if (const auto* free = dynamic_cast<const FreeLimitBreak*>(p.get())) {
            picture(free->picture);
        } else if (const auto* shields = dynamic_cast<const ShieldsUpgrade*>(p.get())) {
            picture(shields->picture);
        }
    }
    return n;
}

Phase CurrentPhase(bool inGameOverSequence) {
    // A title screen resets the wave counter, and the first game frame starts wave 1.
    if (waveCounter == 0) return Phase::Title;
    return inGameOverSequence ? Phase::GameOver : Phase::Play;
}

std::string FrameChecks::Check(const FrameFacts& facts) {
    Verdict v;
    CheckScreen(v, facts);
    CheckShip(v, facts);
    if (facts.windowExpected) CheckKeys(v);  // a closed window takes no more key releases
    CheckAliens(v, facts);
    CheckAlienShots(v, facts);
    CheckPickups(v, facts);
    CheckBitmaps(v, facts);

    // From one frame of play to the next in the same game: the ship steps at most 3 pixels a
    // way, the score only grows, waves come one at a time and combinations stay unlocked.
    const Ship& s = playerShip;
    if (havePrevious_ && previous_.phase == Phase::Play && facts.phase == Phase::Play) {
        v.Expect(std::abs(s.x - previous_.position.x) <= kSpeed &&
                     std::abs(s.y - previous_.position.y) <= kSpeed,
                 "the ship jumped from (", previous_.position.x, ", ", previous_.position.y,
                 ") to (", s.x, ", ", s.y, ")");
        v.Expect(s.score >= previous_.score, "the score fell from ", previous_.score, " to ",
                 s.score);
        v.Expect(waveCounter == previous_.waveCounter || waveCounter == previous_.waveCounter + 1,
                 "the wave went from ", previous_.waveCounter, " to ", waveCounter);
        for (std::size_t i = 0; i < s.combos.size(); ++i) {
            v.Expect(s.combos[i] || !previous_.combos[i], "combination ", i + 4,
                     " was locked again in the middle of a game");
        }
    }
    previous_ = {facts.phase, s.GetPosition(), s.score, waveCounter, s.combos};
    havePrevious_ = true;
    return v.Failure();
}
