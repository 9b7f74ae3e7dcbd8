// The Windows host: the seam over real USER and GDI.

#include "platform/win32/win32_host.h"

#include <algorithm>
#include <cstring>
#include <string>
#ifdef ZENTRIX_FRAME_LOG
#include <cstdio>
#include <vector>
#endif

#include "platform/host.h"
#include "platform/name_dialog_keys.h"
#include "platform/windows_1252.h"
#include "res/resource.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it builds on.
#include <mmsystem.h>

// The seam's names collide with the A/W macros of windows.h; the host calls the A functions.
#undef MessageBox
#undef PeekMessage
#undef DispatchMessage

namespace platform {

struct Window {
    HWND hwnd = nullptr;  // null once the system has destroyed the window
    WindowProc proc = nullptr;
};

namespace {

constexpr char kClassName[] = "ZentrixWndClass";
// The edit box's limit: 45 characters and the terminator.
constexpr int kNameBufferSize = 46;

HINSTANCE moduleHandle = nullptr;
// The game has one window; the window procedure finds it here.
Window theWindow;
NameDialogCommit dialogCommit = nullptr;
// The keys held back in the open name dialog, and the edit box's own procedure under ours.
NameDialogKeys dialogKeys;
WNDPROC nameEditProc = nullptr;
// The characters that TranslateMessage made of a held-back key press come straight after it.
bool dropCharacters = false;

// On a scaled desktop the window is enlarged by the whole part of the scale factor (2 at 200 %
// and 250 %, 1 at 100 % and 150 %), pixel for pixel: the game keeps its 640 by 480 window and
// its client size in its own pixels, and the host turns them into the screen's here.
int scale = 1;
int outerSize[2] = {0, 0};  // the window's outer size as the game asked for it

// The whole part of the window's scale: from its monitor's DPI where Windows has
// GetDpiForWindow (Windows 10), else from the desktop's.
int WholeScale(HWND hwnd) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpi = reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    int dpi = getDpi != nullptr ? static_cast<int>(getDpi(hwnd)) : 0;
    if (dpi <= 0) {
        HDC screen = GetDC(nullptr);
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    int whole = std::max(1, dpi / USER_DEFAULT_SCREEN_DPI);
    // No larger than the monitor's work area holds (a small screen at a large scale).
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
        const RECT& area = monitor.rcWork;
        while (whole > 1 && (outerSize[0] * whole > area.right - area.left ||
                             outerSize[1] * whole > area.bottom - area.top)) {
            --whole;
        }
    }
    return whole;
}

void SizeForScale(HWND hwnd, int x, int y, UINT flags) {
    SetWindowPos(hwnd, nullptr, x, y, outerSize[0] * scale, outerSize[1] * scale,
                 flags | SWP_NOZORDER | SWP_NOACTIVATE);
}

static_assert(sizeof(MSG) <= sizeof(Message::native), "MSG must fit in Message::native");

MSG& NativeOf(Message& message) {
    return *reinterpret_cast<MSG*>(message.native);
}
const MSG& NativeOf(const Message& message) {
    return *reinterpret_cast<const MSG*>(message.native);
}

// Turns a native message into the game's; kind Other for everything the game does not read.
Message Classify(UINT msg, WPARAM wParam, LPARAM lParam) {
    Message m;
    switch (msg) {
        case WM_PAINT:
            m.kind = MessageKind::Paint;
            break;
        case WM_CLOSE:
            m.kind = MessageKind::Close;
            break;
        case WM_KEYDOWN:
            m.kind = MessageKind::KeyDown;
            m.code = static_cast<std::uint32_t>(wParam);
            break;
        case WM_KEYUP:
            m.kind = MessageKind::KeyUp;
            m.code = static_cast<std::uint32_t>(wParam);
            break;
        case WM_COMMAND:
            m.kind = MessageKind::Command;
            m.code = LOWORD(wParam);
            break;
        case WM_MOUSEMOVE:
            m.kind = MessageKind::MouseMove;
            m.x = static_cast<std::uint16_t>(LOWORD(lParam) / scale);
            m.y = static_cast<std::uint16_t>(HIWORD(lParam) / scale);
            break;
        default:
            break;
    }
    return m;
}

// The keys the game's procedure saw go down and not yet up, by virtual-key code.
bool keyHeld[256] = {};

// A key released while a menu, a box or another window has the keyboard never reaches the game
// window, and the ship would keep flying or firing after: each key the procedure saw go down and
// not up is released now, through its own key-up path, as the key-up the system would have sent.
void ReleaseHeldKeys(HWND hwnd) {
    for (UINT vk = 0; vk < 256; ++vk) {
        if (!keyHeld[vk]) continue;
        keyHeld[vk] = false;
        const UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
        // Repeat count 1, the scan code, the key was down and is going up.
        const LPARAM bits = static_cast<LPARAM>(1u | (scan & 0xFFu) << 16 | 1u << 30 | 1u << 31);
        SendMessageA(hwnd, WM_KEYUP, vk, bits);
    }
}

LRESULT CALLBACK GameWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) theWindow.hwnd = hwnd;
    if ((msg == WM_KEYDOWN || msg == WM_KEYUP) && wParam < 256) keyHeld[wParam] = msg == WM_KEYDOWN;
    // The window loses the keyboard: a menu loop starts, a box or dialog takes the focus, or
    // another window is activated.
    if (msg == WM_ENTERMENULOOP || msg == WM_KILLFOCUS ||
        (msg == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE)) {
        ReleaseHeldKeys(hwnd);
    }
    // Moved to a monitor of another scale: the window takes that one's whole part.
    if (msg == WM_DPICHANGED) {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(hwnd, nullptr, suggested->left, suggested->top, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        scale = WholeScale(hwnd);
        SizeForScale(hwnd, 0, 0, SWP_NOMOVE);
        return 0;
    }
    if (msg == WM_NCDESTROY) {
        theWindow.hwnd = nullptr;
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    // The destroy notification only gets the default processing: the game's loops end on its
    // quit flag, so no quit message is posted.
    if (msg != WM_DESTROY && theWindow.proc != nullptr) {
        Message m = Classify(msg, wParam, lParam);
        MSG& native = NativeOf(m);
        native.hwnd = hwnd;
        native.message = msg;
        native.wParam = wParam;
        native.lParam = lParam;
        if (theWindow.proc(m)) return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The game's texts are bytes of the Windows code page whatever code page the system runs, so the
// host speaks UTF-16 to the system and converts at its edge.
std::wstring Wide(const char* text) {
    std::wstring wide;
    for (const char* p = text; *p != '\0'; ++p)
        wide += static_cast<wchar_t>(Windows1252ToUnicode(static_cast<unsigned char>(*p)));
    return wide;
}

// The edit box's text as bytes of the code page: the first 45 characters it has of it.
std::string NameBytes(HWND edit) {
    wchar_t text[kNameBufferSize] = {};
    GetWindowTextW(edit, text, kNameBufferSize);
    std::string bytes;
    for (const wchar_t* p = text; *p != L'\0'; ++p) {
        const int byte = UnicodeToWindows1252(static_cast<char32_t>(*p));
        if (byte >= 0) bytes += static_cast<char>(byte);
    }
    return bytes;
}

// Whether the box takes a typed character: it turns letters to upper case, and it holds only
// what the code page has, as the name is saved in it. Control characters (Backspace, Ctrl+A)
// are editing, not text.
bool NameTakes(wchar_t typed) {
    if (typed < 0x20 || typed == 0x7F) return true;
    const auto upper = static_cast<wchar_t>(
        reinterpret_cast<ULONG_PTR>(CharUpperW(reinterpret_cast<LPWSTR>(typed))));
    return UnicodeToWindows1252(static_cast<char32_t>(upper)) >= 0;
}

// The name box under the dialog: keys that were down when it opened type nothing until they
// are released, and characters the code page lacks do not go in.
LRESULT CALLBACK NameEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_KEYDOWN:
            dropCharacters = !dialogKeys.Types(static_cast<int>(wParam));
            if (dropCharacters) return 0;
            break;
        case WM_KEYUP:
            dialogKeys.Released(static_cast<int>(wParam));
            break;
        case WM_CHAR:
            if (dropCharacters || !NameTakes(static_cast<wchar_t>(wParam))) return 0;
            break;
        default:
            break;
    }
    return CallWindowProcW(nameEditProc, edit, msg, wParam, lParam);
}

INT_PTR CALLBACK NameDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM /*lParam*/) {
    switch (msg) {
        case WM_INITDIALOG: {
            // Straight into the name box: left to the system, the focus lands on the button and
            // the first keys typed are lost.
            HWND edit = GetDlgItem(dialog, IDC_NAME);
            nameEditProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NameEditProc)));
            SetFocus(edit);
            return FALSE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_ENTER) {
                const std::string text = NameBytes(GetDlgItem(dialog, IDC_NAME));
                if (dialogCommit != nullptr && dialogCommit(text.c_str())) EndDialog(dialog, 0);
            }
            // Every other command, Escape's cancel included, leaves the dialog open.
            return TRUE;
        default:
            return FALSE;
    }
}

