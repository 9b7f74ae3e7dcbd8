#include "soak/soak_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "enemies/alien.h"
#include "enemies/alien_shot.h"
#include "enemies/pickup.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "player/ship.h"
#include "res/resource.h"

namespace {

namespace hl = platform::headless;

// The keys the game knows, in the order the bot keeps them: the four directions first.
constexpr int kKeyCodes[12] = {platform::kVkW, platform::kVkA, platform::kVkS, platform::kVkD,
                               platform::kVkG, platform::kVkH, platform::kVkJ, platform::kVkControl,
                               platform::kVk1, platform::kVk2, platform::kVk3, platform::kVk4};
constexpr int kDirectionKeys = 4;

// The keyboard's own repeat: the first repeat after half a second, then about 30 a second.
constexpr std::uint32_t kRepeatDelayMs = 500;
constexpr std::uint32_t kRepeatPeriodMs = 33;
// A key the pilot holds stays down until the pilot lets it go.
constexpr std::uint32_t kHeldByPilotMs = 60000;

// t has come by the end of the window that ends at limit (ticks wrap, so by signed difference).
bool DueBy(std::uint32_t t, std::uint32_t limit) {
    return static_cast<std::int32_t>(limit - t) >= 0;
}

bool IsDirection(int code) {
    return code == platform::kVkW || code == platform::kVkA || code == platform::kVkS ||
           code == platform::kVkD;
}

bool IsNumber(int code) {
    return code >= platform::kVk1 && code <= platform::kVk4;
}

}  // namespace

SoakBot::SoakBot(std::uint64_t seed, long meanRunFrames)
    : rng_(seed), closeRate_(1.0 / static_cast<double>(std::max(1L, meanRunFrames))) {
    for (std::size_t i = 0; i < keys_.size(); ++i) keys_[i].code = kKeyCodes[i];
}

bool SoakBot::Chance(double p) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p;
}

std::uint32_t SoakBot::Between(std::uint32_t low, std::uint32_t high) {
    return std::uniform_int_distribution<std::uint32_t>(low, high)(rng_);
}

void SoakBot::StartRun() {
    for (Key& key : keys_) key.down = false;
    pilot_ = Pilot::Wander;
    pilotUntil_ = 0;
    chordKey_ = -1;
    closing_ = false;
    commands_.clear();
}

std::uint32_t SoakBot::HoldTime(int code) {
    // Spread evenly over the logarithm: many short taps, some long holds.
    auto spread = [this](double low, double high) {
        const double t =
            std::uniform_real_distribution<double>(std::log(low), std::log(high))(rng_);
        return static_cast<std::uint32_t>(std::exp(t));
    };
    if (IsDirection(code)) return spread(40, 2500);
    if (code == platform::kVkG) return spread(60, 5000);
    if (code == platform::kVkH || code == platform::kVkControl) {
        return Chance(0.85) ? spread(30, 200) : spread(200, 1500);
    }
    return spread(40, 1500);  // J and the number keys, long enough for chords
}

double SoakBot::PressRate(int code, Phase phase) const {
    // Chances per 15 ms frame that a key which is up goes down.
    if (phase != Phase::Play) return code == platform::kVkG ? 1.0 / 25 : 1.0 / 400;
    if (IsDirection(code)) return 1.0 / 30;
    if (IsNumber(code)) return 1.0 / 900;
    switch (code) {
        case platform::kVkG:
            return 1.0 / 15;
        case platform::kVkH:
            return 1.0 / 500;
        case platform::kVkControl:
            return 1.0 / 600;
        default:
            return 1.0 / 250;  // J
    }
}

void SoakBot::Press(Key& key, std::uint32_t at) {
    hl::PostKeyDown(key.code, at);
    key.down = true;
    key.releaseAt = at + HoldTime(key.code);
    key.nextRepeat = at + kRepeatDelayMs;
}

void SoakBot::StepKey(Key& key, std::uint32_t now, std::uint32_t end, Phase phase) {
    if (key.down) {
        while (DueBy(key.nextRepeat, end) && !DueBy(key.releaseAt, key.nextRepeat)) {
            hl::PostKeyDown(key.code, key.nextRepeat);
            key.nextRepeat += kRepeatPeriodMs;
        }
        if (DueBy(key.releaseAt, end)) {
            hl::PostKeyUp(key.code, key.releaseAt);
            key.down = false;
        }
        return;
    }
    const bool piloted = IsDirection(key.code) && pilot_ != Pilot::Wander && phase == Phase::Play;
    if (!piloted && Chance(PressRate(key.code, phase))) Press(key, now + Between(1, end - now));
}

