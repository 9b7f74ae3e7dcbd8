#include "raster/text.h"

#include <algorithm>

#include "raster/font.h"
#include "raster/shapes.h"

namespace raster {

namespace {

const font::Glyph& GlyphOf(char c) {
    const auto code = static_cast<unsigned char>(c);
    const int index = code >= font::kFirstChar && code <= font::kLastChar ? code : ' ';
    return font::kGlyphs[index - font::kFirstChar];
}

// Moves each channel of the pixel beneath toward the ink by the coverage (0 to 255), rounded.
Pixel Blend(Pixel under, Pixel ink, unsigned coverage) {
    const unsigned keep = 255 - coverage;
    Pixel out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned u = (under >> shift) & 0xFFu;
        const unsigned t = (ink >> shift) & 0xFFu;
        out |= static_cast<Pixel>((u * keep + t * coverage + 127) / 255) << shift;
    }
    return out;
}

void DrawGlyph(Bitmap& dst, const font::Glyph& g, long long penX, long long cellY, Pixel ink) {
    const long long left = penX + g.left;
    const long long top = cellY + g.top;
    const long long x0 = std::max(left, 0LL);
    const long long y0 = std::max(top, 0LL);
    const long long x1 = std::min(left + g.width, static_cast<long long>(dst.Width()));
    const long long y1 = std::min(top + g.height, static_cast<long long>(dst.Height()));
    for (long long y = y0; y < y1; ++y) {
        Pixel* row = dst.Row(static_cast<int>(y));
        const std::uint8_t* coverage = font::kCoverage + g.offset + (y - top) * g.width;
        for (long long x = x0; x < x1; ++x) {
            const unsigned a = coverage[x - left];
            if (a == 255)
                row[x] = ink;
            else if (a != 0)
                row[x] = Blend(row[x], ink, a);
        }
    }
}

}  // namespace

int TextWidth(std::string_view text) {
    int width = 0;
    for (char c : text) width += GlyphOf(c).advance;
    return width;
}

void DrawText(Bitmap& dst, std::string_view text, int x, int y, Color textColor, bool opaque,
              Color backgroundColor) {
    if (!dst) return;
    const long long width = dst.Width();
    if (opaque) {
        // The cells side by side make one band; filled first so no cell covers a neighbour's ink.
        const long long right = std::min(static_cast<long long>(x) + TextWidth(text), width);
        const long long left = std::max(static_cast<long long>(x), -1LL);
        if (left < right) {
            const long long top = std::max(static_cast<long long>(y), -1LL);
            const long long bottom = std::min(static_cast<long long>(y) + kFontCellHeight,
                                              static_cast<long long>(dst.Height()));
            FillRect(dst,
                     Rect{static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                          static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)},
                     backgroundColor);
        }
    }
    const Pixel ink = ToPixel(textColor);
    long long pen = x;
    for (char c : text) {
        if (pen > width) break;  // no ink starts left of its pen by more than a pixel or two
        const font::Glyph& g = GlyphOf(c);
        if (g.width != 0 && pen + g.left + g.width > 0) DrawGlyph(dst, g, pen, y, ink);
        pen += g.advance;
    }
}

}  // namespace raster
