/*
 * Keeps one 32-bit state that every draw advances; the first ranged draw reseeds it from the
 * clock, whatever seed was set before.
 */
#include "core/random.h"

#include <ctime>

namespace {
std::uint32_t state = 1;
bool rangeSeeded = false;
}  // namespace

int Rand() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

void SeedRandom(std::uint32_t seed) {
    state = seed;
}

int RandomInRange(int low, int high) {
    if (!rangeSeeded) {
        SeedRandom(static_cast<std::uint32_t>(std::time(nullptr)));
        rangeSeeded = true;
    }
    // In the range 2 to 5, a draw of 7 gives 2 + 7 % 4 = 5.
    return low + Rand() % (high - low + 1);
}

void ResetRandomForTest() {
    state = 1;
    rangeSeeded = false;
}
