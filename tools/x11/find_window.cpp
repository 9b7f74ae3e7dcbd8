/*
 * Searches a window tree by exact title and measures the match in root coordinates. FindViewable
 * compares TitleOf for a viewable child and descends into it only when the titles differ; parent
 * itself is not tested. AreaOf turns the 0 of a failed search into false, so the two calls can be
 * chained.
 */
#include "x11/find_window.h"

namespace x11 {

std::string TitleOf(Display* display, ::Window window) {
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    // The length counts 32-bit units, so 1024 reads at most 4096 bytes; with format 8, count is in
    // bytes.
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

::Window FindViewable(Display* display, ::Window parent, const std::string& title) {
    ::Window root = 0;
    ::Window up = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return 0;
    ::Window found = 0;
    // XQueryTree lists children bottom to top, hence the countdown: a count of 3 visits 2, 1, 0.
    for (unsigned int i = count; i-- > 0 && found == 0;) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes)) continue;
        // Skipping the whole subtree loses nothing, as a window under an unmapped ancestor is not
        // viewable.
        if (attributes.map_state != IsViewable) continue;
        found = TitleOf(display, children[i]) == title
                    ? children[i]
                    : FindViewable(display, children[i], title);
    }
    if (children != nullptr) XFree(children);
    return found;
}

bool AreaOf(Display* display, ::Window window, Area& area) {
    XWindowAttributes attributes;
    if (window == 0 || !XGetWindowAttributes(display, window, &attributes)) return false;
    ::Window child = 0;
    // The attributes give a position relative to the parent, so the window's own origin is
    // translated to the root instead.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &area.x, &area.y,
                          &child);
    area.width = attributes.width;
    area.height = attributes.height;
    return true;
}

}  // namespace x11
