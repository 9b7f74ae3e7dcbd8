#pragma once
// A line of text that a screen draws again every frame, mostly unchanged: laid out once into the
// runs of its pixels (raster::TextRuns), and laid out anew only when its text, place or the back
// buffer's size changes. Each draw writes exactly what Canvas::DrawText writes, transparent.

#include <string>
#include <string_view>

#include "raster/text.h"

class Canvas;

class KeptText {
public:
    void Draw(Canvas& canvas, std::string_view text, int x, int y, raster::Color textColor);

private:
    std::string text_;
    int x_ = 0;
    int y_ = 0;
    bool laidOut_ = false;
    raster::TextRuns runs_;
};
