#pragma once
// The seam between the game and the operating system. The game asks the system for nothing that
// is not declared here; each host (headless, gtk, win32, web) implements all of it.

#include <cstdint>
#include <string>

#include "raster/bitmap.h"

namespace platform {

struct Window;  // defined by each host
using WindowHandle = Window*;

enum class MessageKind {
    Paint,      // the client area needs painting
    Close,      // the user asked to close the window
    KeyDown,    // code: virtual-key code; auto-repeat arrives as repeated key downs
    KeyUp,      // code: virtual-key code
    Command,    // code: menu command number
    MouseMove,  // x, y: client coordinates, each as the 16 bits the system reports
    Other,      // anything else; dispatching it gives the system's default processing
};

struct Message {
    MessageKind kind = MessageKind::Other;
    std::uint32_t code = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    // Host-private copy of the native message, so that dispatching it reaches the native window
    // procedure (the win32 host keeps its MSG here).
    alignas(8) unsigned char native[64] = {};

    static Message Of(MessageKind kind, std::uint32_t code = 0, int x = 0, int y = 0) {
        Message m;
        m.kind = kind;
        m.code = code;
        m.x = static_cast<std::uint16_t>(x);
        m.y = static_cast<std::uint16_t>(y);
        return m;
    }
};

// The game's window procedure: true when it handled the message (result 0), false when the
// system's default processing should run.
using WindowProc = bool (*)(const Message& message);

// Called by the name dialog when its Enter button is pressed, with the edit box's text; true ends
// the dialog, false keeps it open. The rule is the game's.
using NameDialogCommit = bool (*)(const char* typedText);

// The window: created with the menu bar of res/menu_items.h, not resizable, not yet shown.
WindowHandle CreateGameWindow(const char* title, int outerWidth, int outerHeight, WindowProc proc);
void ShowGameWindow(WindowHandle window);
void GetClientSize(WindowHandle window, int& width, int& height);
void DestroyGameWindow(WindowHandle window);
// Answers a paint request: begin and end painting at once, drawing nothing.
void ValidateWindow(WindowHandle window);

// The message queue of the game's thread.
bool PeekMessage(Message& message);  // takes the next message without waiting
void TranslateMessage(const Message& message);
void DispatchMessage(const Message& message);

// 32-bit milliseconds that wrap, with 1 ms resolution.
std::uint32_t GetTickCount();
void Sleep(std::uint32_t milliseconds);

// Bit 0x8000: the key is down now; bit 0x0001: it was pressed since the previous query.
std::uint16_t GetAsyncKeyState(int virtualKey);

// Moves the pointer to a screen position (of a window standing at the screen's top-left corner).
void SetCursorPos(int x, int y);

// Shows a finished back buffer of the client size in the window.
void Present(WindowHandle window, const raster::Bitmap& backBuffer);

// A modal box with an OK button and no icon; returns when it is closed. Without an owner the game
// window stays usable meanwhile (the High Scores box and the help texts); with one (the window)
// the box stands over it and the window takes no input until it is closed.
void MessageBox(const char* text, const char* caption, WindowHandle owner = nullptr);

// The game's every use of a file in its folder (scores.dat: read for the High Scores box, read to
// see whether a score places, read and replaced by a save) is framed by these two calls, on the
// game's thread, never nested and never around a dialog or a box. A host whose folder is a copy
// of files kept elsewhere (the browser: IndexedDB) brings its copy up to date in
// BeginStoredFileTurn and, until EndStoredFileTurn, holds off the turns of every other copy of the
// game sharing those files (the other tabs of the browser's profile), so BeginStoredFileTurn may
// wait for them. Hosts whose folder is on a disk have nothing to do here: the file store's own
// lock (file_store.h) makes saves take turns.
void BeginStoredFileTurn();
// Ends the turn. written: the game replaced a file during it; the host keeps it now, before
// another turn may begin (the browser writes its copy back to IndexedDB). False when a written
// file could not be kept: the save has then not landed, and the game tells the player.
bool EndStoredFileTurn(bool written);

// The modal name dialog, owned by the window; returns when commit has accepted a text, or false
// at once when the dialog cannot be shown.
bool ShowNameDialog(WindowHandle owner, NameDialogCommit commit);

// The folder of the program's executable, ending in a separator, in the form the standard
// library's file functions open (the zip puts the pictures beside zentrix.exe, and a shortcut
// may start it elsewhere); empty where a host has no such folder. Asked once, at start-up.
std::string ProgramFolder();

// The game's entry point, called by each host's native main once the host is ready.
int GameMain();

}  // namespace platform
