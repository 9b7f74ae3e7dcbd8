// Bakes the game's text font: printable ASCII of a TrueType font at 12 pixels, rendered by
// FreeType with 8-bit anti-aliased coverage, written as a C++ source file for src/raster.
//
//   bake_font <font.ttf> <out.cpp>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kPixelSize = 12;
constexpr int kCellHeight = 16;
// The ink must stay in rows 1 to 15 of the cell: the status line blanks exactly those rows.
constexpr int kFirstInkRow = 1;
constexpr int kLastInkRow = 15;
static_assert(kLastInkRow < kCellHeight);
constexpr int kFirstChar = 32;
constexpr int kLastChar = 126;

struct BakedGlyph {
    int left = 0;   // ink's first column, from the pen position
    int top = 0;    // ink's first row, from the cell's top (filled in once the baseline is known)
    int above = 0;  // ink rows above the baseline
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<std::uint8_t> coverage;  // width * height, row by row
};

bool Bake(const char* fontPath, std::vector<BakedGlyph>& glyphs, int& baseline) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "bake_font: FreeType did not start\n");
        return false;
    }
    FT_Face face = nullptr;
    bool ok = FT_New_Face(library, fontPath, 0, &face) == 0;
    if (!ok) std::fprintf(stderr, "bake_font: cannot open %s\n", fontPath);
    if (ok && FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
        std::fprintf(stderr, "bake_font: %s has no %d-pixel size\n", fontPath, kPixelSize);
        ok = false;
    }
    for (int c = kFirstChar; ok && c <= kLastChar; ++c) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) !=
            0) {
            std::fprintf(stderr, "bake_font: cannot render character %d\n", c);
            ok = false;
            break;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.rows > 0 && bm.width > 0 && bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
            std::fprintf(stderr, "bake_font: character %d is not grey coverage\n", c);
            ok = false;
            break;
        }
        BakedGlyph g;
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        g.left = slot->bitmap_left;
        g.above = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
        for (int y = 0; y < g.height; ++y) {
            const unsigned char* row = bm.pitch >= 0 ? bm.buffer + y * bm.pitch
                                                     : bm.buffer + (g.height - 1 - y) * -bm.pitch;
            std::copy(row, row + g.width, g.coverage.begin() + y * g.width);
        }
        // Trim blank rows and columns so the ink box is tight.
        auto rowBlank = [&](int y) {
            for (int x = 0; x < g.width; ++x)
                if (g.coverage[static_cast<std::size_t>(y * g.width + x)] != 0) return false;
            return true;
        };
        auto colBlank = [&](int x) {
            for (int y = 0; y < g.height; ++y)
                if (g.coverage[static_cast<std::size_t>(y * g.width + x)] != 0) return false;
            return true;
        };
        int y0 = 0, y1 = g.height, x0 = 0, x1 = g.width;
        while (y0 < y1 && rowBlank(y0)) ++y0;
        while (y1 > y0 && rowBlank(y1 - 1)) --y1;
        while (x0 < x1 && colBlank(x0)) ++x0;
        while (x1 > x0 && colBlank(x1 - 1)) --x1;
        if (y0 == y1 || x0 == x1) {
            g.width = g.height = 0;
            g.left = g.above = 0;
            g.coverage.clear();
        } else {
            std::vector<std::uint8_t> tight;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    tight.push_back(g.coverage[static_cast<std::size_t>(y * g.width + x)]);
            g.coverage = std::move(tight);
            g.left += x0;
            g.above -= y0;
            g.width = x1 - x0;
            g.height = y1 - y0;
        }
        glyphs.push_back(std::move(g));
    }
    if (face != nullptr) FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!ok) return false;

    // Centre the ink band in rows 1 to 15, and prove the tallest and the deepest ink both fit.
    int maxAbove = 0;
    int maxBelow = 0;
    for (const BakedGlyph& g : glyphs) {
        if (g.height == 0) continue;
        maxAbove = std::max(maxAbove, g.above);
        maxBelow = std::max(maxBelow, g.height - g.above);
    }
    const int slack = kLastInkRow - kFirstInkRow + 1 - (maxAbove + maxBelow);
    if (slack < 0) {
        std::fprintf(stderr, "bake_font: ink needs %d rows, the cell has %d\n", maxAbove + maxBelow,
                     kLastInkRow - kFirstInkRow + 1);
        return false;
    }
    baseline = kFirstInkRow + slack / 2 + maxAbove;
    for (BakedGlyph& g : glyphs) g.top = g.height == 0 ? 0 : baseline - g.above;
    return true;
}

std::string Emit(const std::vector<BakedGlyph>& glyphs, int baseline) {
    std::ostringstream out;
    out << "// Generated by tools/bake_font at " << kPixelSize
        << " pixels from DejaVu Sans Bold (free to embed under its\n"
           "// Bitstream Vera licence). Do not edit; `make font` writes it again.\n\n"
           "#include \"raster/font.h\"\n\n"
           "namespace raster::font {\n\n"
           "// clang-format off\n"
           "const int kBaseline = "
        << baseline << ";\n\n";
    out << "// advance, left, top, width, height, offset into kCoverage\n"
           "const Glyph kGlyphs[kGlyphCount] = {\n";
    std::size_t offset = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const BakedGlyph& g = glyphs[i];
        const int c = kFirstChar + static_cast<int>(i);
        out << "    {" << g.advance << ", " << g.left << ", " << g.top << ", " << g.width << ", "
            << g.height << ", " << offset << "},  // ";
        if (c == '\\')
            out << "backslash";
        else if (c == ' ')
            out << "space";
        else
            out << static_cast<char>(c);
        out << "\n";
        offset += g.coverage.size();
    }
    out << "};\n\n";
    out << "const std::uint8_t kCoverage[] = {\n";
    for (const BakedGlyph& g : glyphs) {
        for (int y = 0; y < g.height; ++y) {
            out << "   ";
            for (int x = 0; x < g.width; ++x)
                out << " "
                    << static_cast<int>(g.coverage[static_cast<std::size_t>(y * g.width + x)])
                    << ",";
            out << "\n";
        }
    }
    if (offset == 0) out << "    0,\n";
    out << "};\n\n"
           "const std::size_t kCoverageSize = sizeof kCoverage;\n"
           "// clang-format on\n\n"
           "}  // namespace raster::font\n";
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bake_font <font.ttf> <out.cpp>\n");
        return 2;
    }
    std::vector<BakedGlyph> glyphs;
    int baseline = 0;
    if (!Bake(argv[1], glyphs, baseline)) return 1;
    const std::string text = Emit(glyphs, baseline);
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::fprintf(stderr, "bake_font: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
