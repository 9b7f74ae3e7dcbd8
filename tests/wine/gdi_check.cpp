// The drawing system against real GDI: draws the same random lists of drawing operations with GDI
// on a 32-bit DIB section and with src/raster on a bitmap of the same size, and compares every
// pixel after every operation. Rectangles with every pen and brush the raster offers (degenerate,
// inverted, partly outside), filled rectangles, lines in every octant (zero length, ends far off),
// single pixels, copy/AND/OR blits clipped on every side of both bitmaps, and opaque text by its
// box (the fonts differ, so each side's box is checked against its own advance width). Operations
// the raster refuses (wide pens, blits of negative size) are checked to draw nothing.
//
// A Windows console program, run under Wine by gdi_check.sh in `make test` with a fixed seed.
// By hand: gdi_check.exe [--seed N] [--cases N] [--show N]. Exits 0 when every case matches.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "raster/bitmap.h"
#include "raster/blit.h"
#include "raster/brush.h"
#include "raster/pen.h"
#include "raster/shapes.h"
#include "raster/text.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#undef DrawText

namespace {

// SplitMix64: the same sequence from a seed on every machine and compiler.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Inclusive range.
    int Range(int low, int high) {
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low + 1);
        return static_cast<int>(low + static_cast<std::int64_t>(Next() % span));
    }
    bool Chance(int percent) { return Range(0, 99) < percent; }
    raster::Color Colour() { return static_cast<raster::Color>(Next() & 0xFFFFFFu); }

private:
    std::uint64_t state_;
};

// A drawing surface held twice: a GDI DIB section in a memory DC, and a raster bitmap.
struct Surface {
    int width = 0;
    int height = 0;
    HDC dc = nullptr;
    HBITMAP dib = nullptr;
    HGDIOBJ previous = nullptr;
    std::uint32_t* bits = nullptr;  // top-down rows of 0x00RRGGBB, the raster's own layout
    raster::Bitmap raster;

    Surface(int w, int h) : width(w), height(h), raster(w, h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        void* data = nullptr;
        dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &data, nullptr, 0);
        if (dc == nullptr || dib == nullptr || data == nullptr) {
            std::fprintf(stderr, "gdi_check: cannot make a %dx%d DIB section\n", w, h);
            std::exit(2);
        }
        bits = static_cast<std::uint32_t*>(data);
        previous = SelectObject(dc, dib);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() {
        SelectObject(dc, previous);
        DeleteObject(dib);
        DeleteDC(dc);
    }

    // The same noise on both sides, so that a pixel drawn where it should not be always shows.
    void Fill(Rng& rng) {
        GdiFlush();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto p = static_cast<raster::Pixel>(rng.Next() & 0xFFFFFFu);
                bits[y * width + x] = p;
                raster.Row(y)[x] = p;
            }
        }
    }

    // Pixels that differ, and the first of them.
    int Differences(int& firstX, int& firstY) const {
        GdiFlush();
        int count = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if ((bits[y * width + x] & 0xFFFFFFu) == (raster.Row(y)[x] & 0xFFFFFFu)) continue;
                if (count++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
        return count;
    }
};

enum class PenKind { Null, Width0, Width1 };
enum class BrushKind { Null, Hollow, StockHollow, StockBlack, Solid };
enum class Kind { Rectangle, FillRect, Line, Pixel, Blit, Text, kCount };

const char* const kKindNames[] = {"rectangle", "fill", "line", "pixel", "blit", "text"};
const char* const kPenNames[] = {"null pen", "pen 0", "pen 1"};
const char* const kBrushNames[] = {"null brush", "hollow brush", "stock hollow brush",
                                   "stock black brush", "solid brush"};
const char* const kRopNames[] = {"copy", "and", "or"};

struct Op {
    Kind kind = Kind::Pixel;
    int a = 0, b = 0, c = 0, d = 0;  // corners, ends, a point, or the destination and size
    int sx = 0, sy = 0;              // blit source origin
    PenKind pen = PenKind::Width1;
    BrushKind brush = BrushKind::Solid;
    raster::Color penColour = 0;
    raster::Color colour = 0;  // brush, fill, pixel or text background
    raster::Color textColour = 0;
    raster::Rop rop = raster::Rop::Copy;
    bool fromSelf = false;  // a blit within the destination itself
    std::string text;

