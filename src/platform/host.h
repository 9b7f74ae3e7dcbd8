#pragma once
// The seam between the game and the operating system. The game asks the system for nothing that
// is not declared here; each host (headless, gtk, win32, web) implements all of it, and a new
// host's author can do so from this file alone (docs/DESIGN.md, "Adding a host", says where the
// folder and its build go).
//
// The game runs on one thread, the one that called GameMain, and calls every function here from
// it. It never returns to the host between frames: its loops (the title screen, the frame loop,
// the game-over screen) each take the window's messages with PeekMessage, draw, present and sleep
// what is left of the 15 ms frame, and they nest (docs/DESIGN.md, "The nested loops"):
//   - DispatchMessage calls the game's window procedure, and a menu command there may run a whole
//     loop before it returns: Game > New Game runs a title screen inside the loop that took the
//     command, even inside another title screen, so the depth grows with each New Game;
//   - MessageBox keeps delivering the window's messages while the box is open, so the window
//     procedure is entered again from inside the box, and may open another box or run a title
//     screen in there;
//   - the game-over screen, the name dialog and a new title screen run inside the frame that dealt
//     the last hit.
// A host therefore never holds a lock or a half-changed state of its own across a call into the
// game (DispatchMessage, the name dialog's commit), and its state stays valid for the next call
// however deep the game is when it comes.
//
// Which calls may run the game's window procedure before they return:
//   DispatchMessage: with the message it is given;
//   MessageBox without an owner: with any message of the window, while the box is open.
// No other call delivers a menu command, a close request, a key down or a pointer move; the name
// dialog delivers none while it is open. On Windows the system itself calls the procedure from
// inside the calls that touch the window (CreateGameWindow, ShowGameWindow, DestroyGameWindow,
// PeekMessage, MessageBox, ShowNameDialog) with its own messages, which the procedure hands back
// for default processing (Other), with paint requests, and with the key ups of keys that were
// held when a menu, a box or the dialog took the keyboard; none of these runs more than the
// procedure's answer to it. (The other hosts queue those key ups for PeekMessage.)
// Which calls may wait: Sleep (the time asked); MessageBox and ShowNameDialog (until closed);
// BeginStoredFileTurn and EndStoredFileTurn (for the files' other copies); and, while a menu of
// the window is open, PeekMessage (gtk, web: the host waits there until the menu closes) or
// DispatchMessage (Windows: the system's menu loop runs in the default processing of the message
// that opened it). Every other call returns at once.
// The browser: a page's script may not block, so there every call that may wait gives the browser
// its turn instead: the host suspends the game's whole call chain (ASYNCIFY: its state is saved on
// a stack of its own and the calls are unwound), lets the page run its events, and resumes it
// where it stopped. The other calls return without giving the browser its turn. How deep the
// nesting may then go is bounded by that stack and the browser's own call stack (about 2,500
// nested title screens in Chromium; docs/DESIGN.md).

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
// system's default processing should run. Called only from DispatchMessage and from inside
// MessageBox (and, on Windows, by the system for the window's own messages); it may run a whole
// nested loop before it returns (a menu command), and may call DestroyGameWindow.
using WindowProc = bool (*)(const Message& message);

// Called by the name dialog when its Enter button is pressed, with the edit box's text as bytes
// of the Windows code page, terminated; true ends the dialog, false keeps it open. The rule is
// the game's; it calls nothing of this header.
using NameDialogCommit = bool (*)(const char* typedText);

// --- The window -----------------------------------------------------------------------------

// The game's first call, made once by GameMain at start-up: the window with
// the menu bar of res/menu_items.h (the items and command numbers of res/resource.h), a client
// area of 634 by 436 pixels (outerWidth and outerHeight are the Windows window's outer size),
// not resizable, not yet shown. proc is the game's window procedure for all its messages. Delivers
// nothing. The handle stays the game's for the whole run, also once the window is destroyed.
WindowHandle CreateGameWindow(const char* title, int outerWidth, int outerHeight, WindowProc proc);
// Called once, right after creation: shows the window and gives it the keyboard. Delivers nothing.
void ShowGameWindow(WindowHandle window);
// The client area's size in the game's pixels (634 by 436), 0 by 0 once the window is destroyed.
// A host that enlarges the window on a scaled desktop (by a whole factor, pixel for pixel) gives
// the size before enlarging, and takes pointer places and Present's frame in the same pixels.
// Called by the canvas when it attaches to the window, and whenever the game asks. Delivers
// nothing.
void GetClientSize(WindowHandle window, int& width, int& height);
// Called by the window procedure (a close message, Game > Exit), possibly deep inside nested loops
// and inside a box: destroys the window and its menu at once. Every later call with the handle
// is harmless: nothing is shown or delivered for it, and the client size is 0 by 0. The game sets
// its quit flag, so its loops end and GameMain returns.
void DestroyGameWindow(WindowHandle window);
// Called by the window procedure for each paint message: begins and ends painting at once,
// drawing nothing (the next Present repaints the client area). Delivers nothing.
void ValidateWindow(WindowHandle window);

// --- The message queue ----------------------------------------------------------------------

// Called by every loop of the game once a frame (and inside MessageBox by the host itself), until
// it returns false: takes the next message for the game's window without waiting for one to
// come. The host turns the system's events into messages here or before (keys as the codes of
// keys.h, auto-repeat as repeated key downs; menu items chosen as commands; a close request;
// pointer moves over the client area), and never calls the window procedure itself from here.
// While a menu of the window is open it may wait until the menu closes (the game stands still, as
// under a system's menu loop); in the browser that wait gives the browser its turn. Keys held
// when a menu, a box or the dialog takes the keyboard are forgotten: their key ups come here
// (on Windows the system delivers them at once, as said at the top).
bool PeekMessage(Message& message);
// Called for each message PeekMessage gave, before it is dispatched; the host may do nothing.
void TranslateMessage(const Message& message);
// Called for each message PeekMessage gave that the game does not drop: calls the window
// procedure with it and returns when the procedure has (which may be after a whole nested loop),
// then runs the system's default processing when the procedure returned false. A message for a
// destroyed window is dropped.
void DispatchMessage(const Message& message);