void SoakBot::Steer(std::uint32_t now, std::uint32_t end) {
    if (DueBy(pilotUntil_, now)) {
        const double r = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
        pilot_ = r < 0.25  ? Pilot::Wander
                 : r < 0.7 ? Pilot::Hunt
                 : r < 0.9 ? Pilot::SeekPickup
                           : Pilot::Hold;
        pilotUntil_ = now + Between(500, 4000);
    }
    if (pilot_ == Pilot::Wander) return;

    // Which of W, A, S, D the pilot wants down: under the nearest alien in sight, towards the
    // nearest pickup, or none.
    const Ship::Position ship = playerShip.GetPosition();
    const int sx = ship.x + 12;
    const int sy = ship.y + 20;
    int tx = sx;
    int ty = sy;
    long best = std::numeric_limits<long>::max();
    if (pilot_ == Pilot::SeekPickup) {
        for (const auto& pickup : pickupList) {
            const int px = pickup->x + pickup->spriteRect.right / 2;
            const int py = pickup->y + pickup->spriteRect.bottom / 2;
            const long d = std::labs(px - sx) + std::labs(py - sy);
            if (d < best) {
                best = d;
                tx = px;
                ty = py;
            }
        }
    } else if (pilot_ == Pilot::Hunt) {
        for (const Alien& alien : alienList) {
            if (alien.y < -20) continue;
            const int ax = static_cast<int>(alien.x) + 20;
            const long d = std::labs(ax - sx);
            if (d < best) {
                best = d;
                tx = ax;
            }
        }
        // Low on the screen, where there is time to see the shots come.
        ty = std::max(sy, 300);
        Key& attack = keys_[4];
        if (!attack.down && best != std::numeric_limits<long>::max()) {
            Press(attack, now + Between(1, end - now));
        }
        // A shot that will reach the ship within a few frames: step aside, away from it.
        for (const auto& shot : alienShotList) {
            const float fx = shot->x + 5 * 10 * shot->stepX;
            const float fy = shot->y + 5 * 10 * shot->stepY;
            if (fy > ship.y - 12 && shot->y < ship.y + 40 && fx > ship.x - 20 && fx < ship.x + 45) {
                tx = fx + 4 < sx ? sx + 40 : sx - 40;
                break;
            }
        }
    }
    bool want[kDirectionKeys] = {false, false, false, false};
    want[0] = ty < sy - 4;  // W
    want[1] = tx < sx - 4;  // A
    want[2] = ty > sy + 4;  // S
    want[3] = tx > sx + 4;  // D
    for (int i = 0; i < kDirectionKeys; ++i) {
        Key& key = keys_[static_cast<std::size_t>(i)];
        if (want[i]) {
            if (!key.down) Press(key, now + Between(1, end - now));
            key.releaseAt = now + kHeldByPilotMs;
        } else if (key.down && !DueBy(key.releaseAt, end)) {
            key.releaseAt = now + Between(1, end - now);
        }
    }
}

void SoakBot::Chord(std::uint32_t now, std::uint32_t end) {
    if (chordKey_ >= 0) {
        if (!DueBy(chordAt_, end)) return;
        Key& second = keys_[static_cast<std::size_t>(chordKey_)];
        if (!second.down) Press(second, DueBy(chordAt_, now) ? now + 1 : chordAt_);
        chordKey_ = -1;
        return;
    }
    // Now and then the player reaches for a combination it has: one key held, then the other.
    if (!Chance(1.0 / 200)) return;
    constexpr int kChordKeys[5][2] = {{8, 9}, {8, 10}, {8, 11}, {9, 11}, {10, 11}};
    std::uint32_t unlocked[5];
    std::uint32_t count = 0;
    for (std::uint32_t m = 0; m < 5; ++m) {
        if (playerShip.combos[m]) unlocked[count++] = m;
    }
    if (count == 0) return;
    const std::uint32_t mode = unlocked[Between(0, count - 1)];
    const bool swap = Chance(0.5);
    Key& first = keys_[static_cast<std::size_t>(kChordKeys[mode][swap ? 1 : 0])];
    if (first.down) return;
    Press(first, now + Between(1, end - now));
    first.releaseAt = first.releaseAt + 300;
    chordKey_ = kChordKeys[mode][swap ? 0 : 1];
    chordAt_ = now + Between(60, 250);
}

