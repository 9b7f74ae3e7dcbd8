// The Linux host: the seam over GTK 3. GTK is pumped by hand from PeekMessage and its signal
// handlers only queue the game's messages, so game code never runs inside a GTK callback.

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>

#include <bitset>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/host.h"
#include "platform/keys.h"
#include "platform/name_dialog_keys.h"
#include "platform/windows_1252.h"
#include "res/resource.h"

namespace platform {

// The game has one window; its record lives as long as the process, so a handle kept after
// the window is destroyed stays safe to pass.
struct Window {
    GtkWidget* toplevel = nullptr;  // null once GTK has destroyed the window
    GtkWidget* area = nullptr;      // the client area
    WindowProc proc = nullptr;
};

namespace {

constexpr int kClientWidth = 634;
constexpr int kClientHeight = 436;
// The game places the cursor in the screen coordinates of a Windows window standing at the
// screen's top-left corner: 3-pixel frames, a 19-pixel title bar and a 19-pixel menu bar.
constexpr int kWindowsClientLeft = 3;
constexpr int kWindowsClientTop = 3 + 19 + 19;
constexpr int kNameLimit = 45;
constexpr int kEnterResponse = 1;

struct KeyState {
    bool down = false;
    bool pressedSinceQuery = false;
};

Window theWindow;
std::deque<Message> messages;
bool paintQueued = false;  // paint requests are merged, as the system does
std::map<int, KeyState> keys;
// Every key the game window saw go down and not up, by hardware code, whether the game has a
// code for it or not: the name dialog holds these back until they are released.
std::bitset<256> hardwareKeysDown;
// The rule of the name dialog that is open, if one is.
NameDialogKeys* nameDialogKeys = nullptr;
// What the client area shows: the last frame presented, in an image made once for this window,
// which the X server reads straight from our memory where it can (shared memory).
cairo_surface_t* lastFrame = nullptr;
cairo_t* toWindow = nullptr;  // straight onto the window, at the client area: no double buffer
int toWindowX = 0;            // where the client area was in the window when it was made
int toWindowY = 0;

void DropWindowContext() {
    if (toWindow != nullptr) cairo_destroy(toWindow);
    toWindow = nullptr;
}

void Queue(MessageKind kind, std::uint32_t code = 0, int x = 0, int y = 0) {
    messages.push_back(Message::Of(kind, code, x, y));
}

// Without a window manager nobody gives a new window the keyboard, so each takes it itself.
void TakeFocus(GtkWidget* toplevel) {
    if (toplevel == nullptr) return;
    GdkWindow* window = gtk_widget_get_window(toplevel);
    if (window != nullptr && gdk_window_is_viewable(window)) {
        gdk_window_focus(window, GDK_CURRENT_TIME);
    }
}

gboolean OnMapped(GtkWidget* toplevel, GdkEvent*, gpointer) {
    TakeFocus(toplevel);
    return FALSE;
}

// A key released while a menu or a dialog has the keyboard never reaches the game window, so
// the game is told now, or its ship would keep flying.
void ForgetHeldKeys() {
    hardwareKeysDown.reset();
    for (auto& [code, state] : keys) {
        if (!state.down) continue;
        state.down = false;
        Queue(MessageKind::KeyUp, static_cast<std::uint32_t>(code));
    }
}

gboolean OnFocusOut(GtkWidget*, GdkEvent*, gpointer) {
    ForgetHeldKeys();
    return FALSE;
}

// An open menu holds the game still, as the system's menu loop does on Windows.
int openMenus = 0;

void OnMenuShown(GtkWidget*, gpointer) {
    ++openMenus;
    ForgetHeldKeys();
}

void OnMenuHidden(GtkWidget*, gpointer) {
    --openMenus;
}

// The game's virtual-key code of a key, 0 when it has none. The key's unshifted symbol counts,
// so Shift and Caps Lock change nothing, as with the Windows codes.
int VirtualKeyOf(const GdkEventKey* event) {
    guint keyval = event->keyval;
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_window_get_display(event->window));
    guint plain = 0;
    if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                                            static_cast<GdkModifierType>(0), event->group, &plain,
                                            nullptr, nullptr, nullptr)) {
        keyval = plain;
    }
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
        return 'A' + static_cast<int>(keyval - GDK_KEY_a);
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z)
        return 'A' + static_cast<int>(keyval - GDK_KEY_A);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return '0' + static_cast<int>(keyval - GDK_KEY_0);
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12)
        return 0x70 + static_cast<int>(keyval - GDK_KEY_F1);
    switch (keyval) {
        case GDK_KEY_Control_L:
        case GDK_KEY_Control_R:
            return kVkControl;
        case GDK_KEY_Shift_L:
        case GDK_KEY_Shift_R:
            return 0x10;
        case GDK_KEY_Alt_L:
        case GDK_KEY_Alt_R:
            return 0x12;
        case GDK_KEY_BackSpace:
            return 0x08;
        case GDK_KEY_Tab:
            return 0x09;
        case GDK_KEY_Return:
            return 0x0D;
        case GDK_KEY_Escape:
            return 0x1B;
        case GDK_KEY_space:
            return 0x20;
        case GDK_KEY_Left:
            return 0x25;
        case GDK_KEY_Up:
            return 0x26;
        case GDK_KEY_Right:
            return 0x27;
        case GDK_KEY_Down:
            return 0x28;
        default:
            return 0;
    }
}

