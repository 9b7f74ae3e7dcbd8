#pragma once
// The game's one random generator. Every random choice draws from it, in the order the draws
// happen, so a seeded game replays exactly. It depends on nothing else in the game, so every
// folder may use it.

#include <cstdint>

// Raw draw from 0 to 32767: the classic runtime-library linear congruential generator.
int Rand();
void SeedRandom(std::uint32_t seed);
// From low to high inclusive (low <= high). The first call seeds the generator from the calendar
// clock.
int RandomInRange(int low, int high);

// Lets a test start from a known state: the generator at 1 and the calendar seeding still to come.
void ResetRandomForTest();
