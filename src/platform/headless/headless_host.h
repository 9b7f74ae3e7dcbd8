#pragma once
// The test host: a virtual clock, a scripted message queue with key state that follows it,
// recorded message boxes, a scripted name dialog, and every presented frame kept for reading.
// Whole games run on it in milliseconds, the same way every time.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "raster/bitmap.h"

namespace platform::headless {

struct ShownBox {
    std::string text;
    std::string caption;
    WindowHandle owner = nullptr;
    bool inStoredFileTurn = false;  // shown while a stored-file turn was open
};

// Forgets every message, key, box, frame and window, and sets the clock.
void Reset(std::uint32_t startTick = 0);

// The virtual clock: only Sleep (and AdvanceClock) moves it.
std::uint32_t Now();
void AdvanceClock(std::uint32_t milliseconds);
// Every unit of time the game slept, in order (the frame pacing shows here).
const std::vector<std::uint32_t>& Sleeps();

// Queues a message. Without a tick it is due at once; with one it becomes visible (and its key
// state takes effect) when the clock reaches that tick, compared by unsigned difference from the
// time it was queued.
void Post(const Message& message, std::optional<std::uint32_t> atTick = std::nullopt);
void PostKeyDown(int virtualKey, std::optional<std::uint32_t> atTick = std::nullopt);
void PostKeyUp(int virtualKey, std::optional<std::uint32_t> atTick = std::nullopt);
void PostCommand(std::uint32_t command, std::optional<std::uint32_t> atTick = std::nullopt);
void PostClose(std::optional<std::uint32_t> atTick = std::nullopt);
void PostMouseMove(int x, int y, std::optional<std::uint32_t> atTick = std::nullopt);
std::size_t PendingMessages();

// Called once at the start of every Sleep, before the clock moves: lets a test act at a frame
// boundary (post keys, inspect state). Cleared by Reset.
void OnSleep(std::function<void(std::uint32_t milliseconds)> hook);

// Key state as the game reads it through GetAsyncKeyState.
bool IsKeyDown(int virtualKey);

// What ProgramFolder answers: empty (no such folder) until a test sets it.
void SetProgramFolder(std::string folder);

// The window.
bool WindowExists();
bool WindowShown();
std::string WindowTitle();
int CursorX();
int CursorY();
int CursorMoves();  // how many times the game placed the cursor

// Presented frames.
int PresentedFrames();
const raster::Bitmap& LastFrame();  // the null bitmap before the first present
bool SaveLastFrame(const std::string& path);

// Message boxes, in the order shown.
const std::vector<ShownBox>& Boxes();
// Called while a box is open (it is modal): a test can look at the game standing still.
void OnBox(std::function<void(const ShownBox&)> hook);

// The game's turns at its stored files (BeginStoredFileTurn .. EndStoredFileTurn): how many began,
// whether one is open now, and how many ended with a written file for the host to keep. A turn
// begun inside another, or ended without being begun, aborts the test program.
int StoredFileTurns();
bool InStoredFileTurn();
int KeptFileTurns();
// Called each time a turn ends with a written file, before the host answers.
void OnKeepWrittenFiles(std::function<void()> hook);
// From now on (until the next fresh host) the written files cannot be kept: as a browser whose
// IndexedDB refuses the write, EndStoredFileTurn then answers false.
void RefuseToKeepFiles(bool refuse);

// The name dialog: each scripted answer is one press of Enter with that text; the dialog closes
// when the game accepts one, and the answers after it wait for the next dialog. Without a script
// the dialog reports that it cannot be shown (false, no text offered); so does a dialog whose
// script runs out before an answer was accepted.
void ScriptNameDialog(std::vector<std::string> answers);
int NameDialogsShown();

}  // namespace platform::headless
