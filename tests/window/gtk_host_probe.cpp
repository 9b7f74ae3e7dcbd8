// Drives the Linux host directly, for the real-window check: it shows a frame of known pixels,
// logs every message it gets and the key state at each key, and on keys of its own opens the
// name dialog (N), a message box (M) or places the cursor (P). Its log goes to stdout; it
// ends with status 0 on a close request.

#include <gtk/gtk.h>

#include <cstdio>
#include <string>

#include "platform/host.h"
#include "platform/keys.h"
#include "probe_window.h"

namespace {

bool closed = false;
bool inBox = false;
platform::WindowHandle window = nullptr;

void Log(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Hex(std::uint16_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", v);
    return text;
}

// The game's rule: a name with one character that is not a space.
bool Commit(const char* text) {
    const std::string name = text;
    Log("commit '" + name + "'");
    return name.find_first_not_of(' ') != std::string::npos;
}

void OnKeyDown(std::uint32_t code) {
    using platform::VkForLetter;
    const std::uint16_t first = platform::GetAsyncKeyState(static_cast<int>(code));
    const std::uint16_t second = platform::GetAsyncKeyState(static_cast<int>(code));
    Log("down " + std::to_string(code) + " " + Hex(first) + " " + Hex(second));
    if (code == static_cast<std::uint32_t>(VkForLetter('n'))) {
        const bool shown = platform::ShowNameDialog(window, Commit);
        Log(std::string("dialog ") + (shown ? "accepted" : "not shown"));
    } else if (code == static_cast<std::uint32_t>(VkForLetter('m'))) {
        inBox = true;
        platform::MessageBox("Probe box\n                  indented", "Probe");
        inBox = false;
        Log("box closed");
    } else if (code == static_cast<std::uint32_t>(VkForLetter('p'))) {
        // Client (10, 20) of a Windows window at the screen's corner.
        platform::SetCursorPos(3 + 10, 41 + 20);
    }
}

bool ProbeProc(const platform::Message& m) {
    using platform::MessageKind;
    switch (m.kind) {
        case MessageKind::Paint:
            platform::ValidateWindow(window);
            return true;
        case MessageKind::Close:
            Log("close");
            closed = true;
            platform::DestroyGameWindow(window);
            return true;
        case MessageKind::KeyDown:
            OnKeyDown(m.code);
            return true;
        case MessageKind::KeyUp:
            Log("up " + std::to_string(m.code) + " " +
                Hex(platform::GetAsyncKeyState(static_cast<int>(m.code))));
            return true;
        case MessageKind::Command:
            Log("command " + std::to_string(m.code) + (inBox ? " during box" : ""));
            return true;
        case MessageKind::MouseMove:
            Log("move " + std::to_string(m.x) + " " + std::to_string(m.y));
            return true;
        case MessageKind::Other:
            break;
    }
    return false;
}

}  // namespace

int platform::GameMain() {
    int width = 0;
    int height = 0;
    probe::Open("Zentrix!", ProbeProc, window, width, height, Log);
    const raster::Bitmap frame = probe::Frame(width, height);
    while (!closed) {
        probe::Pump();
        Present(window, frame);
        Sleep(10);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) return 1;
    return platform::GameMain();
}
