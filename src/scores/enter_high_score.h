#pragma once
// The name entry after a game: a score that earns a place in the top ten is entered with the
// name dialog and saved.

#include <cstdint>

#include "platform/host.h"

// Reads scores.dat; if the score places, shows the name dialog owned by the window, then saves
// the entry into the table as the file holds it by then (SaveNewEntry). A dialog that cannot be
// shown (the window is gone) leaves the name of this process's previous entry, or an empty one. A
// score that does not place shows nothing and leaves the file untouched. A save that does not
// land (nor is kept by the host) is told in a box owned by the window, naming the table and why.
void EnterHighScore(std::int32_t score, platform::WindowHandle owner);