// Every key is the game's: none reaches GTK's own key handling (F10 would open the menu).
gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer) {
    const bool press = event->type == GDK_KEY_PRESS;
    if (event->hardware_keycode < hardwareKeysDown.size())
        hardwareKeysDown[event->hardware_keycode] = press;
    // Before the name dialog has the keyboard its keys still come here.
    if (!press && nameDialogKeys != nullptr) nameDialogKeys->Released(event->hardware_keycode);
    const int code = VirtualKeyOf(event);
    if (code == 0) {
        Queue(MessageKind::Other);
        return TRUE;
    }
    KeyState& state = keys[code];
    if (press) {
        state.down = true;
        state.pressedSinceQuery = true;
        Queue(MessageKind::KeyDown, static_cast<std::uint32_t>(code));
    } else if (state.down) {
        // A key already forgotten was reported released then.
        state.down = false;
        Queue(MessageKind::KeyUp, static_cast<std::uint32_t>(code));
    }
    return TRUE;
}

gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer) {
    Queue(MessageKind::Close);
    return TRUE;  // the game decides whether the window goes
}

void OnDestroyed(GtkWidget*, gpointer) {
    theWindow.toplevel = nullptr;
    theWindow.area = nullptr;
    DropWindowContext();
}

void OnCommand(GtkMenuItem*, gpointer id) {
    Queue(MessageKind::Command, GPOINTER_TO_UINT(id));
}

// While the pointer is held for the client area (a button pressed there) GTK reports motion
// outside it too, left and above as negative positions that the message's 16 bits would wrap to
// about 65535. Windows tells the window only of moves over its client area, and so does this.
gboolean OnMotion(GtkWidget* area, GdkEventMotion* event, gpointer) {
    if (event->x >= 0 && event->y >= 0 && event->x < gtk_widget_get_allocated_width(area) &&
        event->y < gtk_widget_get_allocated_height(area)) {
        Queue(MessageKind::MouseMove, 0, static_cast<int>(event->x), static_cast<int>(event->y));
    }
    return TRUE;
}

