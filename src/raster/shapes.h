#pragma once
// Rectangles, lines and single pixels, by the usual GDI rules.

#include "raster/bitmap.h"
#include "raster/brush.h"
#include "raster/pen.h"

namespace raster {

// Outlines rect with the pen and fills its interior with the brush. Right and bottom are
// exclusive: with the 1-pixel pen the pixels from left to right - 1 and top to bottom - 1 are
// touched. Clipped at the bitmap's edges. As in GDI, corners given the wrong way round are
// swapped, a 1 by 1 rectangle with a pen paints nothing, and without a pen (the null pen) a solid
// brush fills one pixel less to the right and at the bottom.
void Rectangle(Bitmap& dst, const Pen& pen, const Brush& brush, const Rect& rect);

// Fills rect (right and bottom exclusive) with one colour, clipped. As in GDI, corners given the
// wrong way round fill the pixels between them shifted by one: from right + 1 to left inclusive
// when right < left, and likewise for top and bottom.
void FillRect(Bitmap& dst, const Rect& rect, Color color);

// A line from (x1, y1) towards (x2, y2); the end point itself is not drawn. Clipped.
// Horizontal and vertical lines are exact runs; other slopes take one pixel per step of the
// longer axis, the nearest to the true line; where two are equally near, GDI's choice: the
// smaller minor coordinate (the upper pixel on a flat line, the left one on a steep line).
void Line(Bitmap& dst, const Pen& pen, int x1, int y1, int x2, int y2);

// One pixel; ignored outside the bitmap.
void SetPixel(Bitmap& dst, int x, int y, Color color);

}  // namespace raster