    std::string Describe() const {
        char line[256];
        switch (kind) {
            case Kind::Rectangle:
                std::snprintf(line, sizeof line, "Rectangle(%d, %d, %d, %d) %s %06X, %s %06X", a, b,
                              c, d, kPenNames[static_cast<int>(pen)], penColour,
                              kBrushNames[static_cast<int>(brush)], colour);
                break;
            case Kind::FillRect:
                std::snprintf(line, sizeof line, "FillRect(%d, %d, %d, %d) %06X", a, b, c, d,
                              colour);
                break;
            case Kind::Line:
                std::snprintf(line, sizeof line, "Line(%d, %d -> %d, %d) %s %06X", a, b, c, d,
                              kPenNames[static_cast<int>(pen)], penColour);
                break;
            case Kind::Pixel:
                std::snprintf(line, sizeof line, "SetPixel(%d, %d) %06X", a, b, colour);
                break;
            case Kind::Blit:
                std::snprintf(line, sizeof line,
                              "Blit %s to (%d, %d) size %d x %d from %s (%d, %d)",
                              kRopNames[static_cast<int>(rop)], a, b, c, d,
                              fromSelf ? "itself" : "the source", sx, sy);
                break;
            case Kind::Text:
                std::snprintf(line, sizeof line, "Text '%s' at (%d, %d) on %06X", text.c_str(), a,
                              b, colour);
                break;
            case Kind::kCount:
                line[0] = 0;
                break;
        }
        return line;
    }
};

// A coordinate mostly near the surface, sometimes on its edges, sometimes far outside.
int Coordinate(Rng& rng, int size) {
    switch (rng.Range(0, 9)) {
        case 0:
            return rng.Range(-3, 2);
        case 1:
            return rng.Range(size - 3, size + 2);
        case 2:
            return rng.Range(-4 * size, 5 * size);
        case 3:
            return rng.Chance(50) ? rng.Range(-30000, -4 * size) : rng.Range(5 * size, 30000);
        default:
            return rng.Range(-size / 2, size + size / 2);
    }
}

// Two corners: ordinary, degenerate (zero, one or two pixels on a side) or the wrong way round.
void Corners(Rng& rng, int w, int h, Op& op) {
    op.a = Coordinate(rng, w);
    op.b = Coordinate(rng, h);
    const int shape = rng.Range(0, 9);
    if (shape == 0) {
        op.c = op.a + rng.Range(0, 2);
        op.d = op.b + rng.Range(0, 2);
    } else if (shape == 1) {
        op.c = op.a + rng.Range(0, 2);
        op.d = Coordinate(rng, h);
    } else if (shape == 2) {
        op.c = Coordinate(rng, w);
        op.d = op.b + rng.Range(0, 2);
    } else {
        op.c = rng.Chance(70) ? op.a + rng.Range(1, w) : Coordinate(rng, w);
        op.d = rng.Chance(70) ? op.b + rng.Range(1, h) : Coordinate(rng, h);
    }
    if (rng.Chance(25)) std::swap(op.a, op.c);
    if (rng.Chance(25)) std::swap(op.b, op.d);
}

