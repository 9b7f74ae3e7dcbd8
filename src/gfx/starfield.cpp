#include "gfx/starfield.h"

#include "core/random.h"

Star::Star() {
    // The ranges are fixed: the stars exist before the window does.
    x = static_cast<float>(RandomInRange(0, 634));
    y = static_cast<float>(RandomInRange(0, 436));
    const int s = RandomInRange(10, 15);
    // The speed is the product rounded to a float; the brightness comes from the unrounded
    // product, which keeps s = 14 at 225 rather than 224.
    const double product = s * static_cast<double>(0.1f);
    speed = static_cast<float>(product);
    const int grey = static_cast<int>(product * 300.0 - 195.0) % 256;  // 105, 135, ... 255
    colour = raster::Rgb(grey, grey, grey);
}

void Star::Erase(Canvas& canvas) const {
    canvas.SetPixel(static_cast<int>(x), static_cast<int>(y), 0);
}

void Star::MoveAndDraw(Canvas& canvas) {
    y += speed;
    if (y > static_cast<float>(canvas.clientRect.bottom)) y = 0;
    canvas.SetPixel(static_cast<int>(x), static_cast<int>(y), colour);
}

void EraseStars() {
    for (const Star& star : stars) star.Erase(theCanvas);
}

void MoveAndDrawStars() {
    for (Star& star : stars) star.MoveAndDraw(theCanvas);
}
