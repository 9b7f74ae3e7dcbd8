#pragma once
// Pens: the outline of rectangles and the stroke of lines.

#include "raster/bitmap.h"

namespace raster {

// A solid pen, owned by whoever made it; a moved-from or default pen is the null pen and draws
// nothing.
class Pen {
public:
    Pen() = default;
    // A width of 0 or 1 gives GDI's 1-pixel pen. Any other width is refused and gives the null
    // pen: the game draws with 1-pixel pens only, and GDI's wider pens (centred on the outline,
    // with round ends) are not reproduced here.
    static Pen Solid(int width, Color color);
    Pen(Pen&& other) noexcept;
    Pen& operator=(Pen&& other) noexcept;
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    ~Pen() = default;

    explicit operator bool() const { return valid_; }
    int Width() const { return width_; }
    Color GetColor() const { return color_; }

private:
    bool valid_ = false;
    int width_ = 0;
    Color color_ = 0;
};

}  // namespace raster