void SoakBot::PostCommand(std::uint32_t due, std::uint32_t code) {
    if (code == PostedCommand::kClose) {
        hl::PostClose(due);
    } else {
        hl::PostCommand(code, due);
    }
    // Kept in the order the host delivers them: by due tick, equal ticks as posted.
    auto it = commands_.end();
    while (it != commands_.begin() && !DueBy(std::prev(it)->due, due)) --it;
    commands_.insert(it, PostedCommand{due, code});
}

std::uint32_t SoakBot::RandomCommand() {
    const std::uint32_t r = Between(0, 99);
    if (r < 15) return ID_GAME_NEWGAME;
    if (r < 45) return ID_GAME_HIGHSCORES;
    if (r < 55) return ID_HELP_CONTROLS;
    if (r < 65) return ID_HELP_LIMITBREAK;
    if (r < 75) return ID_HELP_UPGRADE;
    // Numbers the menu does not have, and known ones with the high word of a real command
    // message set: only the low 16 bits name the command.
    switch (Between(0, 6)) {
        case 0:
            return 0;
        case 1:
            return 40000;
        case 2:
            return 40004;
        case 3:
            return 40008;
        case 4:
            return Between(0, 0xFFFF) | 0x10000u * Between(0, 1) | 0x8000u;
        case 5:
            return 0x10000u | ID_HELP_CONTROLS;
        default:
            return 0x10000u | ID_GAME_HIGHSCORES;
    }
}

void SoakBot::Act(std::uint32_t now, std::uint32_t sleepMs, Phase phase) {
    if (closing_) return;
    const std::uint32_t end = now + std::max<std::uint32_t>(sleepMs, 1);
    if (phase == Phase::Play) {
        Steer(now, end);
        Chord(now, end);
    }
    for (Key& key : keys_) StepKey(key, now, end, phase);

    if (Chance(1.0 / 2500)) PostCommand(now + Between(1, end - now), RandomCommand());
    if (Chance(1.0 / 400)) {
        // The top row leaves the pointer alone; anywhere else throws it up out of the play area.
        const int y = Chance(0.2) ? 0 : static_cast<int>(Between(0, 435));
        hl::PostMouseMove(static_cast<int>(Between(0, 633)), y, now + Between(1, end - now));
    }
    if (Chance(closeRate_)) {
        // Closing the window, or Game > Exit, which does the same.
        PostCommand(now + Between(1, end - now),
                    Chance(0.3) ? ID_GAME_EXIT : PostedCommand::kClose);
        closing_ = true;
    }
}

void SoakBot::Close(std::uint32_t now) {
    if (closing_) return;
    PostCommand(now + 1, PostedCommand::kClose);
    closing_ = true;
}

void SoakBot::OnGameOver(std::uint32_t now) {
    if (closing_ || !Chance(0.08)) return;
    PostCommand(now + Between(15, 1500), PostedCommand::kClose);
    closing_ = true;
}

std::string SoakBot::Name(std::size_t length) {
    // Upper case as the dialog types it, digits, spaces, a little punctuation and letters of the
    // code page's upper half; no control bytes.
    static const std::string kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789     -_.!'";
    std::string name;
    for (std::size_t i = 0; i < length; ++i) {
        if (Chance(0.05)) {
            name += static_cast<char>(Between(0xC0, 0xFF));
        } else {
            name += kChars[Between(0, static_cast<std::uint32_t>(kChars.size() - 1))];
        }
    }
    // At least one character that is not a space, so the dialog takes it.
    if (name.find_first_not_of(' ') == std::string::npos && !name.empty()) name.back() = 'Z';
    return name;
}

std::vector<std::string> SoakBot::NameAnswers() {
    switch (Between(0, 9)) {
        case 0:
        case 1:
            return {Name(Between(1, 44))};
        case 2:
            return {Name(45)};
        case 3:
            return {"", Name(Between(1, 45))};
        case 4:
            return {"     ", "", Name(45)};
        case 5:
            return {Name(Between(46, 60))};  // longer than the box holds
        case 6:
            return {};  // no dialog can be shown
        case 7:
            return {"", "   "};  // nothing acceptable before the script runs out
        case 8:
            return {Name(Between(1, 10)), Name(Between(1, 10))};
        default:
            return {" " + Name(Between(1, 20)) + "  "};
    }
}

std::uint32_t SoakBot::StartTick() {
    const std::uint32_t r = Between(0, 9);
    if (r < 2) return 0xFFFFFFFFu - Between(0, 120000);  // the counter wraps during the run
    if (r < 3) return 0;
    return Between(0, 0xFFFFFFFFu);
}
