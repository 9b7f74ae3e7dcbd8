#include "raster/shapes.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace raster {

namespace {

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
    for (long long y = top; y < bottom; ++y) {
        Pixel* row = dst.Row(static_cast<int>(y));
        std::fill(row + left, row + right, value);
    }
}

// The pen's stamp at one point of a line: one pixel, or a square of the pen's width centred on
// the point for wider pens.
void Stamp(Bitmap& dst, long long x, long long y, int width, Pixel value) {
    const long long x0 = x - width / 2;
    const long long y0 = y - width / 2;
    FillPixels(dst, x0, y0, x0 + width, y0 + width, value);
}

// round(i * minor / steps) with halves rounded up, exact for any two int coordinates: the product
// stays below 2^64 (both factors are at most 2^32 - 1), the doubled remainder below 2^34.
long long NearestQuotient(long long i, long long minor, long long steps) {
    const auto product =
        static_cast<unsigned long long>(i) * static_cast<unsigned long long>(minor);
    const auto divisor = static_cast<unsigned long long>(steps);
    const unsigned long long q = product / divisor;
    const unsigned long long r = product % divisor;
    return static_cast<long long>(q + (2 * r >= divisor ? 1 : 0));
}

}  // namespace

void FillRect(Bitmap& dst, const Rect& rect, Color color) {
    FillPixels(dst, rect.left, rect.top, rect.right, rect.bottom, ToPixel(color));
}

void Rectangle(Bitmap& dst, const Pen& pen, const Brush& brush, const Rect& rect) {
    // Like GDI's Rectangle, corners given the wrong way round are swapped.
    long long left = std::min(rect.left, rect.right);
    long long right = std::max(rect.left, rect.right);
    long long top = std::min(rect.top, rect.bottom);
    long long bottom = std::max(rect.top, rect.bottom);
    if (left == right || top == bottom) return;

    if (!pen) {
        // Without an outline GDI fills one pixel less to the right and at the bottom.
        if (brush.IsSolid())
            FillPixels(dst, left, top, right - 1, bottom - 1, ToPixel(brush.GetColor()));
        return;
    }

    // The outline lies inside the rectangle: a pen of width w paints the w outermost rings.
    const long long w = pen.Width();
    const Pixel ink = ToPixel(pen.GetColor());
    const long long innerTop = std::min(top + w, bottom);
    const long long innerBottom = std::max(bottom - w, innerTop);
    const long long innerLeft = std::min(left + w, right);
    const long long innerRight = std::max(right - w, innerLeft);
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
    const int width = pen.Width();
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    if (dx == 0 && dy == 0) return;

    if (width == 1 && dy == 0) {  // the meter bar's lines: one clipped run
        if (dx > 0)
            FillPixels(dst, x1, y1, x2, y1 + 1LL, ink);
        else
            FillPixels(dst, x2 + 1LL, y1, x1 + 1LL, y1 + 1LL, ink);
        return;
    }
    if (width == 1 && dx == 0) {
        if (dy > 0)
            FillPixels(dst, x1, y1, x1 + 1LL, y2, ink);
        else
            FillPixels(dst, x1, y2 + 1LL, x1 + 1LL, y1 + 1LL, ink);
        return;
    }

    // Walk the major axis one pixel a step, the end point excluded; the minor coordinate is the
    // nearest pixel to the ideal line (halves round away from the start), as Bresenham's walk
    // gives. Steps that cannot reach the bitmap are skipped, so any length costs at most one
    // pass over the bitmap's side.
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
    const long long margin = width;  // a wide stamp reaches beyond its centre
    // Steps i whose major coordinate majorStart + majorStep * i lies in [-margin, size + margin).
    long long first = 0;
    long long last = steps;  // exclusive
    if (majorStep > 0) {
        first = std::max(first, -margin - majorStart);
        last = std::min(last, size + margin - majorStart);
    } else {
        first = std::max(first, majorStart - (size + margin - 1));
        last = std::min(last, majorStart + margin + 1);
    }
    for (long long i = first; i < last; ++i) {
        const long long m = majorStart + majorStep * i;
        const long long n = minorStart + minorStep * NearestQuotient(i, aMinor, steps);
        if (width == 1) {
            const long long px = xMajor ? m : n;
            const long long py = xMajor ? n : m;
            if (px >= 0 && py >= 0 && px < dst.Width() && py < dst.Height()) {
                dst.Row(static_cast<int>(py))[px] = ink;
            }
        } else {
            Stamp(dst, xMajor ? m : n, xMajor ? n : m, width, ink);
        }
    }
}

void SetPixel(Bitmap& dst, int x, int y, Color color) {
    dst.SetColor(x, y, color);
}

}  // namespace raster