Op RandomOp(Rng& rng, Kind kind, int w, int h, const Surface& source) {
    Op op;
    op.kind = kind;
    op.colour = rng.Colour();
    op.penColour = rng.Colour();
    switch (kind) {
        case Kind::Rectangle:
            Corners(rng, w, h, op);
            op.pen = static_cast<PenKind>(rng.Range(0, 2));
            op.brush = static_cast<BrushKind>(rng.Range(0, 4));
            break;
        case Kind::FillRect:
            Corners(rng, w, h, op);
            break;
        case Kind::Line: {
            op.pen = rng.Chance(50) ? PenKind::Width0 : PenKind::Width1;
            op.a = Coordinate(rng, w);
            op.b = Coordinate(rng, h);
            const int shape = rng.Range(0, 9);
            if (shape == 0) {  // no length
                op.c = op.a;
                op.d = op.b;
            } else if (shape == 1) {  // straight
                op.c = rng.Chance(50) ? op.a : Coordinate(rng, w);
                op.d = op.c == op.a ? Coordinate(rng, h) : op.b;
            } else if (shape <= 5) {  // short, any octant
                op.c = op.a + rng.Range(-w, w);
                op.d = op.b + rng.Range(-h, h);
            } else {
                op.c = Coordinate(rng, w);
                op.d = Coordinate(rng, h);
            }
            break;
        }
        case Kind::Pixel:
            op.a = rng.Range(-2, w + 1);
            op.b = rng.Range(-2, h + 1);
            break;
        case Kind::Blit: {
            op.rop = static_cast<raster::Rop>(rng.Range(0, 2));
            op.fromSelf = rng.Chance(15);
            const int srcW = op.fromSelf ? w : source.width;
            const int srcH = op.fromSelf ? h : source.height;
            op.a = rng.Range(-srcW - 2, w + 2);
            op.b = rng.Range(-srcH - 2, h + 2);
            op.c = rng.Chance(5) ? 0 : rng.Range(1, srcW + 4);
            op.d = rng.Chance(5) ? 0 : rng.Range(1, srcH + 4);
            op.sx = rng.Chance(60) ? 0 : rng.Range(-4, srcW + 1);
            op.sy = rng.Chance(60) ? 0 : rng.Range(-4, srcH + 1);
            break;
        }
        case Kind::Text: {
            op.a = rng.Range(-40, w + 2);
            op.b = rng.Range(-18, h + 2);
            op.textColour = rng.Colour();
            const int length = rng.Range(1, 12);
            for (int i = 0; i < length; ++i) op.text += static_cast<char>(rng.Range(0x20, 0x7E));
            break;
        }
        case Kind::kCount:
            break;
    }
    return op;
}

HGDIOBJ GdiBrush(BrushKind kind, raster::Color colour) {
    switch (kind) {
        case BrushKind::Null:
            return GetStockObject(NULL_BRUSH);
        case BrushKind::Hollow:
        case BrushKind::StockHollow:
            return GetStockObject(HOLLOW_BRUSH);
        case BrushKind::StockBlack:
            return GetStockObject(BLACK_BRUSH);
        case BrushKind::Solid:
            return CreateSolidBrush(colour);
    }
    return nullptr;
}

const raster::Brush& RasterBrush(BrushKind kind, const raster::Brush& solid,
                                 const raster::Brush& hollow, const raster::Brush& null) {
    switch (kind) {
        case BrushKind::Null:
            return null;
        case BrushKind::Hollow:
            return hollow;
        case BrushKind::StockHollow:
            return raster::StockHollowBrush();
        case BrushKind::StockBlack:
            return raster::StockBlackBrush();
        case BrushKind::Solid:
            return solid;
    }
    return null;
}

HGDIOBJ GdiPen(PenKind kind, raster::Color colour) {
    if (kind == PenKind::Null) return GetStockObject(NULL_PEN);
    return CreatePen(PS_SOLID, kind == PenKind::Width0 ? 0 : 1, colour);
}

raster::Pen RasterPen(PenKind kind, raster::Color colour) {
    if (kind == PenKind::Null) return raster::Pen();
    return raster::Pen::Solid(kind == PenKind::Width0 ? 0 : 1, colour);
}

DWORD GdiRop(raster::Rop rop) {
    switch (rop) {
        case raster::Rop::Copy:
            return SRCCOPY;
        case raster::Rop::And:
            return SRCAND;
        case raster::Rop::Or:
            return SRCPAINT;
    }
    return SRCCOPY;
}

