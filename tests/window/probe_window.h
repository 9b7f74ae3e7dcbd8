#pragma once
// What the two host probes share: the window they open as the game opens its own, and the frame
// they present in it.

#include <string>

#include "platform/host.h"
#include "raster/bitmap.h"

namespace probe {

// Every pixel tells where it is, so a screenshot shows both the place and the byte order.
inline raster::Bitmap Frame(int width, int height) {
    raster::Bitmap frame(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) frame.SetColor(x, y, raster::Rgb(x, y, 0x80 | (x >> 8)));
    return frame;
}

// Opens and shows the window at the game's outer size; the check script reads the client size
// from the "client W H" line that log gets. The window is set before it is shown, as the
// procedure may need it for the first paint.
inline void Open(const char* title, platform::WindowProc proc, platform::WindowHandle& window,
                 int& width, int& height, void (*log)(const std::string&)) {
    window = platform::CreateGameWindow(title, 640, 480, proc);
    platform::ShowGameWindow(window);
    platform::GetClientSize(window, width, height);
    log("client " + std::to_string(width) + " " + std::to_string(height));
}

// Hands every waiting message to the window's procedure.
inline void Pump() {
    platform::Message m;
    while (platform::PeekMessage(m)) {
        platform::TranslateMessage(m);
        platform::DispatchMessage(m);
    }
}

}  // namespace probe
