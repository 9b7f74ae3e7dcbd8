/*
 * Stands in for a windowing platform without a display: one State holds a manual clock, a message
 * queue, key states, at most one window, and records of what the program did. The functions in the
 * headless namespace script input and read those records, while the ones directly in platform are
 * the host calls that act on the same State. Time moves only through Sleep and AdvanceClock, so a
 * posted message waits in the queue until the clock reaches it, and PeekMessage then hands it out
 * for DispatchMessage to pass to the window's procedure. Reset returns everything to a known start
 * between runs.
 */
#include "platform/headless/headless_host.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <utility>

#include "raster/blit.h"
#include "raster/bmp.h"

namespace platform {

// One window at most, as the game makes.
struct Window {
    std::string title;
    WindowProc proc = nullptr;
    bool shown = false;
};

namespace headless {
namespace {

// The client area a 640 by 480 window with 3-pixel frames, a 19-pixel title bar and a 19-pixel
// menu bar leaves.
constexpr int kClientWidth = 634;
constexpr int kClientHeight = 436;

// Due time is stored as a start plus a delay, not as an absolute tick, so that Due can compare
// elapsed time even when the 32-bit clock wraps.
struct Pending {
    Message message;
    std::uint32_t postedAt = 0;
    std::uint32_t delay = 0;  // due when Now() - postedAt >= delay
    bool applied = false;     // key state already follows it
};

// The two flags are separate so that a key pressed and released between two queries is still
// reported once by GetAsyncKeyState.
struct KeyState {
    bool down = false;
    bool pressedSinceQuery = false;
};

struct State {
    std::uint32_t clock = 0;
    std::vector<std::uint32_t> sleeps;
    std::deque<Pending> queue;
    std::map<int, KeyState> keys;
    std::function<void(std::uint32_t)> onSleep;
    std::function<void(const ShownBox&)> onBox;
    std::unique_ptr<Window> window;
    int cursorX = 0;
    int cursorY = 0;
    int cursorMoves = 0;
    int presented = 0;
    raster::Bitmap lastFrame;
    std::vector<ShownBox> boxes;
    std::deque<std::string> nameAnswers;
    int namesShown = 0;
    std::string programFolder;
    int turnsBegun = 0;
    int turnsKept = 0;
    bool inTurn = false;
    bool refuseKeeping = false;
    std::function<void()> onKeep;
};

// The state is built on first use and lives until the program exits. Access takes no lock, so
// callers must keep to one thread or synchronise themselves.
State& S() {
    static State state;
    return state;
}

// Unsigned subtraction keeps this right across a clock wrap: posted at 0xFFFFFFF0 with the clock
// now at 0x10, the elapsed time is 0x20, or 32 ms.
bool Due(const Pending& p) {
    return static_cast<std::uint32_t>(S().clock - p.postedAt) >= p.delay;
}

// Key state follows a key message from the moment it is due, as the keyboard would.
void ApplyDueKeys() {
    // Scans the whole queue but removes nothing: the messages stay for PeekMessage, and the
    // applied flag stops a later scan from pressing the same key again.
    for (Pending& p : S().queue) {
        if (p.applied || !Due(p)) continue;
        p.applied = true;
        if (p.message.kind == MessageKind::KeyDown) {
            KeyState& k = S().keys[static_cast<int>(p.message.code)];
            k.down = true;
            k.pressedSinceQuery = true;
        } else if (p.message.kind == MessageKind::KeyUp) {
            // pressedSinceQuery is left set on release, otherwise a short tap would be lost before
            // the next query.
            S().keys[static_cast<int>(p.message.code)].down = false;
        }
    }
}

}  // namespace

// Since the state outlives each run, a field added to State must be restored here too, or its
// value leaks into the next run. Handles to the old window become invalid.
void Reset(std::uint32_t startTick) {
    State& s = S();
    s.clock = startTick;
    s.sleeps.clear();
    s.queue.clear();
    s.keys.clear();
    s.onSleep = nullptr;
    s.onBox = nullptr;
    s.window.reset();
    s.cursorX = s.cursorY = s.cursorMoves = 0;
    s.presented = 0;
    s.lastFrame = raster::Bitmap();
    s.boxes.clear();
    s.turnsBegun = 0;
    s.turnsKept = 0;
    s.inTurn = false;
    s.refuseKeeping = false;
    s.onKeep = nullptr;
    s.nameAnswers.clear();
    s.namesShown = 0;
    s.programFolder.clear();
}

void SetProgramFolder(std::string folder) {
    S().programFolder = std::move(folder);
}

std::uint32_t Now() {
    return S().clock;
}

void AdvanceClock(std::uint32_t milliseconds) {
    S().clock += milliseconds;
    // Applied once, after the whole step, so a key down and its key up that both fall within the
    // step leave the key up but still marked as pressed.
    ApplyDueKeys();
}

const std::vector<std::uint32_t>& Sleeps() {
    return S().sleeps;
}

// Without atTick the message is due at once. With the clock at 1000, atTick 1250 gives a delay of
// 250, while atTick 900 wraps to 4294967196, which is over half the range and so is taken as past
// and set to 0.
void Post(const Message& message, std::optional<std::uint32_t> atTick) {
    Pending p;
    p.message = message;
    p.postedAt = S().clock;
    p.delay = atTick ? static_cast<std::uint32_t>(*atTick - S().clock) : 0;
    // A tick already passed counts as due at once.
    if (atTick && p.delay > 0x80000000u) p.delay = 0;
    // Keep the queue in the order messages become due; equal times keep their posting order.
    auto it = S().queue.end();
    while (it != S().queue.begin()) {
        auto prev = std::prev(it);
        const std::uint32_t prevDue = prev->postedAt + prev->delay - S().clock;
        const std::uint32_t due = p.postedAt + p.delay - S().clock;
        if (prevDue <= due) break;
        it = prev;
    }
    S().queue.insert(it, p);
    // A key message that is due at once changes the key state here, before anyone peeks.
    ApplyDueKeys();
}

void PostKeyDown(int vk, std::optional<std::uint32_t> atTick) {
    Post(Message::Of(MessageKind::KeyDown, static_cast<std::uint32_t>(vk)), atTick);
}
void PostKeyUp(int vk, std::optional<std::uint32_t> atTick) {
    Post(Message::Of(MessageKind::KeyUp, static_cast<std::uint32_t>(vk)), atTick);
}
void PostCommand(std::uint32_t command, std::optional<std::uint32_t> atTick) {
    Post(Message::Of(MessageKind::Command, command), atTick);
}
void PostClose(std::optional<std::uint32_t> atTick) {
    Post(Message::Of(MessageKind::Close), atTick);
}
void PostMouseMove(int x, int y, std::optional<std::uint32_t> atTick) {
    Post(Message::Of(MessageKind::MouseMove, 0, x, y), atTick);
}
std::size_t PendingMessages() {
    return S().queue.size();
}

void OnSleep(std::function<void(std::uint32_t)> hook) {
    S().onSleep = std::move(hook);
}

// Looks the key up without adding an entry and leaves pressedSinceQuery alone, so checking a key
// here does not alter what GetAsyncKeyState will return.
bool IsKeyDown(int vk) {
    ApplyDueKeys();
    auto it = S().keys.find(vk);
    return it != S().keys.end() && it->second.down;
}

bool WindowExists() {
    return S().window != nullptr;
}
bool WindowShown() {
    return S().window && S().window->shown;
}
std::string WindowTitle() {
    return S().window ? S().window->title : std::string();
}
int CursorX() {
    return S().cursorX;
}
int CursorY() {
    return S().cursorY;
}
int CursorMoves() {
    return S().cursorMoves;
}

int PresentedFrames() {
    return S().presented;
}
const raster::Bitmap& LastFrame() {
    return S().lastFrame;
}
bool SaveLastFrame(const std::string& path) {
    return raster::SaveBmp(path, S().lastFrame);
}

const std::vector<ShownBox>& Boxes() {
    return S().boxes;
}
void OnBox(std::function<void(const ShownBox&)> hook) {
    S().onBox = std::move(hook);
}

// Replaces any answers still left over instead of adding to them.
void ScriptNameDialog(std::vector<std::string> answers) {
    S().nameAnswers.assign(answers.begin(), answers.end());
}
int NameDialogsShown() {
    return S().namesShown;
}

int StoredFileTurns() {
    return S().turnsBegun;
}

int KeptFileTurns() {
    return S().turnsKept;
}

bool InStoredFileTurn() {
    return S().inTurn;
}

void RefuseToKeepFiles(bool refuse) {
    S().refuseKeeping = refuse;
}

void OnKeepWrittenFiles(std::function<void()> hook) {
    S().onKeep = std::move(hook);
}

}  // namespace headless

using headless::S;

// The requested size is ignored, as GetClientSize reports fixed numbers. The state owns the
// window, and a second call destroys the first one, so its handle must no longer be used.
WindowHandle CreateGameWindow(const char* title, int, int, WindowProc proc) {
    S().window = std::make_unique<Window>();
    S().window->title = title;
    S().window->proc = proc;
    return S().window.get();
}

void ShowGameWindow(WindowHandle window) {
    if (window != nullptr) window->shown = true;
}

void GetClientSize(WindowHandle, int& width, int& height) {
    width = headless::kClientWidth;
    height = headless::kClientHeight;
}

void DestroyGameWindow(WindowHandle window) {
    // The handle is compared before anything is freed, so null or a handle other than the current
    // window's does nothing. Queued messages remain.
    if (window != nullptr && window == S().window.get()) S().window.reset();
}

void ValidateWindow(WindowHandle) {}

bool PeekMessage(Message& message) {
    // Key state is read only from queued entries, so it must be brought up to date before an entry
    // is popped.
    headless::ApplyDueKeys();
    auto& q = S().queue;
    // Only the front entry is tested, and when it is not yet due the caller's message is left
    // untouched.
    if (q.empty() || !headless::Due(q.front())) return false;
    message = q.front().message;
    q.pop_front();
    return true;
}

void TranslateMessage(const Message&) {}

void DispatchMessage(const Message& message) {
    // A destroyed window gets nothing, as with a real window handle.
    if (S().window && S().window->proc) S().window->proc(message);
}

std::uint32_t GetTickCount() {
    return S().clock;
}

void Sleep(std::uint32_t milliseconds) {
    S().sleeps.push_back(milliseconds);
    // The hook runs before the clock moves, so input it posts for a tick within this sleep is due
    // by the time Sleep returns.
    if (S().onSleep) S().onSleep(milliseconds);
    headless::AdvanceClock(milliseconds);
}

// Bit 15 says the key is down now and bit 0 that it was pressed since the last query, which this
// call clears. A held key gives 0x8001 and then 0x8000; one tapped between queries gives 1 and
// then 0.
std::uint16_t GetAsyncKeyState(int virtualKey) {
    headless::ApplyDueKeys();
    headless::KeyState& k = S().keys[virtualKey];
    std::uint16_t result = (k.down ? 0x8000u : 0u) | (k.pressedSinceQuery ? 1u : 0u);
    k.pressedSinceQuery = false;
    return result;
}

std::string ProgramFolder() {
    return S().programFolder;
}

void SetCursorPos(int x, int y) {
    S().cursorX = x;
    S().cursorY = y;
    ++S().cursorMoves;
}

// Copies the pixels, so drawing into the back buffer afterwards does not change LastFrame. The
// stored bitmap is reallocated only when it is empty or the size differs.
void Present(WindowHandle, const raster::Bitmap& backBuffer) {
    ++S().presented;
    raster::Bitmap& last = S().lastFrame;
    if (!last || last.Width() != backBuffer.Width() || last.Height() != backBuffer.Height()) {
        last = raster::Bitmap(backBuffer.Width(), backBuffer.Height());
    }
    if (last) {
        std::memcpy(last.Data(), backBuffer.Data(),
                    sizeof(raster::Pixel) * static_cast<std::size_t>(last.Width()) * last.Height());
    }
}

// Returns without waiting for anyone. Each box also records whether a stored-file turn was open
// when it appeared.
void MessageBox(const char* text, const char* caption, WindowHandle owner) {
    S().boxes.push_back({text, caption, owner, S().inTurn});
    if (S().onBox) S().onBox(S().boxes.back());
}

// Turns do not nest: each must be closed by EndStoredFileTurn before the next begins, and a breach
// aborts the process.
void BeginStoredFileTurn() {
    if (S().inTurn) {
        std::fprintf(stderr, "headless host: a stored-file turn begun inside another\n");
        std::abort();
    }
    S().inTurn = true;
    ++S().turnsBegun;
}

bool EndStoredFileTurn(bool written) {
    if (!S().inTurn) {
        std::fprintf(stderr, "headless host: a stored-file turn ended that was not begun\n");
        std::abort();
    }
    // Cleared before the hook runs, so the hook sees no open turn and may begin one itself.
    S().inTurn = false;
    // A turn that wrote nothing succeeds even while keeping is refused, and is not counted as
    // kept.
    if (!written) return true;
    ++S().turnsKept;
    if (S().onKeep) S().onKeep();
    // Read after the hook, so a hook calling RefuseToKeepFiles decides the result of this same
    // turn. A refused turn has already been counted in turnsKept.
    return !S().refuseKeeping;
}

// Offers scripted answers to commit one by one until it accepts one. If it rejects the first of
// three and accepts the second, the dialog counts as shown once and the third answer stays for the
// next dialog.
bool ShowNameDialog(WindowHandle owner, NameDialogCommit commit) {
    if (owner == nullptr || owner != S().window.get() || S().nameAnswers.empty()) return false;
    ++S().namesShown;
    while (!S().nameAnswers.empty()) {
        std::string answer = std::move(S().nameAnswers.front());
        S().nameAnswers.pop_front();
        if (commit(answer.c_str())) return true;
    }
    // The script ran out with the dialog open: from here on it cannot be shown.
    return false;
}

}  // namespace platform