// Draws one operation on both sides.
void Draw(const Op& op, Surface& dst, Surface& source) {
    HDC dc = dst.dc;
    switch (op.kind) {
        case Kind::Rectangle: {
            HGDIOBJ pen = GdiPen(op.pen, op.penColour);
            HGDIOBJ brush = GdiBrush(op.brush, op.colour);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            HGDIOBJ oldBrush = SelectObject(dc, brush);
            ::Rectangle(dc, op.a, op.b, op.c, op.d);
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            if (op.pen != PenKind::Null) DeleteObject(pen);
            if (op.brush == BrushKind::Solid) DeleteObject(brush);
            const raster::Brush solid = raster::Brush::Solid(op.colour);
            const raster::Brush hollow = raster::Brush::Hollow();
            const raster::Brush null;
            raster::Rectangle(dst.raster, RasterPen(op.pen, op.penColour),
                              RasterBrush(op.brush, solid, hollow, null),
                              raster::Rect{op.a, op.b, op.c, op.d});
            break;
        }
        case Kind::FillRect: {
            HBRUSH brush = CreateSolidBrush(op.colour);
            const RECT rect{op.a, op.b, op.c, op.d};
            ::FillRect(dc, &rect, brush);
            DeleteObject(brush);
            raster::FillRect(dst.raster, raster::Rect{op.a, op.b, op.c, op.d}, op.colour);
            break;
        }
        case Kind::Line: {
            HGDIOBJ pen = GdiPen(op.pen, op.penColour);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            MoveToEx(dc, op.a, op.b, nullptr);
            LineTo(dc, op.c, op.d);
            SelectObject(dc, oldPen);
            DeleteObject(pen);
            raster::Line(dst.raster, RasterPen(op.pen, op.penColour), op.a, op.b, op.c, op.d);
            break;
        }
        case Kind::Pixel:
            SetPixelV(dc, op.a, op.b, op.colour);
            raster::SetPixel(dst.raster, op.a, op.b, op.colour);
            break;
        case Kind::Blit: {
            Surface& from = op.fromSelf ? dst : source;
            BitBlt(dc, op.a, op.b, op.c, op.d, from.dc, op.sx, op.sy, GdiRop(op.rop));
            raster::Blit(dst.raster, op.a, op.b, op.c, op.d, from.raster, op.sx, op.sy, op.rop);
            break;
        }
        case Kind::Text:  // by its box only: see TextBox
        case Kind::kCount:
            break;
    }
}

// Opaque text by its box: the fonts differ, so each side's opaque text is compared with the same
// text drawn transparent over the box that the raster's rule gives for that side's own advance
// width: from (x, y), as wide as the advance, as high as the raster's cell (which must also be the
// height of GDI's default font). Both sides start again from one picture afterwards. Returns the
// count of wrong pixels.
int TextBox(const Op& op, Surface& dst, int& fx, int& fy) {
    int wrong = 0;
    const auto mark = [&](int x, int y) {
        if (wrong++ == 0) {
            fx = x;
            fy = y;
        }
    };
    HDC dc = dst.dc;
    const int length = static_cast<int>(op.text.size());
    SIZE extent{};
    GetTextExtentPoint32A(dc, op.text.data(), length, &extent);
    if (extent.cy != raster::kFontCellHeight) {
        std::printf("GDI's default font is %ld pixels high, the raster's cell %d\n", extent.cy,
                    raster::kFontCellHeight);
        mark(0, 0);
    }
    const std::size_t pixels = static_cast<std::size_t>(dst.width) * dst.height;
    GdiFlush();
    const std::vector<std::uint32_t> before(dst.bits, dst.bits + pixels);

    SetTextColor(dc, op.textColour);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    SetBkColor(dc, op.colour);
    SetBkMode(dc, TRANSPARENT);
    HBRUSH brush = CreateSolidBrush(op.colour);
    const RECT box{op.a, op.b, op.a + extent.cx, op.b + raster::kFontCellHeight};
    ::FillRect(dc, &box, brush);
    DeleteObject(brush);
    TextOutA(dc, op.a, op.b, op.text.data(), length);
    GdiFlush();
    const std::vector<std::uint32_t> gdiWanted(dst.bits, dst.bits + pixels);
    std::copy(before.begin(), before.end(), dst.bits);
    SetBkMode(dc, OPAQUE);
    TextOutA(dc, op.a, op.b, op.text.data(), length);

    raster::Bitmap wanted(dst.width, dst.height);
    std::copy(before.begin(), before.end(), wanted.Data());
    raster::FillRect(
        wanted,
        raster::Rect{op.a, op.b, op.a + raster::TextWidth(op.text), op.b + raster::kFontCellHeight},
        op.colour);
    raster::DrawText(wanted, op.text, op.a, op.b, op.textColour, false, 0);
    raster::DrawText(dst.raster, op.text, op.a, op.b, op.textColour, true, op.colour);

    GdiFlush();
    for (int y = 0; y < dst.height; ++y) {
        for (int x = 0; x < dst.width; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * dst.width + x;
            if ((dst.bits[i] & 0xFFFFFFu) != (gdiWanted[i] & 0xFFFFFFu)) mark(x, y);
            if (dst.raster.Row(y)[x] != wanted.Row(y)[x]) mark(x, y);
        }
    }
    std::copy(before.begin(), before.end(), dst.bits);
    std::copy(before.begin(), before.end(), dst.raster.Data());
    return wrong;
}

