#pragma once
// The LimitBreak attacks: which one each weapon calls in, and what each says when it starts.
// The attack itself runs frame by frame in Ship::RunLimitBreak.

#include <cstdint>

enum LimitBreakKind : std::int32_t {
    CoverFire = 0,       // volleys of four Power Repeater shots from below the screen
    SquadronS14 = 1,     // twelve wingmen with Laser Cannons (chained)
    SquadronS42 = 2,     // twelve wingmen with Laser Cannons (linked)
    MissileBarrage = 3,  // volleys of three homing missiles from below the screen
};

// The attack a WeaponMode calls in: the Repeater's modes give cover fire unless missiles are in
// the mix, a laser with missiles gives that laser's squadron.
LimitBreakKind LimitBreakKindFor(std::int32_t weapon);

struct LimitBreakMessage {
    const char* text;
    int x;
    int y;
};
const LimitBreakMessage& MessageOf(LimitBreakKind kind);