#ifdef ZENTRIX_FRAME_LOG
// The measuring build only: the times of the first presents, in microseconds, written once to
// frame_times.txt in the current folder (tests/wine/measure_frame_period.sh reads them).
void LogPresent() {
    constexpr std::size_t kFrames = 600;
    static std::vector<long long> times;
    if (times.size() >= kFrames) return;
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    times.push_back(now.QuadPart * 1000000 / frequency.QuadPart);
    if (times.size() < kFrames) return;
    if (std::FILE* f = std::fopen("frame_times.txt", "w")) {
        for (long long t : times) std::fprintf(f, "%lld\n", t);
        std::fclose(f);
    }
}
#endif

}  // namespace

namespace win32 {

void Startup(void* module) {
    moduleHandle = static_cast<HINSTANCE>(module);
    // GetTickCount moves in steps of about 16 ms, too coarse for a 15 ms frame budget.
    timeBeginPeriod(1);
}

void Shutdown() {
    timeEndPeriod(1);
}

}  // namespace win32

WindowHandle CreateGameWindow(const char* title, int outerWidth, int outerHeight, WindowProc proc) {
    WNDCLASSA wc = {};
    wc.style = 0;
    wc.lpfnWndProc = GameWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = moduleHandle;
    // The program's icon in the title bar, the taskbar and Alt+Tab, as Explorer shows the file.
    wc.hIcon = LoadIconA(moduleHandle, MAKEINTRESOURCEA(IDI_ZENTRIX));
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszMenuName = MAKEINTRESOURCEA(IDR_MENU);
    wc.lpszClassName = kClassName;
    RegisterClassA(&wc);

    theWindow.proc = proc;
    outerSize[0] = outerWidth;
    outerSize[1] = outerHeight;
    HWND hwnd = CreateWindowExA(0, kClassName, title,
                                WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                                outerWidth, outerHeight, nullptr, nullptr, moduleHandle, nullptr);
    if (hwnd != nullptr) {
        scale = WholeScale(hwnd);
        if (scale > 1) SizeForScale(hwnd, 0, 0, SWP_NOMOVE);
    }
    return &theWindow;
}

