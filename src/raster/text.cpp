#include "raster/text.h"

#include <algorithm>
#include <cstdint>

#include "raster/font.h"
#include "raster/shapes.h"

namespace raster {

namespace {

const font::Glyph& GlyphOf(char c) {
    const auto code = static_cast<unsigned char>(c);
    const int index = code >= font::kFirstChar && code <= font::kLastChar ? code : ' ';
    return font::kGlyphs[index - font::kFirstChar];
}

// The three channels of a pixel in 16-bit lanes of a wide word, one bit from each other's way.
constexpr std::uint64_t Spread(Pixel p) {
    return (p & 0xFFu) | static_cast<std::uint64_t>(p & 0xFF00u) << 8 |
           static_cast<std::uint64_t>(p & 0xFF0000u) << 16;
}

// Moves each channel of the pixel beneath toward the ink by the coverage (0 to 255), rounded:
// (under * (255 - coverage) + ink * coverage + 127) / 255, the three channels at once. Every
// lane stays below 2^16 (at most 255 * 255 + 127 + 1 + 254), and for every such v below 65535,
// (v + 1 + v / 256) / 256 is v / 255.
Pixel Blend(Pixel under, std::uint64_t spreadInk, unsigned coverage) {
    constexpr std::uint64_t kLanes = 0x0000'00FF'00FF'00FFull;
    const std::uint64_t v =
        Spread(under) * (255 - coverage) + spreadInk * coverage + 0x0000'007F'007F'007Full;
    const std::uint64_t q = ((v + 0x0000'0001'0001'0001ull + ((v >> 8) & kLanes)) >> 8) & kLanes;
    return static_cast<Pixel>((q & 0xFFu) | ((q >> 8) & 0xFF00u) | ((q >> 16) & 0xFF0000u));
}

void DrawGlyph(Bitmap& dst, const font::Glyph& g, long long penX, long long cellY, Pixel ink) {
    const long long left = penX + g.left;
    const long long top = cellY + g.top;
    const long long x0 = std::max(left, 0LL);
    const long long y0 = std::max(top, 0LL);
    const long long x1 = std::min(left + g.width, static_cast<long long>(dst.Width()));
    const long long y1 = std::min(top + g.height, static_cast<long long>(dst.Height()));
    const std::uint64_t spreadInk = Spread(ink);
    for (long long y = y0; y < y1; ++y) {
        Pixel* row = dst.Row(static_cast<int>(y));
        const std::uint8_t* coverage = font::kCoverage + g.offset + (y - top) * g.width;
        for (long long x = x0; x < x1; ++x) {
            const unsigned a = coverage[x - left];
            if (a == 255)
                row[x] = ink;
            else if (a != 0)
                row[x] = Blend(row[x], spreadInk, a);
        }
    }
}

// The glyph's ink as DrawGlyph would write it: its rows clipped alike, each row's full-ink
// stretches as one run and its partial-ink pixels one by one, left to right.
void LayOutGlyph(TextRuns& out, long long width, long long height, const font::Glyph& g,
                 long long penX, long long cellY) {
    const long long left = penX + g.left;
    const long long top = cellY + g.top;
    const long long x0 = std::max(left, 0LL);
    const long long y0 = std::max(top, 0LL);
    const long long x1 = std::min(left + g.width, width);
    const long long y1 = std::min(top + g.height, height);
    for (long long y = y0; y < y1; ++y) {
        const std::uint8_t* coverage = font::kCoverage + g.offset + (y - top) * g.width;
        for (long long x = x0; x < x1;) {
            const unsigned a = coverage[x - left];
            if (a == 0) {
                ++x;
                continue;
            }
            long long end = x + 1;
            if (a == 255) {
                while (end < x1 && coverage[end - left] == 255) ++end;
            }
            out.runs.push_back({static_cast<std::int32_t>(y * width + x),
                                static_cast<std::uint16_t>(end - x), static_cast<std::uint8_t>(a)});
            x = end;
        }
    }
}

}  // namespace

TextRuns LayOutText(int bitmapWidth, int bitmapHeight, std::string_view text, int x, int y) {
    TextRuns out;
    out.bitmapWidth = bitmapWidth;
    out.bitmapHeight = bitmapHeight;
    if (bitmapWidth <= 0 || bitmapHeight <= 0) return out;
    const long long width = bitmapWidth;
    long long pen = x;
    for (char c : text) {
        if (pen > width) break;
        const font::Glyph& g = GlyphOf(c);
        if (g.width != 0 && pen + g.left + g.width > 0) {
            LayOutGlyph(out, width, bitmapHeight, g, pen, y);
        }
        pen += g.advance;
    }
    return out;
}

void DrawTextRuns(Bitmap& dst, TextRuns& text, Color textColor) {
    if (!dst || dst.Width() != text.bitmapWidth || dst.Height() != text.bitmapHeight) return;
    const Pixel ink = ToPixel(textColor);
    const std::uint64_t spreadInk = Spread(ink);
    if (!text.blendedValid || text.ink != ink || text.blended.size() != text.runs.size()) {
        // The blend over black, for this ink, to begin with.
        text.blended.resize(text.runs.size());
        for (std::size_t i = 0; i < text.runs.size(); ++i) {
            text.blended[i] = {0, Blend(0, spreadInk, text.runs[i].coverage)};
        }
        text.ink = ink;
        text.blendedValid = true;
    }
    Pixel* base = dst.Data();
    TextRuns::Blended* memo = text.blended.data();
    for (const TextRuns::Run& r : text.runs) {
        Pixel* p = base + r.offset;
        if (r.coverage == 255) {
            for (int i = 0; i < r.length; ++i) p[i] = ink;
        } else if (*p == memo->under) {
            *p = memo->result;
        } else {
            memo->under = *p;
            memo->result = Blend(*p, spreadInk, r.coverage);
            *p = memo->result;
        }
        ++memo;
    }
}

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
