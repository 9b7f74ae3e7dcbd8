// The Windows entry point: hands the module handle to the host and runs the game.

#include "platform/host.h"
#include "platform/win32/win32_host.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int /*showMode*/) {
    platform::win32::Startup(instance);
    int result = platform::GameMain();
    platform::win32::Shutdown();
    return result;
}