// On a HiDPI screen the window's surface has a whole scale factor above 1, and the frame is
// enlarged by it: pixel for pixel, as a smoothing filter would blur every sprite.
void SetFrameSource(cairo_t* cr) {
    cairo_set_source_surface(cr, lastFrame, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
}

void PaintFrame(cairo_t* cr) {
    if (lastFrame != nullptr) {
        SetFrameSource(cr);
    } else {
        cairo_set_source_rgb(cr, 0, 0, 0);
    }
    cairo_paint(cr);
}

gboolean OnDraw(GtkWidget*, cairo_t* cr, gpointer) {
    PaintFrame(cr);
    if (!paintQueued) {
        paintQueued = true;
        Queue(MessageKind::Paint);
    }
    return TRUE;
}

// A Cairo context on the window itself, made again only when the client area has moved; its
// origin is the client area's corner and it draws nowhere else.
cairo_t* WindowContext() {
    GtkWidget* top = theWindow.toplevel;
    GtkWidget* area = theWindow.area;
    if (top == nullptr || area == nullptr || !gtk_widget_is_drawable(area)) return nullptr;
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(area, top, 0, 0, &x, &y);
    if (toWindow != nullptr && x == toWindowX && y == toWindowY) return toWindow;
    DropWindowContext();
    toWindowX = x;
    toWindowY = y;
    // Deprecated for drawing in GTK's paint cycle, which would double-buffer every frame through
    // a new picture; this present runs outside it and paints each pixel once.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    toWindow = gdk_cairo_create(gtk_widget_get_window(top));
    G_GNUC_END_IGNORE_DEPRECATIONS
    cairo_translate(toWindow, x, y);
    cairo_rectangle(toWindow, 0, 0, gtk_widget_get_allocated_width(area),
                    gtk_widget_get_allocated_height(area));
    cairo_clip(toWindow);
    cairo_set_operator(toWindow, CAIRO_OPERATOR_SOURCE);
    return toWindow;
}

// Copies the back buffer into the last frame and shows it in the client area now, not at GTK's
// next paint cycle. One copy of the pixels, then the server reads them from shared memory.
// Measured in bench/README.md: painting from an image over the back buffer's own pixels instead
// costs more, as Cairo then copies them into shared memory of its own and waits for the server.
void ShowFrameNow(const raster::Bitmap& backBuffer) {
    GtkWidget* area = theWindow.area;
    if (theWindow.toplevel == nullptr || area == nullptr) return;
    GdkWindow* top = gtk_widget_get_window(theWindow.toplevel);
    if (top == nullptr) return;  // not realized yet: nothing could show the frame
    const int width = backBuffer.Width();
    const int height = backBuffer.Height();
    if (lastFrame == nullptr || cairo_image_surface_get_width(lastFrame) != width ||
        cairo_image_surface_get_height(lastFrame) != height) {
        if (lastFrame != nullptr) cairo_surface_destroy(lastFrame);
        lastFrame =
            gdk_window_create_similar_image_surface(top, CAIRO_FORMAT_RGB24, width, height, 1);
    }
    // No cairo_surface_flush first: on a shared-memory image it waits for the server to confirm
    // the previous frame's upload, a round trip (about 90 us here) whenever nothing has come
    // from the server since. That upload was sent a frame (15 ms) ago and has long been read; at
    // the very worst one frame would show part of the next.
    unsigned char* data = cairo_image_surface_get_data(lastFrame);
    const int stride = cairo_image_surface_get_stride(lastFrame);
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(raster::Pixel);
    if (stride == static_cast<int>(rowBytes)) {
        std::memcpy(data, backBuffer.Data(), rowBytes * static_cast<std::size_t>(height));
    } else {
        for (int y = 0; y < height; ++y)
            std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride, backBuffer.Row(y),
                        rowBytes);
    }
    // The raster's 0x00RRGGBB pixels are Cairo's RGB24 layout, so the rows went straight across.
    cairo_surface_mark_dirty(lastFrame);
    if (cairo_t* window = WindowContext()) {
        SetFrameSource(window);
        cairo_paint(window);
        cairo_set_source_rgb(window, 0, 0, 0);  // the pattern lets go of the frame
    }
    gdk_display_flush(gdk_window_get_display(top));
}

void Pump() {
    // GDK holds pointer motion back until the frame clock's flush-events phase, which runs only
    // when asked for.
    if (theWindow.toplevel != nullptr) {
        GdkFrameClock* clock = gtk_widget_get_frame_clock(theWindow.toplevel);
        if (clock != nullptr)
            gdk_frame_clock_request_phase(clock, GDK_FRAME_CLOCK_PHASE_FLUSH_EVENTS);
    }
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    while (openMenus > 0) g_main_context_iteration(nullptr, TRUE);
}

void Append(GtkWidget* shell, GtkWidget* item) {
    gtk_menu_shell_append(GTK_MENU_SHELL(shell), item);
}

GtkWidget* AppendPopup(GtkWidget* shell, const char* text) {
    GtkWidget* item = gtk_menu_item_new_with_label(text);
    GtkWidget* menu = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), menu);
    g_signal_connect(menu, "show", G_CALLBACK(OnMenuShown), nullptr);
    g_signal_connect(menu, "hide", G_CALLBACK(OnMenuHidden), nullptr);
    Append(shell, item);
    return menu;
}

void AppendCommand(GtkWidget* shell, const char* text, unsigned id) {
    GtkWidget* item = gtk_menu_item_new_with_label(text);
    g_signal_connect(item, "activate", G_CALLBACK(OnCommand), GUINT_TO_POINTER(id));
    Append(shell, item);
}

