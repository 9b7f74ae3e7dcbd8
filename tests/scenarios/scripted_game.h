#pragma once
// A whole game played by a scripted player from a seed, in a process of its own, with every
// presented frame hashed: the same seed plays the same game, frame for frame, in every run.

#include <cstdint>
#include <functional>
#include <vector>

namespace zentrix_test {

struct GameScript {
    std::uint32_t seed = 0;
    int startWave = 0;        // the waves before it count as played: the first has one alien more
    int aliveFrames = 0;      // frames of play in which lost shields are given back
    bool unlockCombos = false;  // every combination acquired from the start
};

struct GameRecord {
    bool ok = false;  // the child ran the game to its end and reported it
    std::uint32_t seed = 0;
    bool gameOverShown = false;
    int finalScore = -1;
    int lastWave = -1;
    // What the game went through: aliens killed, the LimitBreak kinds run and the weapon modes
    // used (a bit each), the most aliens and player projectiles at once.
    int kills = 0;
    int limitBreakKinds = 0;
    int weaponModes = 0;
    int mostAliens = 0;
    int mostProjectiles = 0;
    std::vector<std::uint64_t> hashes;  // one a presented frame, title screens included
};

// The hash of one frame's pixels.
std::uint64_t HashFrame(const std::uint32_t* pixels, std::size_t count);

// Plays the game in a forked child; setUp runs in the child before anything else.
GameRecord PlayScriptedInChild(const GameScript& game, const std::function<void()>& setUp = {});

}  // namespace zentrix_test