// What the raster refuses draws nothing: pens wider than one pixel, blits of negative size.
int CheckRefusals(Rng& rng, Surface& dst, const Surface& source) {
    int wrong = 0;
    for (int width : {2, 3, 5, -1}) {
        if (raster::Pen::Solid(width, rng.Colour())) ++wrong;
    }
    const std::vector<raster::Pixel> before(
        dst.raster.Data(), dst.raster.Data() + static_cast<std::size_t>(dst.width) * dst.height);
    for (int i = 0; i < 3; ++i) {  // width negative, height negative, both
        const int w = i != 1 ? -rng.Range(1, 20) : rng.Range(0, 20);
        const int h = i != 0 ? -rng.Range(1, 20) : rng.Range(0, 20);
        raster::Blit(dst.raster, rng.Range(-5, dst.width + 5), rng.Range(-5, dst.height + 5), w, h,
                     source.raster, rng.Range(-5, 20), rng.Range(-5, 20), raster::Rop::Copy);
    }
    if (!std::equal(before.begin(), before.end(), dst.raster.Data())) ++wrong;
    return wrong;
}

struct Tally {
    long ops = 0;
    long wrong = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t seed = 1;
    long cases = 30000;
    int show = 20;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (flag == "--cases")
            cases = std::strtol(argv[i + 1], nullptr, 10);
        else if (flag == "--show")
            show = static_cast<int>(std::strtol(argv[i + 1], nullptr, 10));
    }
    std::printf("gdi_check: seed %llu, %ld cases\n", static_cast<unsigned long long>(seed), cases);

    Tally tallies[static_cast<int>(Kind::kCount)];
    long wrongCases = 0;
    long refusalFaults = 0;
    for (long n = 0; n < cases; ++n) {
        // Each case has a seed of its own, so one case can be run again alone.
        Rng rng(seed * 1000003ull + static_cast<std::uint64_t>(n));
        Surface dst(rng.Range(20, 72), rng.Range(16, 56));
        Surface source(rng.Range(4, 40), rng.Range(4, 40));
        dst.Fill(rng);
        source.Fill(rng);
        refusalFaults += CheckRefusals(rng, dst, source) != 0;

        const bool textCase = rng.Chance(8);
        const int count = textCase ? 1 : rng.Range(1, 8);
        std::vector<Op> done;
        for (int k = 0; k < count; ++k) {
            const Kind kind = textCase ? Kind::Text : static_cast<Kind>(rng.Range(0, 4));
            const Op op = RandomOp(rng, kind, dst.width, dst.height, source);
            done.push_back(op);
            Tally& tally = tallies[static_cast<int>(kind)];
            ++tally.ops;
            int wrong = 0;
            int fx = 0;
            int fy = 0;
            if (kind == Kind::Text) {
                wrong = TextBox(op, dst, fx, fy);
            } else {
                Draw(op, dst, source);
                wrong = dst.Differences(fx, fy);
            }
            if (wrong == 0) continue;
            ++tally.wrong;
            if (wrongCases++ < show) {
                std::printf("case %ld (%dx%d): %d pixels differ, first at (%d, %d), after:\n", n,
                            dst.width, dst.height, wrong, fx, fy);
                for (const Op& o : done) std::printf("    %s\n", o.Describe().c_str());
            }
            break;  // the rest of the case would only repeat the difference
        }
    }

    bool ok = wrongCases == 0 && refusalFaults == 0;
    for (int k = 0; k < static_cast<int>(Kind::kCount); ++k) {
        std::printf("%-10s %7ld operations, %ld differ\n", kKindNames[k], tallies[k].ops,
                    tallies[k].wrong);
    }
    std::printf("refusals: %ld cases where a wide pen or a negative blit was not refused\n",
                refusalFaults);
    std::printf("%ld passed, %ld failed\n", cases - wrongCases, wrongCases);
    return ok ? 0 : 1;
}