// The same items and numbers as the resource script; the bar's own separators included.
GtkWidget* BuildMenuBar() {
    GtkWidget* bar = gtk_menu_bar_new();
    std::vector<GtkWidget*> shells{bar};
#define MENU_SEPARATOR Append(shells.back(), gtk_separator_menu_item_new());
#define MENU_POPUP(text) shells.push_back(AppendPopup(shells.back(), text));
#define MENU_END shells.pop_back();
#define MENU_ITEM(text, id) AppendCommand(shells.back(), text, id);
#include "res/menu_items.h"
#undef MENU_SEPARATOR
#undef MENU_POPUP
#undef MENU_END
#undef MENU_ITEM
    return bar;
}

// After a dialog the keyboard would otherwise stay with the screen's root window.
void GiveFocusBack() {
    TakeFocus(theWindow.toplevel);
}

void OnBoxResponse(GtkDialog*, gint, gpointer done) {
    *static_cast<bool*>(done) = true;
}

// The edit box of the name dialog, as the Windows one: letters turn to upper case as they are
// typed, only characters of the code page go in, and no more text than the box shows (it never
// scrolls).
bool rewritingName = false;
// Room for the cursor behind the last character, so that it never scrolls the text.
constexpr int kCursorRoom = 2;

bool NameFits(GtkEntry* entry, const std::string& text) {
    GdkRectangle area = {};
    gtk_entry_get_text_area(entry, &area);
    PangoLayout* layout = gtk_widget_create_pango_layout(GTK_WIDGET(entry), text.c_str());
    int width = 0;
    pango_layout_get_pixel_size(layout, &width, nullptr);
    g_object_unref(layout);
    return width + kCursorRoom <= area.width;
}

// The character as it goes into the box, or 0 when it does not go in.
gunichar NameCharacter(gunichar typed) {
    if (g_unichar_iscntrl(typed)) return 0;
    const gunichar upper = g_unichar_toupper(typed);
    if (UnicodeToWindows1252(upper) >= 0) return upper;
    return UnicodeToWindows1252(typed) >= 0 ? typed : 0;
}

void OnNameInsert(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer) {
    if (rewritingName) return;
    g_signal_stop_emission_by_name(editable, "insert-text");
    GtkEntry* entry = GTK_ENTRY(editable);
    const std::string current = gtk_entry_get_text(entry);
    const gchar* at = g_utf8_offset_to_pointer(current.c_str(), *position);
    const std::string before(current.c_str(), at);
    const std::string after(at);
    const gchar* end = text + (length < 0 ? std::strlen(text) : static_cast<std::size_t>(length));
    std::string typed;
    for (const gchar* p = text; p < end; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char_validated(p, end - p);
        if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) break;
        const gunichar accepted = NameCharacter(c);
        if (accepted == 0) continue;
        gchar utf8[6];
        const std::string candidate = typed + std::string(utf8, g_unichar_to_utf8(accepted, utf8));
        if (!NameFits(entry, before + candidate + after)) {
            gtk_widget_error_bell(GTK_WIDGET(entry));
            break;
        }
        typed = candidate;
    }
    if (typed.empty()) return;
    rewritingName = true;
    gtk_editable_insert_text(editable, typed.data(), static_cast<gint>(typed.size()), position);
    rewritingName = false;
}

// The box's text as bytes of the code page, which is all it can hold.
std::string NameBytes(GtkEntry* entry) {
    std::string bytes;
    for (const gchar* p = gtk_entry_get_text(entry); *p != '\0'; p = g_utf8_next_char(p)) {
        const int byte = UnicodeToWindows1252(g_utf8_get_char(p));
        if (byte >= 0) bytes += static_cast<char>(byte);
    }
    return bytes;
}

// A key that was down when the dialog opened types nothing until it is released.
gboolean OnNameKeyPress(GtkWidget*, GdkEventKey* event, gpointer rule) {
    return static_cast<NameDialogKeys*>(rule)->Types(event->hardware_keycode) ? FALSE : TRUE;
}

// On the dialog itself, which sees every release, wherever its focus is.
gboolean OnNameKeyRelease(GtkWidget*, GdkEventKey* event, gpointer rule) {
    static_cast<NameDialogKeys*>(rule)->Released(event->hardware_keycode);
    return FALSE;
}

