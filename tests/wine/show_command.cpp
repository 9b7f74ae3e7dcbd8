// The game as a launcher set to "Run: Minimized" or "Run: Maximized" starts it, for the Wine
// check. Windows applies such a show command to the program's first ShowWindow; Wine 8 does not,
// so this entry point does it: the first time a window of the thread is shown, it is minimized
// (min) or maximized (max) at once, before ShowWindow returns to the host. With min-held the
// window stays minimized through whatever the host does to restore it, until the player
// restores it 1.5 s later: the canvas then attaches while the window has no client area.
// Usage: zentrix_show_command.exe min|max|min-held

#include <cstring>

#include "platform/host.h"
#include "platform/win32/win32_host.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

int showCommand = SW_SHOWNORMAL;
bool holdMinimized = false;
HWND shown = nullptr;  // the first window shown, once it is

// The player restores the window.
void CALLBACK PlayerRestores(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    holdMinimized = false;
    ShowWindow(shown, SW_RESTORE);
}

LRESULT CALLBACK AfterWindowProc(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_WINDOWPOSCHANGED &&
        GetParent(sent->hwnd) == nullptr) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(sent->lParam);
        if (shown == nullptr && (pos->flags & SWP_SHOWWINDOW) != 0) {
            shown = sent->hwnd;
            ShowWindow(shown, showCommand);
            if (holdMinimized) SetTimer(nullptr, 0, 1500, PlayerRestores);
        } else if (holdMinimized && sent->hwnd == shown && !IsIconic(shown)) {
            ShowWindow(shown, SW_SHOWMINNOACTIVE);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR commandLine,
                   int /*showMode*/) {
    if (std::strstr(commandLine, "min") != nullptr) showCommand = SW_SHOWMINNOACTIVE;
    holdMinimized = std::strstr(commandLine, "min-held") != nullptr;
    if (std::strstr(commandLine, "max") != nullptr) showCommand = SW_SHOWMAXIMIZED;
    if (showCommand == SW_SHOWNORMAL) return 2;
    HHOOK hook =
        SetWindowsHookExA(WH_CALLWNDPROCRET, AfterWindowProc, nullptr, GetCurrentThreadId());
    if (hook == nullptr) return 3;
    platform::win32::Startup(instance);
    const int result = platform::GameMain();
    platform::win32::Shutdown();
    UnhookWindowsHookEx(hook);
    return result;
}
