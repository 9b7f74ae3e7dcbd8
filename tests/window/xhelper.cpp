// A small X11 helper for the real-window checks, which run under Xvfb with no window manager.
//
//   xhelper wait <title> <timeout-ms>   prints the id of a viewable window with that title
//   xhelper close <title>               asks that window to close (WM_DELETE_WINDOW), as a
//                                       window manager's close button does; xdotool's
//                                       windowclose would destroy it instead
//   xhelper shot <out.bmp>              the whole screen as a 24-bit BMP
//   xhelper geometry <title>            prints the window's root x, y, width and height
//   xhelper autorepeat on|off           the keyboard's auto-repeat for the whole display, so
//                                       a key held down by xdotool sends a single press
//
// Exit status 0 on success, 1 when the window is not there (or the shot cannot be written),
// 2 on bad usage.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "raster/bitmap.h"
#include "raster/bmp.h"

namespace {

std::string TitleOf(Display* display, ::Window window) {
    // The UTF-8 title first, as toolkits set both; the old one otherwise.
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && type == utf8 && format == 8) {
        title.assign(reinterpret_cast<char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    if (!title.empty()) return title;
    char* name = nullptr;
    if (XFetchName(display, window, &name) && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

// Depth-first below root, so it also finds windows a window manager has reparented.
::Window FindViewable(Display* display, ::Window parent, const std::string& title) {
    ::Window root = 0;
    ::Window up = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    ::Window found = 0;
    // Top of the stacking order first.
    for (unsigned int i = count; i-- > 0 && found == 0;) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
        if (attributes.map_state != IsViewable) continue;
        if (TitleOf(display, children[i]) == title) {
            found = children[i];
        } else {
            found = FindViewable(display, children[i], title);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

// A destroyed window between listing and asking is an error the checks may ignore.
int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

int Wait(Display* display, const std::string& title, long timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const ::Window window = FindViewable(display, DefaultRootWindow(display), title);
        if (window != 0) {
            std::printf("%lu\n", static_cast<unsigned long>(window));
            return 0;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::fprintf(stderr, "xhelper: no window titled \"%s\"\n", title.c_str());
    return 1;
}

int Close(Display* display, const std::string& title) {
    const ::Window window = FindViewable(display, DefaultRootWindow(display), title);
    if (window == 0) {
        std::fprintf(stderr, "xhelper: no window titled \"%s\"\n", title.c_str());
        return 1;
    }
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

int ChannelOf(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    const unsigned long max = mask >> shift;
    return static_cast<int>(((pixel & mask) >> shift) * 255 / max);
}

int Shot(Display* display, const std::string& path) {
    const ::Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "xhelper: cannot read the screen\n");
        return 1;
    }
    raster::Bitmap bitmap(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
        raster::Pixel* row = bitmap.Row(y);
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const int r = ChannelOf(pixel, image->red_mask);
            const int g = ChannelOf(pixel, image->green_mask);
            const int b = ChannelOf(pixel, image->blue_mask);
            row[x] = raster::ToPixel(raster::Rgb(r, g, b));
        }
    }
    XDestroyImage(image);
    if (!raster::SaveBmp(path, bitmap)) {
        std::fprintf(stderr, "xhelper: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int Geometry(Display* display, const std::string& title) {
    const ::Window window = FindViewable(display, DefaultRootWindow(display), title);
    XWindowAttributes attributes;
    if (window == 0 || !XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "xhelper: no window titled \"%s\"\n", title.c_str());
        return 1;
    }
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: xhelper wait <title> <timeout-ms> | close <title> | shot <out.bmp> | "
                 "geometry <title> | autorepeat on|off\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string command = argv[1];
    const std::string argument = argv[2];
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xhelper: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    int status = 2;
    if (command == "wait" && argc == 4) {
        status = Wait(display, argument, std::strtol(argv[3], nullptr, 10));
    } else if (command == "close" && argc == 3) {
        status = Close(display, argument);
    } else if (command == "shot" && argc == 3) {
        status = Shot(display, argument);
    } else if (command == "geometry" && argc == 3) {
        status = Geometry(display, argument);
    } else if (command == "autorepeat" && argc == 3 && (argument == "on" || argument == "off")) {
        if (argument == "on") {
            XAutoRepeatOn(display);
        } else {
            XAutoRepeatOff(display);
        }
        XSync(display, False);
        status = 0;
    } else {
        status = Usage();
    }
    XCloseDisplay(display);
    return status;
}