// The game's own icon, for every window of the game: from the icon theme where the game is
// installed, otherwise the pictures beside it in the run folder or the program's folder.
void SetGameIcon() {
    if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), "zentrix")) {
        gtk_window_set_default_icon_name("zentrix");
        return;
    }
    GList* icons = nullptr;
    for (const char* size : {"48", "64", "128"}) {
        for (const std::string& folder : {std::string(), ProgramFolder()}) {
            const std::string path = folder + "zentrix_" + size + ".png";
            if (GdkPixbuf* icon = gdk_pixbuf_new_from_file(path.c_str(), nullptr)) {
                icons = g_list_append(icons, icon);
                break;
            }
        }
    }
    if (icons == nullptr) return;
    gtk_window_set_default_icon_list(icons);
    g_list_free_full(icons, g_object_unref);
}

void OnEnterClicked(GtkButton*, gpointer dialog) {
    gtk_dialog_response(GTK_DIALOG(dialog), kEnterResponse);
}

}  // namespace

WindowHandle CreateGameWindow(const char* title, int /*outerWidth*/, int /*outerHeight*/,
                              WindowProc proc) {
    SetGameIcon();
    GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(top), title);
    gtk_window_set_resizable(GTK_WINDOW(top), FALSE);
    gtk_window_move(GTK_WINDOW(top), 0, 0);

    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(box), BuildMenuBar(), FALSE, FALSE, 0);
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, kClientWidth, kClientHeight);
    gtk_widget_add_events(area, GDK_POINTER_MOTION_MASK);
    gtk_box_pack_start(GTK_BOX(box), area, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(top), box);
    gtk_widget_show_all(box);

    gtk_widget_add_events(top, GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
    g_signal_connect(top, "delete-event", G_CALLBACK(OnDelete), nullptr);
    g_signal_connect(top, "destroy", G_CALLBACK(OnDestroyed), nullptr);
    g_signal_connect(top, "key-press-event", G_CALLBACK(OnKey), nullptr);
    g_signal_connect(top, "key-release-event", G_CALLBACK(OnKey), nullptr);
    g_signal_connect(top, "focus-out-event", G_CALLBACK(OnFocusOut), nullptr);
    g_signal_connect(top, "map-event", G_CALLBACK(OnMapped), nullptr);
    g_signal_connect(area, "draw", G_CALLBACK(OnDraw), nullptr);
    g_signal_connect(area, "motion-notify-event", G_CALLBACK(OnMotion), nullptr);

    theWindow.toplevel = top;
    theWindow.area = area;
    theWindow.proc = proc;
    return &theWindow;
}

void ShowGameWindow(WindowHandle window) {
    if (window == nullptr || window->toplevel == nullptr) return;
    gtk_window_present(GTK_WINDOW(window->toplevel));
}

void GetClientSize(WindowHandle window, int& width, int& height) {
    const bool alive = window != nullptr && window->toplevel != nullptr;
    width = alive ? kClientWidth : 0;
    height = alive ? kClientHeight : 0;
}

void DestroyGameWindow(WindowHandle window) {
    // The destroy handler forgets the widgets.
    if (window != nullptr && window->toplevel != nullptr) gtk_widget_destroy(window->toplevel);
}

void ValidateWindow(WindowHandle) {}

bool PeekMessage(Message& message) {
    Pump();
    if (messages.empty()) return false;
    message = messages.front();
    messages.pop_front();
    if (message.kind == MessageKind::Paint) paintQueued = false;
    return true;
}

void TranslateMessage(const Message&) {}

void DispatchMessage(const Message& message) {
    // A destroyed window gets nothing; nothing here needs default processing.
    if (theWindow.toplevel != nullptr && theWindow.proc != nullptr) theWindow.proc(message);
}

