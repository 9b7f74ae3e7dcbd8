#pragma once
// Text in the window's default font: a proportional bitmap font with a 16-pixel cell.

#include <cstdint>
#include <string_view>
#include <vector>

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

// Transparent text laid out once for a bitmap of one size: the stretches of full ink and the
// pixels of partial ink that DrawText would write, in the order it writes them, clipped as it
// clips them. Drawn with DrawTextRuns it gives DrawText's pixels without walking the glyphs.
struct TextRuns {
    struct Run {
        std::int32_t offset;    // of its first pixel from the bitmap's first
        std::uint16_t length;   // pixels of full ink; 1 for a pixel of partial ink
        std::uint8_t coverage;  // 255 for full ink
    };
    // A partial pixel's last blend: what lay beneath and what it became, in the ink of `ink`.
    struct Blended {
        Pixel under = 0;
        Pixel result = 0;
    };
    int bitmapWidth = 0;  // the size it was laid out for
    int bitmapHeight = 0;
    std::vector<Run> runs;
    std::vector<Blended> blended;  // one a run, used by those of partial ink
    Pixel ink = 0;
    bool blendedValid = false;
};
TextRuns LayOutText(int bitmapWidth, int bitmapHeight, std::string_view text, int x, int y);
// The text in the colour, over whatever lies beneath, as DrawText draws it transparent; nothing on
// a bitmap of another size than it was laid out for. A partial pixel over what lay beneath it at
// the last draw (black in a blanked strip, or the text's own last pixel where nothing blanks it)
// takes the result of that draw's blend, which is the same value.
void DrawTextRuns(Bitmap& dst, TextRuns& text, Color textColor);

}  // namespace raster
