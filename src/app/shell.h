#pragma once
// The program's shell: its one window, the quit flag and the message handling every loop shares.

#include <cstdint>

#include "platform/host.h"

// Set by a close request or the Exit command; never cleared while the program runs.
extern bool quitFlag;
extern platform::WindowHandle gameWindow;
extern std::uint32_t frameStartTick;

constexpr std::uint32_t kFrameBudgetMs = 15;

// The entry point's steps around the title screen and the frame loop.
void StartUp();   // window, canvas, erase pen and brush
void ShutDown();  // the pen and brush go

bool GameWindowProc(const platform::Message& message);
void HandleMenuCommand(std::uint32_t command);

// Takes every waiting message. The title and game-over screens pass dropInput: key presses and
// mouse moves are then removed without being translated or dispatched.
void DrainMessages(bool dropInput);
// Sleeps for what is left of the frame budget since t0; a slow frame sleeps not at all.
void PaceFrame(std::uint32_t t0);
void RunFrameLoop();

// Returns the shell to its state before the entry point, so a test can run the program again in
// the same process.
void ResetShellForTest();
