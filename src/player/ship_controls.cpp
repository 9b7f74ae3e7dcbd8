#include "player/ship_controls.h"

#include "platform/keys.h"

bool key1Held = false;
bool key2Held = false;
bool key3Held = false;
bool key4Held = false;

namespace {

// A number key pressed while another one's flag is set chooses their combination; rows are
// tested in order and the first set flag wins.
struct Chord {
    bool* held;
    std::int32_t mode;
};

struct NumberKey {
    int virtualKey;
    bool* ownFlag;
    std::int32_t ownWeapon;
    Chord chords[3];
    int chordCount;
};

// The two laser modes make no chord with each other.
const NumberKey kNumberKeys[] = {
    {platform::kVk1,
     &key1Held,
     PowerRepeater,
     {{&key2Held, RepeaterLaserChained},
      {&key3Held, RepeaterLaserLinked},
      {&key4Held, RepeaterMissiles}},
     3},
    {platform::kVk2,
     &key2Held,
     LaserChained,
     {{&key1Held, RepeaterLaserChained}, {&key4Held, LaserChainedMissiles}},
     2},
    {platform::kVk3,
     &key3Held,
     LaserLinked,
     {{&key1Held, RepeaterLaserLinked}, {&key4Held, LaserLinkedMissiles}},
     2},
    {platform::kVk4,
     &key4Held,
     HomingMissiles,
     {{&key1Held, RepeaterMissiles},
      {&key2Held, LaserChainedMissiles},
      {&key3Held, LaserLinkedMissiles}},
     3},
};

const NumberKey* FindNumberKey(int virtualKey) {
    for (const NumberKey& key : kNumberKeys) {
        if (key.virtualKey == virtualKey) return &key;
    }
    return nullptr;
}

void PressNumberKey(Ship& ship, const NumberKey& key) {
    for (int i = 0; i < key.chordCount; ++i) {
        if (*key.chords[i].held) {
            // A refused combination still uses up the press.
            ship.SelectWeapon(key.chords[i].mode);
            return;
        }
    }
    ship.SelectWeapon(key.ownWeapon);
    *key.ownFlag = true;
}

// The direction letter of a movement key, 0 for any other key.
char DirectionOf(int virtualKey) {
    switch (virtualKey) {
        case platform::kVkA:
            return 'l';
        case platform::kVkD:
            return 'r';
        case platform::kVkW:
            return 'u';
        case platform::kVkS:
            return 'd';
        default:
            return 0;
    }
}

}  // namespace

void ShipKeyDown(Ship& ship, int virtualKey) {
    if (const NumberKey* key = FindNumberKey(virtualKey)) {
        PressNumberKey(ship, *key);
        return;
    }
    if (const char direction = DirectionOf(virtualKey)) {
        ship.SetDirectionKey(direction, true);
        return;
    }
    switch (virtualKey) {
        case platform::kVkControl:
            ship.SwapWeapon();
            break;
        case platform::kVkG:
            ship.SetFiring(true);
            break;
        case platform::kVkH:
            ship.CycleWeapon();
            break;
        case platform::kVkJ:
            ship.SetLimitBreakKey(true);
            break;
        default:
            break;
    }
}

void ShipKeyUp(Ship& ship, int virtualKey) {
    if (const NumberKey* key = FindNumberKey(virtualKey)) {
        *key->ownFlag = false;
        return;
    }
    if (const char direction = DirectionOf(virtualKey)) {
        ship.SetDirectionKey(direction, false);
        return;
    }
    switch (virtualKey) {
        case platform::kVkG:
            ship.SetFiring(false);
            break;
        case platform::kVkJ:
            ship.SetLimitBreakKey(false);
            break;
        default:
            break;  // Ctrl and H act on the press alone
    }
}
