#pragma once
// The baked text font (font_data.cpp, written by tools/bake_font): one glyph per printable ASCII
// character, ink as 8-bit coverage, placed in a 16-pixel cell.

#include <cstddef>
#include <cstdint>

namespace raster::font {

constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;
constexpr int kGlyphCount = kLastChar - kFirstChar + 1;

struct Glyph {
    std::uint8_t advance;  // pen movement, also the width of the character's cell
    std::int8_t left;      // ink's first column, from the pen position (may be negative)
    std::uint8_t top;      // ink's first row, from the cell's top
    std::uint8_t width;    // ink box; 0 for blanks
    std::uint8_t height;
    std::uint32_t offset;  // first coverage byte, rows of width bytes each
};

extern const int kBaseline;  // cell row of the baseline
extern const Glyph kGlyphs[kGlyphCount];
extern const std::uint8_t kCoverage[];
extern const std::size_t kCoverageSize;

}  // namespace raster::font
