#pragma once
// What WinMain hands the Windows host before the game starts.

namespace platform::win32 {

// Stores the program's module handle (the instance the window class and the resources belong to)
// and asks for 1 ms timer resolution; Shutdown gives the resolution back.
void Startup(void* moduleHandle);
void Shutdown();

}  // namespace platform::win32
