#pragma once
// The keyboard's side of the ship: what each key press and release does.

#include "player/ship.h"

// Set while a number key 1 to 4 is down and chose its own weapon; a key that completed a chord
// leaves its flag alone. They outlive games.
extern bool key1Held;
extern bool key2Held;
extern bool key3Held;
extern bool key4Held;

// The window procedure hands every key press and release here; unknown keys are ignored.
void ShipKeyDown(Ship& ship, int virtualKey);
void ShipKeyUp(Ship& ship, int virtualKey);
