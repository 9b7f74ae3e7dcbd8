// One frame of the running LimitBreak attack: the kind is chosen from the weapon until the attack
// has taken its first step, then the volleys or the squadron run until the attack ends.

#include "weapons/limit_break.h"

#include <algorithm>
#include <memory>

#include "core/random.h"
#include "gfx/canvas.h"
#include "gfx/kept_text.h"
#include "platform/host.h"
#include "player/ship.h"
#include "weapons/homing_missile.h"
#include "weapons/repeater_shot.h"

namespace {

constexpr raster::Color kMessageCyan = raster::Rgb(0, 255, 255);

constexpr int kCoverFireVolley = 4;
constexpr std::uint32_t kCoverFireIntervalMs = 100;  // at least this long between volleys
constexpr int kCoverFireVolleys = 360;
constexpr int kCoverFireStartY = 1000;

constexpr int kBarrageVolley = 3;
constexpr std::uint32_t kBarrageIntervalMs = 200;  // more than this between volleys
constexpr int kBarrageVolleys = 35;
constexpr int kBarrageStartY = 850;

// Indexed by WeaponMode.
constexpr LimitBreakKind kKindOfWeapon[] = {
    CoverFire, SquadronS14,    SquadronS42, MissileBarrage, CoverFire,
    CoverFire, MissileBarrage, SquadronS14, SquadronS42,
};

// Indexed by LimitBreakKind.
constexpr LimitBreakMessage kMessages[] = {
    {"Request for cover acknowledged; Laying down pattern of fire from rear.", 85, 250},
    {"Request for reinforcements acknowledged; Fighter squadron S-14 dispatched.", 65, 250},
    {"Request for reinforcements acknowledged; Fighter squadron S-42 dispatched.", 65, 250},
    {"Targets acquired; Missiles away!", 205, 250},
};

// The time of the last volley of any attack. The first attack of the program starts it, so only
// that attack's first volley has to wait for its interval.
bool volleyClockStarted = false;
std::uint32_t volleyClock = 0;

void DrawMessage(Canvas& canvas, LimitBreakKind kind) {
    // Laid out once for each attack's message, and drawn from that every frame the attack runs.
    static KeptText kept[4];
    const LimitBreakMessage& m = MessageOf(kind);
    kept[kind].Draw(canvas, m.text, m.x, m.y, kMessageCyan);
}

// A random column from 0 to right - width; a play area narrower than the picture leaves column 0.
int RandomColumn(int right, int width) {
    return RandomInRange(0, std::max(0, right - width));
}

}  // namespace

LimitBreakKind LimitBreakKindFor(std::int32_t weapon) {
    if (weapon < PowerRepeater || weapon > LaserLinkedMissiles) return CoverFire;
    return kKindOfWeapon[weapon];
}

const LimitBreakMessage& MessageOf(LimitBreakKind kind) {
    return kMessages[kind];
}

void Ship::RunLimitBreak(Canvas& canvas) {
    if (!volleyClockStarted) {
        volleyClock = platform::GetTickCount();
        volleyClockStarted = true;
    }
    // A free LimitBreak picked up while an attack runs is lost here.
    limitBreakReady = false;
    if (limitBreakStep == 0) {
        limitBreakKind = LimitBreakKindFor(weapon);
        clearRequest = true;
    }

    const auto kind = static_cast<LimitBreakKind>(limitBreakKind);
    DrawMessage(canvas, kind);
    bool over = false;
    switch (kind) {
        case CoverFire:
            if (platform::GetTickCount() - volleyClock < kCoverFireIntervalMs) return;
            for (int i = 0; i < kCoverFireVolley; ++i) {
                // The shots rise straight whatever keys the player holds.
                projectiles.push_back(std::make_unique<RepeaterShot>(
                    canvas, RandomColumn(bounds.right, 7), kCoverFireStartY, false));
            }
            volleyClock = platform::GetTickCount();
            over = ++limitBreakStep >= kCoverFireVolleys;
            break;
        case MissileBarrage:
            if (platform::GetTickCount() - volleyClock <= kBarrageIntervalMs) return;
            for (int i = 0; i < kBarrageVolley; ++i) {
                projectiles.push_back(std::make_unique<HomingMissile>(
                    canvas, RandomColumn(bounds.right, HomingMissile::kFrameWidth),
                    kBarrageStartY));
            }
            volleyClock = platform::GetTickCount();
            over = ++limitBreakStep >= kBarrageVolleys;
            break;
        case SquadronS14:
        case SquadronS42:
            if (limitBreakStep == 0) {
                LaunchSquadron(canvas, kind == SquadronS14 ? 1 : 2);
                limitBreakStep = 1;
            }
            if (FlySquadron(canvas)) {
                ClearSquadron();
                over = true;
            }
            break;
    }
    if (!over) return;
    // The message stays on this last frame; the clear after its present takes it away.
    limitBreakActive = false;
    limitBreakStep = 0;
    clearRequest = true;
}
