#include "raster/shapes.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "raster/pixel_rows.h"

namespace raster {

namespace {

constexpr long long kNarrowFill = 64;  // pixels

// Fills [left, right) x [top, bottom) with a stored pixel value, clipped. Wide integers so that
// no coordinate the caller passes can overflow.
void FillPixels(Bitmap& dst, long long left, long long top, long long right, long long bottom,
                Pixel value) {
    if (!dst) return;
    left = std::max(left, 0LL);
    top = std::max(top, 0LL);
    right = std::min(right, static_cast<long long>(dst.Width()));
    bottom = std::min(bottom, static_cast<long long>(dst.Height()));
    if (left >= right || top >= bottom) return;
    // Black, the clear and every erase box, has four equal bytes: memset fills it with the
    // widest stores the machine has (about 1.5 times as fast as the loop on a whole back
    // buffer), and whole rows in one call. A narrow box, a sprite's erase box, is filled faster
    // a row at a time in blocks of four pixels (FillRow): a call a row costs more than its few
    // stores.
    const Pixel low = value & 0xFFu;
    const bool narrow = right - left < kNarrowFill && right - left != dst.Width();
    if (!narrow && value == (low | low << 8 | low << 16 | low << 24)) {
        const auto byte = static_cast<unsigned char>(low);
        const auto width = static_cast<std::size_t>(right - left);
        if (left == 0 && right == dst.Width()) {
            std::memset(dst.Row(static_cast<int>(top)), byte,
                        width * static_cast<std::size_t>(bottom - top) * sizeof(Pixel));
            return;
        }
        for (long long y = top; y < bottom; ++y)
            std::memset(dst.Row(static_cast<int>(y)) + left, byte, width * sizeof(Pixel));
        return;
    }
    for (long long y = top; y < bottom; ++y)
        FillRow(dst.Row(static_cast<int>(y)) + left, value, right - left);
}

// round(i * minor / steps), halves rounded up or down as asked, exact for any two int
// coordinates: the product stays below 2^64 (both factors are at most 2^32 - 1), the doubled
// remainder below 2^34.
long long NearestQuotient(long long i, long long minor, long long steps, bool halvesUp) {
    const auto product =
        static_cast<unsigned long long>(i) * static_cast<unsigned long long>(minor);
    const auto divisor = static_cast<unsigned long long>(steps);
    const unsigned long long q = product / divisor;
    const unsigned long long r = product % divisor;
    const bool up = halvesUp ? 2 * r >= divisor : 2 * r > divisor;
    return static_cast<long long>(q + (up ? 1 : 0));
}

}  // namespace

void FillRect(Bitmap& dst, const Rect& rect, Color color) {
    // GDI fills a rectangle as a block of size right - left by bottom - top; a negative size
    // covers the pixels from the far corner, exclusive, to the near one, inclusive.
    long long left = rect.left, right = rect.right, top = rect.top, bottom = rect.bottom;
    if (left > right) {
        std::swap(left, right);
        ++left;
        ++right;
    }
    if (top > bottom) {
        std::swap(top, bottom);
        ++top;
        ++bottom;
    }
    FillPixels(dst, left, top, right, bottom, ToPixel(color));
}

void Rectangle(Bitmap& dst, const Pen& pen, const Brush& brush, const Rect& rect) {
    // Like GDI's Rectangle, corners given the wrong way round are swapped.
    long long left = std::min(rect.left, rect.right);
    long long right = std::max(rect.left, rect.right);
    long long top = std::min(rect.top, rect.bottom);
    long long bottom = std::max(rect.top, rect.bottom);
    if (left == right || top == bottom) return;
    // GDI's outline of a single pixel is a closed path of no length, and its interior is empty.
    if (pen && right - left == 1 && bottom - top == 1) return;

    if (!pen) {
        // Without an outline GDI fills one pixel less to the right and at the bottom.
        if (brush.IsSolid())
            FillPixels(dst, left, top, right - 1, bottom - 1, ToPixel(brush.GetColor()));
        return;
    }

    // The 1-pixel outline is the outermost ring inside the rectangle.
    const Pixel ink = ToPixel(pen.GetColor());
    if (brush.IsSolid() && ToPixel(brush.GetColor()) == ink) {
        // Ring and inside of one colour, as every erase box is: one block, not five, whose two
        // one-pixel columns would cost a pass a row each.
        FillPixels(dst, left, top, right, bottom, ink);
        return;
    }
    const long long innerTop = std::min(top + 1, bottom);
    const long long innerBottom = std::max(bottom - 1, innerTop);
    const long long innerLeft = std::min(left + 1, right);
    const long long innerRight = std::max(right - 1, innerLeft);
    FillPixels(dst, left, top, right, innerTop, ink);
    FillPixels(dst, left, innerBottom, right, bottom, ink);
    FillPixels(dst, left, innerTop, innerLeft, innerBottom, ink);
    FillPixels(dst, innerRight, innerTop, right, innerBottom, ink);
    if (brush.IsSolid()) {
        FillPixels(dst, innerLeft, innerTop, innerRight, innerBottom, ToPixel(brush.GetColor()));
    }
}

void Line(Bitmap& dst, const Pen& pen, int x1, int y1, int x2, int y2) {
    if (!pen || !dst) return;
    const Pixel ink = ToPixel(pen.GetColor());
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    if (dx == 0 && dy == 0) return;

    if (dy == 0) {  // the meter bar's lines: one clipped run
        if (dx > 0)
            FillPixels(dst, x1, y1, x2, y1 + 1LL, ink);
        else
            FillPixels(dst, x2 + 1LL, y1, x1 + 1LL, y1 + 1LL, ink);
        return;
    }
    if (dx == 0) {
        if (dy > 0)
            FillPixels(dst, x1, y1, x1 + 1LL, y2, ink);
        else
            FillPixels(dst, x1, y2 + 1LL, x1 + 1LL, y1 + 1LL, ink);
        return;
    }

    // Walk the major axis one pixel a step, the end point excluded; the minor coordinate is the
    // nearest pixel to the ideal line, as Bresenham's walk gives, a tie going to the smaller
    // coordinate as in GDI: halves round away from the start when the minor coordinate falls,
    // toward it when it grows. Steps that cannot reach the bitmap are skipped, so any length
    // costs at most one pass over the bitmap's side.
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long major = xMajor ? dx : dy;
    const long long minor = xMajor ? dy : dx;
    const long long steps = std::llabs(major);
    const long long majorStep = major > 0 ? 1 : -1;
    const long long minorStep = minor > 0 ? 1 : -1;
    const long long aMinor = std::llabs(minor);
    const long long majorStart = xMajor ? x1 : y1;
    const long long minorStart = xMajor ? y1 : x1;
    const long long size = xMajor ? dst.Width() : dst.Height();
    const bool halvesUp = minorStep < 0;
    // Steps i whose major coordinate majorStart + majorStep * i lies in [0, size).
    long long first = 0;
    long long last = steps;  // exclusive
    if (majorStep > 0) {
        first = std::max(first, -majorStart);
        last = std::min(last, size - majorStart);
    } else {
        first = std::max(first, majorStart - (size - 1));
        last = std::min(last, majorStart + 1);
    }
    for (long long i = first; i < last; ++i) {
        const long long m = majorStart + majorStep * i;
        const long long n = minorStart + minorStep * NearestQuotient(i, aMinor, steps, halvesUp);
        const long long px = xMajor ? m : n;
        const long long py = xMajor ? n : m;
        if (px >= 0 && py >= 0 && px < dst.Width() && py < dst.Height()) {
            dst.Row(static_cast<int>(py))[px] = ink;
        }
    }
}

void SetPixel(Bitmap& dst, int x, int y, Color color) {
    dst.SetColor(x, y, color);
}

}  // namespace raster