void ShowGameWindow(WindowHandle window) {
    if (window == nullptr || window->hwnd == nullptr) return;
    // The first ShowWindow follows the launcher's show command (a shortcut set to "Run:
    // Minimized" or "Maximized"), the second the game's: the window has one size, and the canvas
    // takes the client area it finds. One still minimized or maximized is restored.
    ShowWindow(window->hwnd, SW_SHOWNORMAL);
    ShowWindow(window->hwnd, SW_SHOWNORMAL);
    if (IsIconic(window->hwnd) || IsZoomed(window->hwnd)) ShowWindow(window->hwnd, SW_RESTORE);
}

void GetClientSize(WindowHandle window, int& width, int& height) {
    RECT r = {};
    if (window != nullptr && window->hwnd != nullptr) {
        HWND hwnd = window->hwnd;
        GetClientRect(hwnd, &r);
        if (IsIconic(hwnd)) {
            // A minimized window has no client area: tell the one it gets back when restored,
            // its normal outer size less the frame, bars and menu.
            WINDOWPLACEMENT placement = {};
            placement.length = sizeof placement;
            RECT frame = {};
            const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & ~WS_MINIMIZE;
            const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
            if (GetWindowPlacement(hwnd, &placement) &&
                AdjustWindowRectEx(&frame, style, GetMenu(hwnd) != nullptr, exStyle)) {
                const RECT& outer = placement.rcNormalPosition;
                r = {0, 0, (outer.right - outer.left) - (frame.right - frame.left),
                     (outer.bottom - outer.top) - (frame.bottom - frame.top)};
            }
        }
    }
    // In the game's pixels: the whole ones the enlarged frame fills.
    width = r.right > r.left ? (r.right - r.left) / scale : 0;
    height = r.bottom > r.top ? (r.bottom - r.top) / scale : 0;
}

void DestroyGameWindow(WindowHandle window) {
    if (window != nullptr && window->hwnd != nullptr) DestroyWindow(window->hwnd);
}

void ValidateWindow(WindowHandle window) {
    if (window == nullptr || window->hwnd == nullptr) return;
    PAINTSTRUCT ps;
    BeginPaint(window->hwnd, &ps);
    EndPaint(window->hwnd, &ps);
}

bool PeekMessage(Message& message) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    message = Classify(msg.message, msg.wParam, msg.lParam);
    std::memcpy(message.native, &msg, sizeof msg);
    return true;
}

void TranslateMessage(const Message& message) {
    ::TranslateMessage(&NativeOf(message));
}

void DispatchMessage(const Message& message) {
    DispatchMessageA(&NativeOf(message));
}

std::uint32_t GetTickCount() {
    return timeGetTime();
}

void Sleep(std::uint32_t milliseconds) {
    ::Sleep(milliseconds);
}

