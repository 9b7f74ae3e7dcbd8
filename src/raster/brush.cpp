/*
 * Makes solid and hollow brushes and hands them on by move, which leaves the source hollow with
 * color 0, the state a default brush starts in.
 */
#include "raster/brush.h"

#include <utility>

namespace raster {

Brush Brush::Solid(Color color) {
    Brush brush;
    brush.solid_ = true;
    brush.color_ = color;
    return brush;
}

Brush Brush::Hollow() {
    // The null brush serves as the hollow one, so callers can't tell them apart.
    return Brush();
}

Brush::Brush(Brush&& other) noexcept
    : solid_(std::exchange(other.solid_, false)), color_(std::exchange(other.color_, 0)) {}

Brush& Brush::operator=(Brush&& other) noexcept {
    if (this != &other) {
        solid_ = std::exchange(other.solid_, false);
        color_ = std::exchange(other.color_, 0);
    }
    return *this;
}

// Function-local statics: usable from the constructors of other process-wide objects.
const Brush& StockBlackBrush() {
    // Color 0 is also what a hollow brush holds, so only IsSolid tells the two stock brushes
    // apart.
    static const Brush brush = Brush::Solid(0);
    return brush;
}

const Brush& StockHollowBrush() {
    static const Brush brush = Brush::Hollow();
    return brush;
}

}  // namespace raster
