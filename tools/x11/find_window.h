// A window on an X display found by its title, as a player sees it: viewable, whichever window
// (a window manager's frame or not) it lies under.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace x11 {

// The window's title: the UTF-8 one (_NET_WM_NAME) first, as toolkits set both; WM_NAME otherwise.
std::string TitleOf(Display* display, ::Window window);

// A viewable window titled `title` below `parent`, depth first and the top of the stacking order
// first, so that it also finds windows a window manager has reparented; 0 when there is none.
::Window FindViewable(Display* display, ::Window parent, const std::string& title);

// Where the window lies on the screen: the root coordinates of its corner and its size.
struct Area {
    int x = 0, y = 0, width = 0, height = 0;
};
bool AreaOf(Display* display, ::Window window, Area& area);

}  // namespace x11
