#pragma once
// Rectangles, lines and single pixels, by the usual GDI rules.

#include "raster/bitmap.h"
#include "raster/brush.h"
#include "raster/pen.h"

namespace raster {

// Outlines rect with the pen and fills its interior with the brush. Right and bottom are
// exclusive: with a 1-pixel pen the pixels from left to right - 1 and top to bottom - 1 are
// touched. Clipped at the bitmap's edges. As in GDI, corners given the wrong way round are
// swapped, and without a pen (the null pen) a solid brush fills one pixel less to the right and
// at the bottom. A pen of width w paints the w outermost rings inside the rectangle.
void Rectangle(Bitmap& dst, const Pen& pen, const Brush& brush, const Rect& rect);

// Fills rect (right and bottom exclusive) with one colour, clipped.
void FillRect(Bitmap& dst, const Rect& rect, Color color);

// A line from (x1, y1) towards (x2, y2); the end point itself is not drawn. Clipped.
// Horizontal and vertical lines are exact runs; other slopes take one pixel per step of the
// longer axis, the nearest to the true line. A pen of width w stamps a w by w square centred on
// each of those pixels.
void Line(Bitmap& dst, const Pen& pen, int x1, int y1, int x2, int y2);

// One pixel; ignored outside the bitmap.
void SetPixel(Bitmap& dst, int x, int y, Color color);

}  // namespace raster
