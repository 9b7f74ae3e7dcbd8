/*
 * Allocates, hands over and frees pixel blocks, and keeps one process-wide count of those alive.
 * The count changes only where a block is made or released, so a move leaves it as it was.
 */
#include "raster/bitmap.h"

#include <utility>

namespace raster {

namespace {
long liveBitmaps = 0;
}

Bitmap::Bitmap(int width, int height) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
    // The array starts zeroed, which is black. Counting comes after it, so a failed allocation is
    // not counted.
    pixels_ = std::make_unique<Pixel[]>(static_cast<std::size_t>(width) *
                                        static_cast<std::size_t>(height));
    ++liveBitmaps;
}

// Zeroing the source's size along with its pixels leaves it a proper null bitmap.
Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    // Without this test a self-move would free the very pixels it is meant to keep.
    if (this != &other) {
        Free();
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::move(other.pixels_);
    }
    return *this;
}

Bitmap::~Bitmap() {
    Free();
}

void Bitmap::Free() {
    if (pixels_) {
        pixels_.reset();
        --liveBitmaps;
    }
    width_ = 0;
    height_ = 0;
}

long Bitmap::LiveCount() {
    return liveBitmaps;
}

}  // namespace raster
