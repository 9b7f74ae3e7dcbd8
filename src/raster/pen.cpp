#include "raster/pen.h"

#include <utility>

namespace raster {

Pen Pen::Solid(int width, Color color) {
    Pen pen;
    if (width != 0 && width != 1) return pen;  // refused: see the header
    pen.valid_ = true;
    pen.width_ = 1;  // a width of 0 still draws one pixel, as GDI's does
    pen.color_ = color;
    return pen;
}

Pen::Pen(Pen&& other) noexcept
    : valid_(std::exchange(other.valid_, false)),
      width_(std::exchange(other.width_, 0)),
      color_(std::exchange(other.color_, 0)) {}

Pen& Pen::operator=(Pen&& other) noexcept {
    if (this != &other) {
        valid_ = std::exchange(other.valid_, false);
        width_ = std::exchange(other.width_, 0);
        color_ = std::exchange(other.color_, 0);
    }
    return *this;
}

}  // namespace raster
