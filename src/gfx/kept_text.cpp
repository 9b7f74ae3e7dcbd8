/*
 * Replays the one layout each object keeps, so two texts alternating through the same object are
 * laid out at every draw.
 */
#include "gfx/kept_text.h"

#include "gfx/canvas.h"

void KeptText::Draw(Canvas& canvas, std::string_view text, int x, int y, raster::Color textColor) {
    const raster::Bitmap& back = canvas.BackBuffer();
    // Colour is not compared: the runs are laid out without it and take it at the draw.
    if (!laidOut_ || text != text_ || x != x_ || y != y_ || back.Width() != runs_.bitmapWidth ||
        back.Height() != runs_.bitmapHeight) {
        text_.assign(text);
        x_ = x;
        y_ = y;
        runs_ = raster::LayOutText(back.Width(), back.Height(), text, x, y);
        laidOut_ = true;
    }
    canvas.DrawTextRuns(runs_, textColor);
}
