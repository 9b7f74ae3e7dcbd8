#include "gfx/canvas.h"

#include <cstdio>

#include "gfx/sprite_strip.h"
#include "raster/blit.h"
#include "raster/bmp.h"
#include "raster/shapes.h"
#include "raster/text.h"

void Canvas::Attach(platform::WindowHandle window) {
    if (attached_) return;  // bound once; the window never changes size
    window_ = window;
    int width = 0;
    int height = 0;
    platform::GetClientSize(window, width, height);
    clientRect = {0, 0, width, height};
    backBuffer_ = raster::Bitmap(width, height);
    allBlack_ = true;
    attached_ = true;
}

void Canvas::Release() {
    // clientRect and the picture folder keep their values; a later Attach reads the size again and
    // builds a new buffer.
    backBuffer_ = raster::Bitmap();
    window_ = nullptr;
    attached_ = false;
}

raster::Bitmap Canvas::LoadBitmapFile(const std::string& name) const {
    // A file the player put in the current folder is theirs, even one that cannot be read.
    if (std::FILE* here = std::fopen(name.c_str(), "rb")) {
        std::fclose(here);
        return raster::LoadBmp(name);
    }
    if (pictureFolder_.empty()) return raster::Bitmap();
    return raster::LoadBmp(pictureFolder_ + name);
}

raster::Bitmap Canvas::MakeMask(const raster::Bitmap& bitmap, const raster::Rect& rect) const {
    const int w = rect.Width();
    const int h = rect.Height();
    raster::Bitmap mask(w, h);
    if (!mask) return mask;
    // Copy the rectangle first, as the picture's own pixels outside the bitmap count as black.
    raster::Blit(mask, 0, 0, w, h, bitmap, rect.left, rect.top, raster::Rop::Copy);
    for (int y = 0; y < h; ++y) {
        raster::Pixel* row = mask.Row(y);
        // The top byte is ignored, so 0x01000000 counts as black too. ANDing white keeps the
        // background pixel, ANDing black wipes it ready for the picture's colour to be ORed in.
        for (int x = 0; x < w; ++x) row[x] = (row[x] & 0xFFFFFFu) == 0 ? 0xFFFFFFu : 0u;
    }
    return mask;
}

void Canvas::DrawSprite(const raster::Bitmap& bitmap, const raster::Bitmap& mask, int x, int y,
                        const raster::Rect& rect) {
    allBlack_ = false;
    raster::MaskedBlit(backBuffer_, x, y, rect.Width(), rect.Height(), mask, bitmap, rect.left,
                       rect.top);
}

void Canvas::DrawSpriteAutoMask(const raster::Bitmap& bitmap, int x, int y,
                                const raster::Rect& rect) {
    if (!bitmap) return;
    const raster::Bitmap mask = MakeMask(bitmap, rect);
    DrawSprite(bitmap, mask, x, y, rect);
}

void Canvas::DrawSprite(const SpriteStrip& strip, int x, int y, const raster::Rect& rect) {
    allBlack_ = false;
    const int frame = strip.FrameOf(rect);
    if (frame < 0) {
        DrawSpriteAutoMask(strip.Picture(), x, y, rect);
    } else if (const raster::MaskedRuns* runs = strip.FrameRuns(frame)) {
        raster::MaskedBlitRuns(backBuffer_, x, y, *runs);
    } else {
        DrawSprite(strip.Picture(), strip.FrameMask(frame), x, y, rect);
    }
}

void Canvas::DrawText(std::string_view text, int x, int y, bool transparent,
                      raster::Color textColor, raster::Color backgroundColor) {
    allBlack_ = false;
    raster::DrawText(backBuffer_, text, x, y, textColor, !transparent, backgroundColor);
}

void Canvas::DrawTextRuns(raster::TextRuns& text, raster::Color textColor) {
    allBlack_ = false;
    raster::DrawTextRuns(backBuffer_, text, textColor);
}

void Canvas::DrawLine(int x1, int y1, int x2, int y2, const raster::Pen& pen, raster::Color) {
    // The background colour only matters to styled pens; the game's pens are all solid.
    allBlack_ = false;
    raster::Line(backBuffer_, pen, x1, y1, x2, y2);
}

void Canvas::DrawRect(const raster::Pen& pen, const raster::Brush& brush,
                      const raster::Rect& rect) {
    // An erase box on a back buffer that is all black since its clear (the frame after a kill)
    // has nothing to blank.
    const bool black = (!pen || pen.GetColor() == 0) && (!brush.IsSolid() || brush.GetColor() == 0);
    if (black && allBlack_) return;
    if (!black) allBlack_ = false;
    raster::Rectangle(backBuffer_, pen, brush, rect);
}

void Canvas::SetPixel(int x, int y, raster::Color color) {
    if (color == 0 && allBlack_) return;  // a star's erase after the clear
    if (color != 0) allBlack_ = false;
    raster::SetPixel(backBuffer_, x, y, color);
}

void Canvas::Present(bool clear) {
    if (!attached_) return;
    platform::Present(window_, backBuffer_);
    if (clear) {
        raster::FillRect(backBuffer_, clientRect, 0);
        allBlack_ = true;
    }
}
