#pragma once
// Brushes: the interior of rectangles.

#include "raster/bitmap.h"

namespace raster {

// A solid or hollow brush. Solid brushes are owned by whoever made them; the stock brushes live
// for the whole process and are never released by their users.
class Brush {
public:
    Brush() = default;  // the null brush: fills nothing, like a hollow one
    static Brush Solid(Color color);
    static Brush Hollow();
    Brush(Brush&& other) noexcept;
    Brush& operator=(Brush&& other) noexcept;
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;
    ~Brush() = default;

    bool IsSolid() const { return solid_; }
    Color GetColor() const { return color_; }

private:
    bool solid_ = false;
    Color color_ = 0;
};

const Brush& StockBlackBrush();
const Brush& StockHollowBrush();

}  // namespace raster
