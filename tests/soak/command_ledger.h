#pragma once
// What the menu commands and close requests the bot posted must have done by now: the boxes
// shown, the title screens started, the window closed.

#include <cstdint>
#include <string>
#include <vector>

#include "soak/soak_bot.h"

class CommandLedger {
public:
    // A fresh run: the window is open and no box has been shown.
    void NewRun();
    // Takes from posted every command that has fallen due by now: the frame loop and the title
    // and game-over screens drain the queue before every frame, so each has been handled.
    void Settle(std::vector<PostedCommand>& posted, std::uint32_t now);

    bool WindowOpen() const { return windowOpen_; }
    // New Game commands handled in this run; each runs a title screen.
    int NewGames() const { return newGames_; }
    // The boxes shown so far against the commands handled: their number, captions and the help
    // texts' lengths. Empty when they agree.
    std::string CheckBoxes() const;

private:
    bool windowOpen_ = true;
    int newGames_ = 0;
    std::vector<std::string> expectedCaptions_;
};