std::uint16_t GetAsyncKeyState(int virtualKey) {
    return static_cast<std::uint16_t>(::GetAsyncKeyState(virtualKey));
}

void SetCursorPos(int x, int y) {
    ::SetCursorPos(x * scale, y * scale);
}

std::string ProgramFolder() {
    std::wstring folder(32768, L'\0');
    const DWORD length =
        GetModuleFileNameW(nullptr, folder.data(), static_cast<DWORD>(folder.size()));
    if (length == 0 || length >= folder.size()) return {};
    folder.resize(length);
    const std::size_t slash = folder.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {};
    folder.resize(slash + 1);
    // The file functions take paths in the system's ANSI code page; a folder it cannot spell is
    // taken in its short form, which it can.
    const auto ansi = [](const std::wstring& wide) {
        BOOL lossy = FALSE;
        const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1,
                                             nullptr, 0, nullptr, &lossy);
        if (size <= 1 || lossy) return std::string();
        std::string narrow(static_cast<std::size_t>(size), '\0');
        WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.c_str(), -1, narrow.data(), size,
                            nullptr, nullptr);
        narrow.pop_back();  // the terminator
        return narrow;
    };
    std::string narrow = ansi(folder);
    if (!narrow.empty()) return narrow;
    std::wstring shortFolder(32768, L'\0');
    const DWORD n = GetShortPathNameW(folder.c_str(), shortFolder.data(),
                                      static_cast<DWORD>(shortFolder.size()));
    if (n == 0 || n >= shortFolder.size()) return {};
    shortFolder.resize(n);
    return ansi(shortFolder);
}

void Present(WindowHandle window, const raster::Bitmap& backBuffer) {
    if (window == nullptr || window->hwnd == nullptr || !backBuffer) return;
    // The raster's 0x00RRGGBB pixels are the byte order of a 32-bit BI_RGB DIB, so the rows go
    // out as they are; a negative height makes the DIB top-down like the raster.
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = backBuffer.Width();
    info.bmiHeader.biHeight = -backBuffer.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(window->hwnd);
    if (scale > 1) {
        // Enlarged on a scaled desktop: each pixel a square of its own colour, no smoothing.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, 0, 0, backBuffer.Width() * scale, backBuffer.Height() * scale, 0, 0,
                      backBuffer.Width(), backBuffer.Height(), backBuffer.Data(), &info,
                      DIB_RGB_COLORS, SRCCOPY);
    } else {
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(backBuffer.Width()),
                          static_cast<DWORD>(backBuffer.Height()), 0, 0, 0,
                          static_cast<UINT>(backBuffer.Height()), backBuffer.Data(), &info,
                          DIB_RGB_COLORS);
    }
    ReleaseDC(window->hwnd, dc);
    // The frame to the screen now. Wine draws a window's DC into a surface of its own and hands
    // that to the X server only where the thread looks for messages and would wait (GdiFlush is a
    // no-op there): without this the frame waited for the next pass's drain, a frame late. A
    // wait of no time, which on Windows only looks at the queue; nothing is removed or dispatched.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
#ifdef ZENTRIX_FRAME_LOG
    LogPresent();
#endif
}

void MessageBox(const char* text, const char* caption, WindowHandle owner) {
    if (theWindow.hwnd != nullptr) ReleaseHeldKeys(theWindow.hwnd);  // the box takes the keyboard
    const HWND ownerWindow =
        owner != nullptr && owner->hwnd != nullptr && IsWindow(owner->hwnd) ? owner->hwnd : nullptr;
    MessageBoxW(ownerWindow, Wide(text).c_str(), Wide(caption).c_str(), MB_OK);
}

// The folder is on disk: a written file is kept already.
void BeginStoredFileTurn() {}

bool EndStoredFileTurn(bool) {
    return true;
}

bool ShowNameDialog(WindowHandle owner, NameDialogCommit commit) {
    if (owner == nullptr || owner->hwnd == nullptr || !IsWindow(owner->hwnd)) return false;
    dialogCommit = commit;
    // The keys down now, as the keyboard has them: the fire key held to the end of the game is
    // among them, and the desktop would repeat it into the box.
    dialogKeys = NameDialogKeys();
    dropCharacters = false;
    for (int vk = 0x08; vk < 256; ++vk) {
        if ((::GetAsyncKeyState(vk) & 0x8000) != 0) dialogKeys.HeldAtOpen(vk);
    }
    ReleaseHeldKeys(owner->hwnd);  // the dialog takes the keyboard
    INT_PTR result =
        DialogBoxParamW(moduleHandle, MAKEINTRESOURCEW(IDD_NAME), owner->hwnd, NameDialogProc, 0);
    dialogCommit = nullptr;
    return result != -1;
}

}  // namespace platform
