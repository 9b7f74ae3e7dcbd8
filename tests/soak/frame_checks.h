#pragma once
// The game's rules as they must hold at every frame boundary: the screen, the player ship and its
// wingmen, every list and what it holds, the keys, and the bitmaps alive.

#include <array>
#include <cstdint>
#include <string>

#include "player/ship.h"
#include "soak/soak_bot.h"

// What the soak knows beyond the game's state at one frame boundary.
struct FrameFacts {
    std::uint32_t now = 0;
    std::uint32_t sleepMs = 0;
    Phase phase = Phase::Title;
    // Inside the game-over sequence: its screen, the name entry and the title screen after it.
    bool inGameOverSequence = false;
    // No close request or Exit has reached the window yet.
    bool windowExpected = true;
    // Title screens that may be running at once (New Game nests them), each with its picture.
    int titleScreens = 1;
    // Where the ship stood when the game ended, for the game-over screen.
    Ship::Position gameOverPosition;
};

// The screen from the game's own state: waves are counted only in play, and the game-over screen
// runs inside the soak's wrapper of the game-over sequence.
Phase CurrentPhase(bool inGameOverSequence);

class FrameChecks {
public:
    // The first rule that fails, in words, or an empty text.
    std::string Check(const FrameFacts& facts);
    // A fresh run: the previous frame is not compared with the next.
    void NewRun() { havePrevious_ = false; }

private:
    struct Snapshot {
        Phase phase = Phase::Title;
        Ship::Position position;
        std::int32_t score = 0;
        int waveCounter = 0;
        std::array<bool, 5> combos{};
    };
    Snapshot previous_;
    bool havePrevious_ = false;
};

// The bitmaps the game's objects hold now, by the rules of who owns which picture; the title
// screens' pictures not included.
long ExpectedLiveBitmaps();
