// A small X11 helper for the real-window checks, which run under Xvfb with no window manager.
//
//   xhelper wait <title> <timeout-ms>   prints the id of a viewable window with that title
//   xhelper close <title>               asks that window to close (WM_DELETE_WINDOW), as a
//                                       window manager's close button does; xdotool's
//                                       windowclose would destroy it instead
//   xhelper shot <out.bmp>              the whole screen as a 24-bit BMP
//   xhelper geometry <title>            prints the window's root x, y, width and height
//   xhelper icon <title>                prints "icon W H COLOURS" for each picture of the
//                                       window's _NET_WM_ICON; status 1 when it has none
//   xhelper closable <title>            prints "closable yes" or "closable no": whether the
//                                       window lets a window manager offer to close it
//                                       (its _MOTIF_WM_HINTS functions)
//   xhelper keysyms <name>...           gives each keysym (eacute, EuroSign, ...) a keycode of
//                                       its own that had none, as a keyboard layout with those
//                                       characters has; xdotool then types them with that key
//                                       instead of remapping a key for each one it types, which
//                                       a program reading the keymap late can miss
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
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "raster/bitmap.h"
#include "raster/bmp.h"
#include "x11/find_window.h"

namespace {

using x11::FindViewable;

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
    x11::Area area;
    if (!x11::AreaOf(display, FindViewable(display, DefaultRootWindow(display), title), area)) {
        std::fprintf(stderr, "xhelper: no window titled \"%s\"\n", title.c_str());
        return 1;
    }
    std::printf("%d %d %d %d\n", area.x, area.y, area.width, area.height);
    return 0;
}

// The whole value of a 32-bit property, as the longs Xlib hands back; empty when it is not set.
std::vector<unsigned long> CardinalProperty(Display* display, ::Window window, const char* name) {
    const Atom property = XInternAtom(display, name, False);
    std::vector<unsigned long> values;
    long offset = 0;
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, offset, 65536, False, AnyPropertyType,
                               &type, &format, &count, &after, &data) != Success) {
            break;
        }
        if (data != nullptr && format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            values.insert(values.end(), longs, longs + count);
        }
        if (data != nullptr) XFree(data);
        if (format != 32 || after == 0) break;
        offset += static_cast<long>(count);
    }
    return values;
}

::Window Named(Display* display, const std::string& title) {
    const ::Window window = FindViewable(display, DefaultRootWindow(display), title);
    if (window == 0) std::fprintf(stderr, "xhelper: no window titled \"%s\"\n", title.c_str());
    return window;
}

int Icon(Display* display, const std::string& title) {
    const ::Window window = Named(display, title);
    if (window == 0) return 1;
    const std::vector<unsigned long> icon = CardinalProperty(display, window, "_NET_WM_ICON");
    int pictures = 0;
    // Width, height, then width times height ARGB pixels, for each picture.
    for (std::size_t at = 0; at + 2 <= icon.size();) {
        const unsigned long w = icon[at];
        const unsigned long h = icon[at + 1];
        if (w == 0 || h == 0 || w > 1024 || h > 1024 || icon.size() - at - 2 < w * h) break;
        std::set<unsigned long> colours(icon.begin() + static_cast<long>(at + 2),
                                        icon.begin() + static_cast<long>(at + 2 + w * h));
        std::printf("icon %lu %lu %zu\n", w, h, colours.size());
        ++pictures;
        at += 2 + w * h;
    }
    if (pictures == 0) std::fprintf(stderr, "xhelper: \"%s\" has no icon\n", title.c_str());
    return pictures > 0 ? 0 : 1;
}

int Closable(Display* display, const std::string& title) {
    const ::Window window = Named(display, title);
    if (window == 0) return 1;
    // Flags, functions, decorations, input mode, status; functions count when flag 1 is set,
    // and with bit 1 (all) set the other bits name what is taken away. Bit 0x20 is close.
    const std::vector<unsigned long> hints = CardinalProperty(display, window, "_MOTIF_WM_HINTS");
    bool closable = true;
    if (hints.size() >= 2 && (hints[0] & 1u) != 0) {
        const bool all = (hints[1] & 1u) != 0;
        const bool close = (hints[1] & 0x20u) != 0;
        closable = all != close;
    }
    std::printf("closable %s\n", closable ? "yes" : "no");
    return 0;
}

int BindKeysyms(Display* display, char** names, int count) {
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display, &first, &last);
    int perCode = 0;
    KeySym* map =
        XGetKeyboardMapping(display, static_cast<KeyCode>(first), last - first + 1, &perCode);
    if (map == nullptr) return 1;
    int status = 0;
    int code = first;
    for (int i = 0; i < count && status == 0; ++i) {
        const KeySym sym = XStringToKeysym(names[i]);
        if (sym == NoSymbol) {
            std::fprintf(stderr, "xhelper: no keysym %s\n", names[i]);
            status = 1;
            break;
        }
        // The next keycode with no keysym at all.
        for (; code <= last; ++code) {
            bool empty = true;
            for (int k = 0; k < perCode; ++k)
                empty = empty && map[(code - first) * perCode + k] == NoSymbol;
            if (empty) break;
        }
        if (code > last) {
            std::fprintf(stderr, "xhelper: no free keycode for %s\n", names[i]);
            status = 1;
            break;
        }
        KeySym syms[2] = {sym, sym};
        XChangeKeyboardMapping(display, code, 2, syms, 1);
        map[(code - first) * perCode] = sym;
        ++code;
    }
    XFree(map);
    XSync(display, False);
    return status;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: xhelper wait <title> <timeout-ms> | close <title> | shot <out.bmp> | "
                 "geometry <title> | icon <title> | closable <title> | keysyms <name>...\n");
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
    } else if (command == "icon" && argc == 3) {
        status = Icon(display, argument);
    } else if (command == "closable" && argc == 3) {
        status = Closable(display, argument);
    } else if (command == "keysyms") {
        status = BindKeysyms(display, argv + 2, argc - 2);
    } else {
        status = Usage();
    }
    XCloseDisplay(display);
    return status;
}