std::uint32_t GetTickCount() {
    using namespace std::chrono;
    const auto now = duration_cast<milliseconds>(steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(now.count());
}

void Sleep(std::uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::uint16_t GetAsyncKeyState(int virtualKey) {
    KeyState& state = keys[virtualKey];
    const std::uint16_t result = static_cast<std::uint16_t>((state.down ? 0x8000u : 0u) |
                                                            (state.pressedSinceQuery ? 1u : 0u));
    state.pressedSinceQuery = false;
    return result;
}

std::string ProgramFolder() {
    gchar* program = g_file_read_link("/proc/self/exe", nullptr);
    if (program == nullptr) return {};
    gchar* folder = g_path_get_dirname(program);
    std::string path = std::string(folder) + G_DIR_SEPARATOR_S;
    g_free(folder);
    g_free(program);
    return path;
}

void SetCursorPos(int x, int y) {
    if (theWindow.area == nullptr) return;
    GdkWindow* area = gtk_widget_get_window(theWindow.area);
    GdkWindow* top = gtk_widget_get_window(theWindow.toplevel);
    if (area == nullptr || top == nullptr) return;
    // Through the Windows layout to client coordinates, then to where this client area is.
    int areaX = 0;
    int areaY = 0;
    gdk_window_get_origin(area, &areaX, &areaY);
    int topX = 0;
    int topY = 0;
    gdk_window_get_origin(top, &topX, &topY);
    const int screenX = areaX + x - kWindowsClientLeft;
    int screenY = areaY + y - kWindowsClientTop;
    // Above the menu bar there may be no title bar: stay on the window.
    if (screenY < topY) screenY = topY;
    GdkDisplay* display = gdk_window_get_display(area);
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    if (pointer != nullptr) gdk_device_warp(pointer, gdk_window_get_screen(area), screenX, screenY);
}

#ifdef ZENTRIX_FRAME_LOG
// The measuring build only: for the first presents, when each began, and in turn how long the
// present took or how long a plain copy of the same back buffer took just before it, once as the
// frame left it and once more straight after with the cache warm (never both in one frame: the
// copy would warm the cache for the present), in microseconds, -1 for what was not timed; written
// once to frame_times.txt in the current folder (bench/measure_gtk_present.sh reads them).
void PresentFrame(WindowHandle window, const raster::Bitmap& backBuffer);

void Present(WindowHandle window, const raster::Bitmap& backBuffer) {
    using Clock = std::chrono::steady_clock;
    constexpr std::size_t kFrames = 700;
    struct Entry {
        long long start, present, copy, warmCopy;
    };
    static std::vector<Entry> log;
    static std::vector<raster::Pixel> scratch;
    if (log.size() >= kFrames || !backBuffer) {
        PresentFrame(window, backBuffer);
        return;
    }
    const auto micros = [](Clock::duration d) {
        return std::chrono::duration_cast<std::chrono::duration<long long, std::micro>>(d).count();
    };
    const std::size_t pixels = static_cast<std::size_t>(backBuffer.Width()) *
                               static_cast<std::size_t>(backBuffer.Height());
    if (log.empty()) log.reserve(kFrames);
    Entry entry{0, -1, -1, -1};
    if (log.size() % 2 == 0) {
        scratch.resize(pixels);
        long long* const times[] = {&entry.copy, &entry.warmCopy};
        for (long long* time : times) {
            const auto copyStart = Clock::now();
            std::memcpy(scratch.data(), backBuffer.Data(), pixels * sizeof(raster::Pixel));
            asm volatile("" : : "r"(scratch.data()) : "memory");  // the copy is kept
            *time = micros(Clock::now() - copyStart);
        }
    }
    const auto start = Clock::now();
    PresentFrame(window, backBuffer);
    if (log.size() % 2 == 1) entry.present = micros(Clock::now() - start);
    entry.start = micros(start.time_since_epoch());
    log.push_back(entry);
    if (log.size() < kFrames) return;
    if (std::FILE* f = std::fopen("frame_times.txt", "w")) {
        for (const Entry& e : log)
            std::fprintf(f, "%lld %lld %lld %lld\n", e.start, e.present, e.copy, e.warmCopy);
        std::fclose(f);
    }
}

void PresentFrame(WindowHandle window, const raster::Bitmap& backBuffer) {
#else
void Present(WindowHandle window, const raster::Bitmap& backBuffer) {
#endif
    if (window == nullptr || window->toplevel == nullptr || !backBuffer) return;
    ShowFrameNow(backBuffer);
}

void MessageBox(const char* text, const char* caption, WindowHandle owner) {
    GtkWindow* parent = owner != nullptr && owner->toplevel != nullptr
                            ? GTK_WINDOW(owner->toplevel)
                            : nullptr;
    // GTK shows UTF-8; the game's texts are bytes of the code page.
    GtkWidget* box = gtk_message_dialog_new(
        parent, parent != nullptr ? GTK_DIALOG_MODAL : static_cast<GtkDialogFlags>(0),
        GTK_MESSAGE_OTHER, GTK_BUTTONS_OK, "%s", Windows1252ToUtf8(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), Windows1252ToUtf8(caption).c_str());
    gtk_window_set_resizable(GTK_WINDOW(box), FALSE);
    gtk_window_set_position(GTK_WINDOW(box),
                            parent != nullptr ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    bool done = false;
    g_signal_connect(box, "response", G_CALLBACK(OnBoxResponse), &done);
    // The dialog answers a close request with a response; the box is destroyed here, once.
    g_signal_connect(box, "delete-event", G_CALLBACK(gtk_true), nullptr);
    g_signal_connect(box, "map-event", G_CALLBACK(OnMapped), nullptr);
    gtk_widget_show(box);
    // Without an owner the game window stays usable meanwhile: its messages are delivered from
    // this loop, as the system's own modal loop does (an owned box takes the window's input).
    while (!done) {
        g_main_context_iteration(nullptr, TRUE);
        Message message;
        while (!done && PeekMessage(message)) DispatchMessage(message);
    }
    gtk_widget_destroy(box);
    GiveFocusBack();
}

// The folder is on disk: a written file is kept already.
void BeginStoredFileTurn() {}

bool EndStoredFileTurn(bool) {
    return true;
}

bool ShowNameDialog(WindowHandle owner, NameDialogCommit commit) {
    if (owner == nullptr || owner->toplevel == nullptr) return false;
    GtkWidget* dialog = gtk_dialog_new();
    GtkWindow* window = GTK_WINDOW(dialog);
    gtk_window_set_title(window, "High Score!");
    gtk_window_set_transient_for(window, GTK_WINDOW(owner->toplevel));
    gtk_window_set_modal(window, TRUE);
    gtk_window_set_resizable(window, FALSE);
    gtk_window_set_deletable(window, FALSE);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);

    // Prompt over the edit box, the Enter button beside both.
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
    gtk_container_set_border_width(GTK_CONTAINER(grid), 6);
    GtkWidget* prompt = gtk_label_new("Please enter your name:");
    gtk_widget_set_halign(prompt, GTK_ALIGN_START);
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_max_length(GTK_ENTRY(entry), kNameLimit);
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    g_signal_connect(entry, "insert-text", G_CALLBACK(OnNameInsert), nullptr);
    GtkWidget* enter = gtk_button_new_with_label("Enter");
    gtk_widget_set_can_default(enter, TRUE);
    gtk_widget_set_size_request(enter, 80, -1);
    g_signal_connect(enter, "clicked", G_CALLBACK(OnEnterClicked), dialog);
    gtk_grid_attach(GTK_GRID(grid), prompt, 0, 0, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), entry, 0, 1, 1, 1);
    gtk_grid_attach(GTK_GRID(grid), enter, 1, 0, 1, 2);
    gtk_container_add(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), grid);
    gtk_widget_show_all(grid);
    gtk_widget_grab_default(enter);
    // The player types at once; the fire key held to the end of the game is held back.
    gtk_widget_grab_focus(entry);
    NameDialogKeys rule;
    for (std::size_t key = 0; key < hardwareKeysDown.size(); ++key) {
        if (hardwareKeysDown[key]) rule.HeldAtOpen(static_cast<int>(key));
    }
    nameDialogKeys = &rule;
    g_signal_connect(entry, "key-press-event", G_CALLBACK(OnNameKeyPress), &rule);
    g_signal_connect(dialog, "key-release-event", G_CALLBACK(OnNameKeyRelease), &rule);
    g_signal_connect(dialog, "map-event", G_CALLBACK(OnMapped), nullptr);

    // Only an accepted name ends the dialog: Escape and close requests end a run, so run again.
    GtkWidget* alive = dialog;
    g_object_add_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer*>(&alive));
    while (alive != nullptr) {
        const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
        if (alive == nullptr) break;
        if (response != kEnterResponse) continue;
        const std::string text = NameBytes(GTK_ENTRY(entry));
        if (commit == nullptr || commit(text.c_str())) break;
    }
    if (alive != nullptr) {
        g_object_remove_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer*>(&alive));
        gtk_widget_destroy(dialog);
    }
    nameDialogKeys = nullptr;
    GiveFocusBack();
    return true;
}

}  // namespace platform
