#pragma once
// Bitmaps of the drawing system: width, height and pixels, owned by exactly one object.

#include <cstdint>
#include <memory>

namespace raster {

// Colours as the game writes them: 0x00BBGGRR (red in the low byte).
using Color = std::uint32_t;
// Pixels as they are stored: 0x00RRGGBB, the layout both the Windows DIB and Cairo's RGB24 use,
// so presenting a frame is a plain copy.
using Pixel = std::uint32_t;

constexpr Color Rgb(int r, int g, int b) {
    return static_cast<Color>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr Pixel ToPixel(Color c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr Color ToColor(Pixel p) {
    return ToPixel(p);
}  // the swap is its own inverse

// Left, top, right, bottom; right and bottom exclusive.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    constexpr std::int32_t Width() const { return right - left; }
    constexpr std::int32_t Height() const { return bottom - top; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

class Bitmap {
public:
    Bitmap() = default;             // the null bitmap: draws nothing
    Bitmap(int width, int height);  // all black; a size below 1 gives the null bitmap
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap();

    explicit operator bool() const { return pixels_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Pixel* Row(int y) { return pixels_.get() + static_cast<std::ptrdiff_t>(y) * width_; }
    const Pixel* Row(int y) const {
        return pixels_.get() + static_cast<std::ptrdiff_t>(y) * width_;
    }
    Pixel* Data() { return pixels_.get(); }
    const Pixel* Data() const { return pixels_.get(); }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Reading and writing single pixels as game colours (0x00BBGGRR); outside the bitmap a read
    // gives 0 and a write is ignored.
    Color GetColor(int x, int y) const { return Contains(x, y) ? ToColor(Row(y)[x]) : 0; }
    void SetColor(int x, int y, Color c) {
        if (Contains(x, y)) Row(y)[x] = ToPixel(c);
    }

    // How many non-null bitmaps exist right now: lets tests prove each is released exactly once.
    static long LiveCount();

private:
    void Free();
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<Pixel[]> pixels_;
};

}  // namespace raster
