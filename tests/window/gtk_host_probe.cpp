// Drives the Linux host directly, for the real-window check: it shows a frame of known pixels,
// logs every message it gets and the key state at each key, and on keys of its own opens the
// name dialog (N), a message box (M), a box captioned "High Scores" with the bytes of box.txt
// in the current folder (T), places the cursor (P), or grabs the pointer for the client area (G)
// and lets it go (R). Its log goes to stdout; it ends with status 0 on a close request.

#include <gtk/gtk.h>

#include <cstdio>
#include <fstream>
#include <iterator>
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

// The client area's own window, found through GTK as the host's toplevel holds it.
GdkWindow* ClientAreaWindow() {
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* area = nullptr;
    for (GList* t = toplevels; t != nullptr && area == nullptr; t = t->next) {
        if (g_strcmp0(gtk_window_get_title(GTK_WINDOW(t->data)), "Zentrix!") != 0) continue;
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(t->data));
        GList* boxed =
            GTK_IS_CONTAINER(child) ? gtk_container_get_children(GTK_CONTAINER(child)) : nullptr;
        for (GList* c = boxed; c != nullptr; c = c->next) {
            if (GTK_IS_DRAWING_AREA(c->data)) area = GTK_WIDGET(c->data);
        }
        g_list_free(boxed);
    }
    g_list_free(toplevels);
    return area != nullptr ? gtk_widget_get_window(area) : nullptr;
}

// Every pointer event goes to the client area, wherever the pointer is, as while a button
// pressed there is held; GTK then reports positions outside it, left and above negative.
void GrabPointer(bool grab) {
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    GdkWindow* area = ClientAreaWindow();
    if (!grab) {
        gdk_seat_ungrab(seat);
        Log("pointer let go");
    } else if (area != nullptr &&
               gdk_seat_grab(seat, area, GDK_SEAT_CAPABILITY_ALL_POINTING, FALSE, nullptr, nullptr,
                             nullptr, nullptr) == GDK_GRAB_SUCCESS) {
        Log("pointer grabbed");
    } else {
        Log("pointer not grabbed");
    }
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
    } else if (code == static_cast<std::uint32_t>(VkForLetter('g')) ||
               code == static_cast<std::uint32_t>(VkForLetter('r'))) {
        GrabPointer(code == static_cast<std::uint32_t>(VkForLetter('g')));
    } else if (code == static_cast<std::uint32_t>(VkForLetter('t'))) {
        // The game's box as the check expects it, to hold against the game's own.
        std::ifstream in("box.txt", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        platform::MessageBox(text.c_str(), "High Scores");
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