// --- Time, keys, pointer --------------------------------------------------------------------

// 32-bit milliseconds that wrap, with 1 ms resolution, from any start. Called many times a frame
// by every layer's timers. Delivers nothing and never waits.
std::uint32_t GetTickCount();
// Called once a frame by every loop (what is left of 15 ms, 1 to 15): waits that long, in real
// time, delivering nothing. In the browser the wait gives the browser its turn (the page's
// events, its drawing of the presented frame); everywhere else it is a plain sleep.
void Sleep(std::uint32_t milliseconds);

// Called by the title and game-over screens for the attack key: bit 0x8000 when the key is down
// now; bit 0x0001 when it was pressed since the previous call for that key (the call clears it).
// Follows the keys as the host has seen them, queued or not. Delivers nothing and never waits.
std::uint16_t GetAsyncKeyState(int virtualKey);

// Called by the window procedure when the pointer moves over the play area: moves the pointer to
// (x, y) of a window standing at the screen's top-left corner, in the Windows window's layout
// (where a host cannot move the pointer, it keeps it out of sight over the play area instead).
// Delivers nothing; the move may come back later as a message.
void SetCursorPos(int x, int y);

// Called by the canvas once a frame with a finished back buffer of the client size (0x00RRGGBB
// pixels): shows it in the window before the next frame is drawn, or does nothing for a destroyed
// window. The host must not keep a reference to the pixels past the call. Delivers nothing.
void Present(WindowHandle window, const raster::Bitmap& backBuffer);

// --- Boxes and the name dialog --------------------------------------------------------------

// Called by the menu commands (the three help texts) and by the High Scores box, from inside the
// window procedure, so possibly inside another box or a nested loop, with no owner; and by the
// scores layer after a game, with the window as owner, to tell a save that did not land (inside
// the frame that dealt the last hit, after the stored-file turn is over). A box with an OK button
// and no icon, the text as given (line breaks and spaces kept; bytes of the Windows code page);
// returns when the player has closed it. It takes the keyboard (held keys are forgotten).
// Without an owner the game window stays usable while the box is open and the host keeps
// delivering its messages to the window procedure, as the system's own modal loop does: a menu
// command chosen meanwhile runs there (another box, even a whole title screen, inside this call),
// and a close request or Game > Exit may destroy the window while the box is open: the box may
// then stay until the player closes it (gtk, Windows) or close with the window (the browser's
// page), and the call returns when it has. With the window as owner the box stands over it and
// the window takes no input until it is closed: no menu command, key or close request reaches
// the procedure meanwhile (Windows may still ask it to paint). Waits, so in the browser it gives
// the browser its turn. The headless host records the box and returns at once.
void MessageBox(const char* text, const char* caption, WindowHandle owner = nullptr);

// Called by the game after a game whose score places in the table, from inside the game-over
// screen, inside the frame that dealt the last hit: the modal name dialog "High Score!", owned by
// the window, with the keyboard in its box; commit decides on each press of Enter. It delivers
// no message to the game's window procedure while it is open (keys, commands and close requests
// wait in the queue; Windows may still ask the procedure to paint), has no close button, and a
// key that was down when it opened types nothing until released (name_dialog_keys.h). Returns
// true when commit has accepted a text; false at once, showing nothing, when the dialog cannot be
// shown (the window is destroyed). Waits, so in the browser it gives the browser its turn.
bool ShowNameDialog(WindowHandle owner, NameDialogCommit commit);

// --- Files ----------------------------------------------------------------------------------

// The game's every use of a file in its folder (scores.dat: read for the High Scores box, read to
// see whether a score places, read and replaced by a save) is framed by these two calls, made by
// the scores layer on the game's thread, never nested and never around a dialog or a box; between
// them the game reads and replaces the file through file_store.h and calls nothing else here.
// A host whose folder is a copy of files kept elsewhere (the browser: IndexedDB) brings its copy
// up to date in BeginStoredFileTurn and, until EndStoredFileTurn, holds off the turns of every
// other copy of the game sharing those files (the other tabs of the browser's profile), so
// BeginStoredFileTurn may wait for them (and in the browser give it its turn). Hosts whose folder
// is on a disk have nothing to do here: the file store's own lock makes saves take turns.
// Neither call delivers a message.
void BeginStoredFileTurn();
// Ends the turn. written: the game replaced a file during it; the host keeps it now, before
// another turn may begin (the browser writes its copy back to IndexedDB, giving the browser its
// turn while it waits). False when a written file could not be kept: the save has then not
// landed, and the game tells the player.
bool EndStoredFileTurn(bool written);

// The folder of the program's executable, ending in a separator, in the form the standard
// library's file functions open (the zip puts the pictures beside zentrix.exe, and a shortcut
// may start it elsewhere); empty where a host has no such folder. Asked once, at start-up, by
// GameMain. Delivers nothing.
std::string ProgramFolder();

// --- The entry point ------------------------------------------------------------------------

// The game's entry point, called once by each host's native main once the host is ready (its
// toolkit open): creates the window, runs the title screen and the frame loop, and returns 0 once
// the window is closed or Game > Exit is chosen. The host then ends the program.
int GameMain();

}  // namespace platform
