// The browser host: the seam over the page of page.js. The page queues the game's messages and
// keeps the key state; this side takes them when the game asks. The game's loops stay as they
// are: the host's sleep and its waits for a box or the name dialog hand the browser its turn
// through ASYNCIFY, and the game goes on where it stopped.

#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/windows_1252.h"
#include "res/resource.h"

namespace platform {

struct Window {
    bool alive = false;
    WindowProc proc = nullptr;
};

namespace {

constexpr int kClientWidth = 634;
constexpr int kClientHeight = 436;
constexpr int kNameLimit = 45;

// page.js numbers the message kinds so.
static_assert(static_cast<int>(MessageKind::Paint) == 0 &&
              static_cast<int>(MessageKind::Close) == 1 &&
              static_cast<int>(MessageKind::KeyDown) == 2 &&
              static_cast<int>(MessageKind::KeyUp) == 3 &&
              static_cast<int>(MessageKind::Command) == 4 &&
              static_cast<int>(MessageKind::MouseMove) == 5 &&
              static_cast<int>(MessageKind::Other) == 6);

Window theWindow;
// The frame in the canvas's byte order (red, green, blue, alpha), handed to the page in place.
std::vector<std::uint32_t> canvasPixels;

// clang-format off
EM_JS(void, PageMenuPopup, (const char* text), { Module.zentrixPage.menuPopup(UTF8ToString(text)); });
EM_JS(void, PageMenuItem, (const char* text, int id), {
    Module.zentrixPage.menuItem(UTF8ToString(text), id);
});
EM_JS(void, PageMenuSeparator, (), { Module.zentrixPage.menuSeparator(); });
EM_JS(void, PageMenuEnd, (), { Module.zentrixPage.menuEnd(); });
EM_JS(void, PageShowWindow, (const char* title), { Module.zentrixPage.showWindow(UTF8ToString(title)); });
EM_JS(void, PageEnd, (), { Module.zentrixPage.end(); });
// Kind, code, x and y of the next message into four ints; false when there is none.
EM_JS(int, PageTakeMessage, (int* out), {
    const message = Module.zentrixPage.takeMessage();
    if (message === null) return 0;
    HEAP32.set(message, out >> 2);
    return 1;
});
// Returns once no menu is open and the page is shown: an open menu holds the game still, as on
// the other hosts, and so does a hidden page (the browser's counterpart of a minimized window).
EM_ASYNC_JS(void, PageWhileHeld, (), { await Module.zentrixPage.whileHeld(); });
EM_JS(int, PageHeld, (), { return Module.zentrixPage.held() ? 1 : 0; });
EM_JS(double, PageTicks, (), { return performance.now(); });
EM_JS(int, PageKeyState, (int code), { return Module.zentrixPage.keyState(code); });
EM_JS(void, PageHidePointer, (), { Module.zentrixPage.hidePointer(); });
EM_JS(void, PagePresent, (const void* pixels, int width, int height), {
    Module.zentrixPage.present(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width,
                               height);
});
EM_JS(int, PageOpenBox, (const char* text, const char* caption), {
    return Module.zentrixPage.openBox(UTF8ToString(text), UTF8ToString(caption));
});
EM_JS(int, PageBoxOpen, (int box), { return Module.zentrixPage.boxOpen(box) ? 1 : 0; });
// Returns when a message is waiting or a box has closed.
EM_ASYNC_JS(void, PageNextEvent, (), { await Module.zentrixPage.nextEvent(); });
EM_JS(void, PageOpenNameDialog, (), { Module.zentrixPage.openNameDialog(); });
// Waits for Enter, then writes the box's text as bytes of the code page, with a terminator.
EM_ASYNC_JS(void, PageNameEntered, (char* bytes, int size), {
    const text = await Module.zentrixPage.nameEntered();
    const written = Math.min(text.length, size - 1);
    HEAPU8.set(text.subarray(0, written), bytes);
    HEAPU8[bytes + written] = 0;
});
EM_JS(void, PageCloseNameDialog, (), { Module.zentrixPage.closeNameDialog(); });
// Waits for this tab's turn at the player's folder (the other tabs' turns end first), then
// brings the folder up to date from what the browser keeps.
EM_ASYNC_JS(void, PageBeginTurn, (), { await Module.zentrixPage.beginTurn(); });
// Keeps the folder when written, then lets the next turn begin: 1 when what was written is kept.
EM_ASYNC_JS(int, PageEndTurn, (int written), {
    return (await Module.zentrixPage.endTurn(written !== 0)) ? 1 : 0;
});
// clang-format on

void BuildMenuBar() {
#define MENU_SEPARATOR PageMenuSeparator();
#define MENU_POPUP(text) PageMenuPopup(text);
#define MENU_END PageMenuEnd();
#define MENU_ITEM(text, id) PageMenuItem(text, id);
#include "res/menu_items.h"
#undef MENU_SEPARATOR
#undef MENU_POPUP
#undef MENU_END
#undef MENU_ITEM
}

}  // namespace

WindowHandle CreateGameWindow(const char* /*title*/, int /*outerWidth*/, int /*outerHeight*/,
                              WindowProc proc) {
    BuildMenuBar();
    theWindow.alive = true;
    theWindow.proc = proc;
    return &theWindow;
}

void ShowGameWindow(WindowHandle window) {
    if (window != nullptr && window->alive) PageShowWindow("Zentrix!");
}

void GetClientSize(WindowHandle window, int& width, int& height) {
    const bool alive = window != nullptr && window->alive;
    width = alive ? kClientWidth : 0;
    height = alive ? kClientHeight : 0;
}

void DestroyGameWindow(WindowHandle window) {
    if (window == nullptr || !window->alive) return;
    window->alive = false;
    PageEnd();
}

void ValidateWindow(WindowHandle) {}

bool PeekMessage(Message& message) {
    if (PageHeld() != 0) PageWhileHeld();
    int fields[4] = {};
    if (PageTakeMessage(fields) == 0) return false;
    message = Message::Of(static_cast<MessageKind>(fields[0]),
                          static_cast<std::uint32_t>(fields[1]), fields[2], fields[3]);
    return true;
}

void TranslateMessage(const Message&) {}

void DispatchMessage(const Message& message) {
    if (theWindow.alive && theWindow.proc != nullptr) theWindow.proc(message);
}

std::uint32_t GetTickCount() {
    // Milliseconds since the page began, wrapping as the system's 32-bit count does.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(PageTicks()));
}

void Sleep(std::uint32_t milliseconds) {
    emscripten_sleep(milliseconds);
}

std::uint16_t GetAsyncKeyState(int virtualKey) {
    return static_cast<std::uint16_t>(PageKeyState(virtualKey));
}

// A page cannot move the pointer: it is hidden over the play area instead, so it never rests
// there, and shows again over the menu bar and the rest of the page.
void SetCursorPos(int, int) {
    PageHidePointer();
}

void Present(WindowHandle window, const raster::Bitmap& backBuffer) {
    if (window == nullptr || !window->alive || !backBuffer) return;
    const int width = backBuffer.Width();
    const int height = backBuffer.Height();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    canvasPixels.resize(count);
    const raster::Pixel* from = backBuffer.Data();
    std::uint32_t* to = canvasPixels.data();
    // 0x00RRGGBB to the bytes R, G, B, 255, which little-endian memory holds as 0xFFBBGGRR.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = from[i];
        to[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }
    PagePresent(to, width, height);
}

void MessageBox(const char* text, const char* caption, WindowHandle) {
    // The page shows every box the same way, owned or not (an owned one comes when the game
    // stands still after its game over). The page shows UTF-8; the game's texts are bytes of the
    // code page.
    const int box =
        PageOpenBox(Windows1252ToUtf8(text).c_str(), Windows1252ToUtf8(caption).c_str());
    // The menu bar stays usable meanwhile: its commands are delivered from here, as the
    // system's own modal loop does for a box without an owner.
    while (PageBoxOpen(box) != 0) {
        Message message;
        while (PageBoxOpen(box) != 0 && PeekMessage(message)) DispatchMessage(message);
        if (PageBoxOpen(box) == 0) break;
        PageNextEvent();
    }
}

void BeginStoredFileTurn() {
    PageBeginTurn();
}

bool EndStoredFileTurn(bool written) {
    return PageEndTurn(written ? 1 : 0) != 0;
}

bool ShowNameDialog(WindowHandle owner, NameDialogCommit commit) {
    if (owner == nullptr || !owner->alive) return false;
    PageOpenNameDialog();
    char bytes[kNameLimit + 1] = {};
    for (;;) {
        PageNameEntered(bytes, static_cast<int>(sizeof bytes));
        if (commit == nullptr || commit(bytes)) break;
    }
    PageCloseNameDialog();
    return true;
}

// The program's own folder in its file system: the pictures, preloaded from zentrix.data. The
// current folder is the player's, with the high-score table.
std::string ProgramFolder() {
    return "/pictures/";
}

}  // namespace platform
