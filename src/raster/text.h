#pragma once
// Text in the window's default font: a proportional bitmap font with a 16-pixel cell.

#include <string_view>

#include "raster/bitmap.h"

namespace raster {

constexpr int kFontCellHeight = 16;

// Writes one line of printable ASCII with its cell's top-left corner at (x, y). The ink stays in
// rows 1 to 15 of the cell; its anti-aliased edges are blended toward the text colour over what
// lies beneath. Opaque text fills each character cell (its advance by 16) with the background
// colour first; transparent text leaves the background as it is. Characters outside printable
// ASCII draw as a blank of the space's width. Clipped at the bitmap's edges.
void DrawText(Bitmap& dst, std::string_view text, int x, int y, Color textColor, bool opaque,
              Color backgroundColor);

// The advance width of the text in pixels.
int TextWidth(std::string_view text);

}  // namespace raster
