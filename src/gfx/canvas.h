#pragma once
// The one drawing surface of the game: a back buffer of the client size, bound to the game window
// and shown once a frame. Sprites are bitmaps whose pure black is transparent.

#include <string>
#include <string_view>
#include <utility>

#include "platform/host.h"
#include "raster/bitmap.h"
#include "raster/brush.h"
#include "raster/pen.h"
#include "raster/text.h"

class SpriteStrip;

class Canvas {
public:
    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() { Release(); }

    // Binds the canvas to the window on the first call: reads the client rectangle once and
    // builds a black back buffer of that size. Later calls change nothing.
    void Attach(platform::WindowHandle window);
    void Release();
    bool IsAttached() const { return attached_; }

    // A picture from the current folder, or from the picture folder where the current folder has
    // no file of that name; the null bitmap when it cannot be read.
    raster::Bitmap LoadBitmapFile(const std::string& name) const;
    // Where pictures missing from the current folder are looked for: a folder path ending in a
    // separator, or empty for none. The shell gives it the program's folder at start-up.
    void SetPictureFolder(std::string folder) { pictureFolder_ = std::move(folder); }
    // White where the rectangle of the bitmap is pure black (transparent), black elsewhere.
    raster::Bitmap MakeMask(const raster::Bitmap& bitmap, const raster::Rect& rect) const;

    // The mask ANDed in, then the rectangle of the bitmap ORed in, at (x, y); one pass over the
    // pixels where the mask was made from that rectangle.
    void DrawSprite(const raster::Bitmap& bitmap, const raster::Bitmap& mask, int x, int y,
                    const raster::Rect& rect);
    // As DrawSprite with a mask made for this one draw.
    void DrawSpriteAutoMask(const raster::Bitmap& bitmap, int x, int y, const raster::Rect& rect);
    // A frame of the strip through the mask the strip keeps for it: the pixels of
    // DrawSpriteAutoMask on the strip's picture, with no mask made. A rectangle that is none of
    // its frames gets a mask made for the draw.
    void DrawSprite(const SpriteStrip& strip, int x, int y, const raster::Rect& rect);
    void DrawText(std::string_view text, int x, int y, bool transparent, raster::Color textColor,
                  raster::Color backgroundColor);
    // Text laid out before for this back buffer's size (raster::LayOutText), transparent.
    void DrawTextRuns(raster::TextRuns& text, raster::Color textColor);
    void DrawLine(int x1, int y1, int x2, int y2, const raster::Pen& pen,
                  raster::Color backgroundColor);
    void DrawRect(const raster::Pen& pen, const raster::Brush& brush, const raster::Rect& rect);
    void SetPixel(int x, int y, raster::Color color);

    // Copies the back buffer to the window, then blackens it when clear is set.
    void Present(bool clear);

    const raster::Bitmap& BackBuffer() const { return backBuffer_; }

    // The client rectangle as read at attach time: right and bottom are the play area's size.
    raster::Rect clientRect{};

private:
    platform::WindowHandle window_ = nullptr;
    bool attached_ = false;
    raster::Bitmap backBuffer_;
    // Nothing but black drawn since the back buffer was made or cleared: black boxes and pixels
    // change nothing then.
    bool allBlack_ = false;
    std::string pictureFolder_;
};

// The process-wide canvas every object draws on.
extern Canvas theCanvas;

// The shared erase pen and brush, both black: every moving object blanks its old box with them.
extern raster::Pen erasePen;
extern raster::Brush eraseBrush;

// Raised when the whole back buffer must be cleared after this frame's present (an alien died, a
// LimitBreak attack started or ended); the game frame consumes it.
extern bool clearRequest;
