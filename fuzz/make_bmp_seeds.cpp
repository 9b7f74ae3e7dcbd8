// Writes the hand-made seeds of the BMP fuzz target: one small picture of every kind the reader
// takes (every depth, both row orders, every header size, palettes full, short and of one entry,
// bit fields of every width, run-length data with every escape), mostly with odd widths so that
// rows carry padding, and the malformed files it refuses. The fuzzer starts from these and the
// game's own pictures, and the Wine check holds the reader to the Windows loader on all of them.
// Usage: make_bmp_seeds FOLDER
//
// made_*.bmp are meant to be read; refused_*.bmp are meant to be refused (the Wine check says
// what the Windows loader makes of them).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFFu);
    Put16(out, v >> 16);
}

struct Masks {
    std::uint32_t red = 0, green = 0, blue = 0, alpha = 0;
};

struct Kind {
    const char* name;
    int headerSize;  // 12 (OS/2), 40, 52, 56, 108 or 124
    int bits;        // 1, 4, 8, 16, 24 or 32
    bool topDown;
    int paletteSize;  // entries written (direct colour may carry a palette too)
    int coloursUsed;  // the header's count: 0 means the depth's full palette
    bool bitFields;   // compression 3 with the masks below
    Masks masks;
    int width = 7;  // odd: rows carry padding
    int gap = 0;    // bytes between the palette and the pixels
};

constexpr int kHeight = 5;

// A colour that differs from pixel to pixel and channel to channel.
std::uint32_t Rgb(int x, int y) {
    const std::uint32_t r = static_cast<std::uint32_t>(40 * x + 3) & 0xFF;
    const std::uint32_t g = static_cast<std::uint32_t>(50 * y + 7) & 0xFF;
    const std::uint32_t b = static_cast<std::uint32_t>(255 - 30 * (x + y)) & 0xFF;
    return r << 16 | g << 8 | b;
}

// Places a channel value of 0..255 into the bits of its mask.
std::uint32_t Fit(std::uint32_t value, std::uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask >> shift & 1)) ++shift;
    int width = 0;
    while (shift + width < 32 && (mask >> (shift + width) & 1)) ++width;
    const std::uint32_t v = width >= 8 ? value << (width - 8) : value >> (8 - width);
    return (v << shift) & mask;
}

// The stored value of pixel (x, y): a palette index or a packed colour.
std::uint32_t Stored(const Kind& k, int x, int y) {
    // Palette pictures use every index the depth has, some past a short palette (those are black).
    if (k.bits <= 8) return static_cast<std::uint32_t>(x + 2 * y) % (1u << k.bits);
    const std::uint32_t c = Rgb(x, y);
    Masks m = k.masks;
    if (!k.bitFields) {
        if (k.bits == 16) m = {0x7C00, 0x03E0, 0x001F, 0};
        if (k.bits == 24 || k.bits == 32) m = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    }
    std::uint32_t v = Fit(c >> 16 & 0xFF, m.red) | Fit(c >> 8 & 0xFF, m.green) |
                      Fit(c & 0xFF, m.blue) | Fit(0xFF, m.alpha);
    return v;
}

Bytes Make(const Kind& k) {
    const int paletteEntry = k.headerSize == 12 ? 3 : 4;
    const bool masksAfterHeader = k.bitFields && k.headerSize == 40;
    const int kWidth = k.width;
    const std::uint32_t stride = (static_cast<std::uint32_t>(kWidth * k.bits) + 31) / 32 * 4;
    const std::uint32_t offset = 14 + static_cast<std::uint32_t>(k.headerSize) +
                                 (masksAfterHeader ? 12u : 0u) +
                                 static_cast<std::uint32_t>(paletteEntry * k.paletteSize + k.gap);
    const std::uint32_t imageBytes = stride * kHeight;
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageBytes);
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, static_cast<std::uint32_t>(k.headerSize));
    if (k.headerSize == 12) {
        Put16(out, kWidth);
        Put16(out, kHeight);
        Put16(out, 1);
        Put16(out, static_cast<std::uint32_t>(k.bits));
    } else {
        Put32(out, kWidth);
        Put32(out, static_cast<std::uint32_t>(k.topDown ? -kHeight : kHeight));
        Put16(out, 1);
        Put16(out, static_cast<std::uint32_t>(k.bits));
        Put32(out, k.bitFields ? 3 : 0);
        Put32(out, imageBytes);
        Put32(out, 2835);
        Put32(out, 2835);
        Put32(out, static_cast<std::uint32_t>(k.coloursUsed));
        Put32(out, 0);
        if (k.headerSize >= 52 || masksAfterHeader) {
            Put32(out, k.masks.red);
            Put32(out, k.masks.green);
            Put32(out, k.masks.blue);
        }
        if (k.headerSize >= 56) Put32(out, k.masks.alpha);
        if (k.headerSize >= 108) {
            Put32(out, 0x73524742);                      // sRGB
            for (int i = 0; i < 12; ++i) Put32(out, 0);  // end points and gamma, unused for sRGB
        }
        if (k.headerSize == 124) {
            Put32(out, 4);  // rendering intent: pictures
            Put32(out, 0);  // no profile
            Put32(out, 0);
            Put32(out, 0);
        }
    }
    for (int i = 0; i < k.paletteSize; ++i) {
        const std::uint32_t c = Rgb(i % kWidth, i / kWidth);
        out.push_back(static_cast<std::uint8_t>(c));        // blue
        out.push_back(static_cast<std::uint8_t>(c >> 8));   // green
        out.push_back(static_cast<std::uint8_t>(c >> 16));  // red
        if (paletteEntry == 4) out.push_back(0);
    }
    out.resize(out.size() + static_cast<std::size_t>(k.gap), 0x5A);
    for (int row = 0; row < kHeight; ++row) {
        const int y = k.topDown ? row : kHeight - 1 - row;
        Bytes line(stride, 0);
        for (int x = 0; x < kWidth; ++x) {
            const std::uint32_t v = Stored(k, x, y);
            if (k.bits < 8) {
                const int bit = x * k.bits;
                const int shift = 8 - k.bits - bit % 8;  // the leftmost pixel in the high bits
                line[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(v << shift);
            } else {
                const int bytes = k.bits / 8;
                for (int b = 0; b < bytes; ++b)
                    line[static_cast<std::size_t>(x * bytes + b)] =
                        static_cast<std::uint8_t>(v >> (8 * b));
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

const Masks k565{0xF800, 0x07E0, 0x001F, 0};
const Masks k555{0x7C00, 0x03E0, 0x001F, 0};
const Masks k4444{0x0F00, 0x00F0, 0x000F, 0xF000};
const Masks k888{0xFF0000, 0x00FF00, 0x0000FF, 0};
const Masks k8888{0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000};
const Masks kBgrx{0x0000FF00, 0x00FF0000, 0xFF000000, 0};  // unusual order, still whole bytes
const Masks k101010{0x3FF00000, 0x000FFC00, 0x000003FF, 0};
const Masks k2101010{0x000003FF, 0x000FFC00, 0x3FF00000, 0xC0000000};  // blue on top
const Masks k121010{0xFFF00000, 0x000FFC00, 0x000003FF, 0};            // 12 bits of red
const Masks k1510{0x8000, 0x7C00, 0x03FF, 0};                          // 1, 5 and 10 bits
const Masks k367{0xE000, 0x1F80, 0x007F, 0};                           // 3, 6 and 7 bits
const Masks kGaps{0x0F0F0000, 0x0000F0F0, 0x0000000F, 0};  // bits above a gap are not read
const Masks kNoGreen{0xFF0000, 0, 0xFF, 0};
const Masks kWholeWord{0xFFFFFFFF, 0, 0, 0};

const Kind kKinds[] = {
    {"1bit_bottom_up", 40, 1, false, 2, 0, false, {}},
    {"1bit_top_down", 40, 1, true, 2, 2, false, {}},
    {"4bit_full_palette", 40, 4, false, 16, 0, false, {}},
    {"4bit_short_palette", 40, 4, true, 6, 6, false, {}},
    {"8bit_full_palette", 40, 8, false, 256, 0, false, {}},
    {"8bit_short_palette", 40, 8, false, 12, 12, false, {}},
    {"8bit_top_down", 40, 8, true, 12, 12, false, {}},
    {"16bit_555", 40, 16, false, 0, 0, false, {}},
    {"16bit_555_top_down", 40, 16, true, 0, 0, false, {}},
    {"16bit_565_fields", 40, 16, false, 0, 0, true, k565},
    {"16bit_555_fields", 40, 16, true, 0, 0, true, k555},
    {"24bit_bottom_up", 40, 24, false, 0, 0, false, {}},
    {"24bit_top_down", 40, 24, true, 0, 0, false, {}},
    {"32bit_plain", 40, 32, false, 0, 0, false, {}},
    {"32bit_top_down", 40, 32, true, 0, 0, false, {}},
    {"32bit_fields", 40, 32, false, 0, 0, true, k888},
    {"32bit_fields_bgrx", 40, 32, true, 0, 0, true, kBgrx},
    {"32bit_fields_10bit", 40, 32, false, 0, 0, true, k101010},
    {"os2_1bit", 12, 1, false, 2, 0, false, {}},
    {"os2_4bit", 12, 4, false, 16, 0, false, {}},
    {"os2_8bit", 12, 8, false, 256, 0, false, {}},
    {"os2_24bit", 12, 24, false, 0, 0, false, {}},
    {"v3_8bit", 56, 8, false, 12, 12, false, {}},
    {"v3_16bit_fields", 56, 16, false, 0, 0, true, k565},
    {"v3_32bit_alpha", 56, 32, false, 0, 0, true, k8888},
    {"v4_8bit", 108, 8, true, 256, 0, false, {}},
    {"v4_16bit_4444", 108, 16, false, 0, 0, true, k4444},
    {"v4_24bit", 108, 24, false, 0, 0, false, {}},
    {"v4_32bit_alpha", 108, 32, true, 0, 0, true, k8888},
    {"v5_4bit", 124, 4, false, 16, 16, false, {}},
    {"v5_24bit_top_down", 124, 24, true, 0, 0, false, {}},
    {"v5_32bit_alpha", 124, 32, false, 0, 0, true, k8888},
    {"v5_32bit_plain", 124, 32, false, 0, 0, false, {}},
    // Palettes of one entry and of 256, a 1-bit picture with a single colour.
    {"1bit_one_colour", 40, 1, false, 1, 1, false, {}},
    {"8bit_one_colour", 40, 8, true, 1, 1, false, {}},
    {"8bit_256_of_256", 40, 8, true, 256, 256, false, {}},
    {"4bit_colours_used_20", 40, 4, false, 20, 20, false, {}},
    // The header claims the whole palette, fewer entries are written: the pixels' first bytes
    // serve as the rest, as the loader reads them.
    {"1bit_palette_runs_into_pixels", 40, 1, false, 1, 0, false, {}},
    {"4bit_palette_runs_into_pixels", 40, 4, false, 6, 0, false, {}, 33},
    // Widths whose rows need every amount of padding.
    {"1bit_width_33", 40, 1, false, 2, 0, false, {}, 33},
    {"4bit_width_1", 40, 4, false, 16, 0, false, {}, 1},
    {"8bit_width_2", 40, 8, false, 16, 16, false, {}, 2},
    {"16bit_width_3", 40, 16, false, 0, 0, false, {}, 3},
    {"24bit_width_1", 40, 24, true, 0, 0, false, {}, 1},
    {"24bit_width_2", 40, 24, false, 0, 0, false, {}, 2},
    // Direct colour with a palette or a gap before the pixels.
    {"24bit_with_palette", 40, 24, false, 16, 16, false, {}},
    {"16bit_565_with_palette", 40, 16, false, 4, 4, true, k565},
    {"32bit_with_gap", 40, 32, false, 0, 0, false, {}, 7, 30},
    {"16bit_with_gap", 40, 16, true, 0, 0, false, {}, 5, 2},
    {"24bit_palette_and_gap", 124, 24, false, 3, 3, false, {}, 7, 9},
    {"8bit_with_gap", 40, 8, false, 12, 12, false, {}, 7, 13},
    {"os2_24bit_with_gap", 12, 24, false, 0, 0, false, {}, 7, 6},
    // Bit fields of every width and shape.
    {"32bit_fields_2101010", 40, 32, false, 0, 0, true, k2101010},
    {"32bit_fields_12bit", 40, 32, true, 0, 0, true, k121010},
    {"16bit_fields_1_5_10", 40, 16, false, 0, 0, true, k1510},
    {"16bit_fields_3_6_7", 40, 16, false, 0, 0, true, k367},
    {"32bit_fields_with_gaps", 40, 32, false, 0, 0, true, kGaps},
    {"32bit_fields_no_green", 40, 32, false, 0, 0, true, kNoGreen},
    {"32bit_fields_whole_word", 40, 32, false, 0, 0, true, kWholeWord},
    {"v2_16bit_fields", 52, 16, false, 0, 0, true, k565},
    {"v2_32bit_10bit", 52, 32, false, 0, 0, true, k101010},
    {"v3_32bit_10bit", 56, 32, false, 0, 0, true, k101010},
    {"v3_24bit", 56, 24, false, 0, 0, false, {}},
    {"v5_16bit_565_masks_unused", 124, 16, false, 0, 0, false, k565},  // plain: 5-5-5
    // The OS/2 header with depths beyond its own.
    {"os2_16bit", 12, 16, false, 0, 0, false, {}},
    {"os2_32bit", 12, 32, false, 0, 0, false, {}},
};

void Set32(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A run-length picture: 16 colours (entry 0 dark grey, so pixels that nothing sets show), the
// stream as given, bottom-up.
struct Rle {
    const char* name;
    int bits;  // 8 or 4
    int width;
    int height;
    std::vector<std::uint8_t> stream;  // count, value pairs and escapes
    int headerSize = 40;
    int gap = 0;
};

Bytes MakeRle(const Rle& r) {
    const std::uint32_t offset =
        14 + static_cast<std::uint32_t>(r.headerSize) + 16 * 4 + static_cast<std::uint32_t>(r.gap);
    Bytes out{'B', 'M'};
    Put32(out, offset + static_cast<std::uint32_t>(r.stream.size()));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, static_cast<std::uint32_t>(r.headerSize));
    Put32(out, static_cast<std::uint32_t>(r.width));
    Put32(out, static_cast<std::uint32_t>(r.height));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(r.bits));
    Put32(out, r.bits == 8 ? 1 : 2);
    Put32(out, static_cast<std::uint32_t>(r.stream.size()));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 16);
    Put32(out, 0);
    out.resize(14 + static_cast<std::size_t>(r.headerSize), 0);
    for (int i = 0; i < 16; ++i) {
        const std::uint32_t c = i == 0 ? 0x202020u : Rgb(i, i / 3);
        Put32(out, c);
    }
    out.resize(offset, 0);
    out.insert(out.end(), r.stream.begin(), r.stream.end());
    return out;
}

// A literal of 255 pixels of RLE8 between BEFORE and AFTER: 0 255, then 255 bytes that start
// with START and go on with FILL, and a byte of padding. The loader steps over none of its bytes
// and reads them again as counts and escapes.
std::vector<std::uint8_t> Literal255(const std::vector<std::uint8_t>& before,
                                     const std::vector<std::uint8_t>& start, std::uint8_t fill,
                                     const std::vector<std::uint8_t>& after) {
    std::vector<std::uint8_t> out = before;
    out.push_back(0);
    out.push_back(255);
    std::vector<std::uint8_t> pixels(255, fill);
    std::copy(start.begin(), start.end(), pixels.begin());
    out.insert(out.end(), pixels.begin(), pixels.end());
    out.push_back(0);
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

// Escapes: 0 0 end of line, 0 1 end of picture, 0 2 dx dy a move, 0 n literal pixels.
const Rle kRles[] = {
    {"rle8_every_escape", 8, 7, 5, {3, 1,  0, 4, 2, 3, 4, 5,
                                    0, 0,  // a run, then a literal
                                    0, 3,  6, 7, 8, 0, 2, 7,
                                    0, 0,                     // an odd literal (padded), a run
                                    0, 2,  2, 1, 3, 9, 0, 0,  // a move right and up, a run
                                    7, 10, 0, 1}},            // a last full row, the end
    {"rle8_early_end", 8, 5, 4, {5, 1, 0, 0, 2, 2, 0, 1}},
    {"rle8_no_end", 8, 5, 3, {5, 1, 0, 0, 3, 2}},  // the last run is dropped
    {"rle8_move_past_right", 8, 5, 3, {2, 1, 0, 2, 9, 0, 2, 3, 0, 0, 5, 4, 0, 1}},
    {"rle8_move_past_top", 8, 5, 3, {2, 1, 0, 2, 1, 7, 2, 3, 0, 1}},
    {"rle8_move_to_top", 8, 5, 3, {2, 1, 0, 2, 1, 2, 2, 3, 0, 1}},
    {"rle8_lines_past_top", 8, 4, 2, {4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 0, 4, 4, 0, 1}},
    {"rle8_run_past_row", 8, 4, 3, {7, 1, 3, 2, 0, 0, 2, 3, 0, 1}},
    {"rle8_literal_past_row", 8, 4, 3, {0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 2, 3, 0, 1}},
    {"rle8_index_past_palette", 8, 4, 2, {4, 1, 0, 0, 2, 200, 2, 15, 0, 1}},
    {"rle8_end_inside_move", 8, 4, 2, {4, 1, 0, 2, 1}},
    {"rle8_end_inside_literal", 8, 4, 2, {4, 1, 0, 0, 2, 5, 0, 4, 1, 2}},
    {"rle8_gap_and_v5", 8, 3, 2, {3, 4, 0, 0, 3, 5, 0, 1}, 124, 10},
    // Its bytes read on: the row's 8 pixels, then an end of line, a run, another, the end.
    {"rle8_literal_255_read_on", 8, 8, 3,
     Literal255({}, {0, 0, 3, 2, 0, 0, 4, 3, 0, 1}, 5, {0, 1})},
    {"rle8_literal_255_mid_row", 8, 8, 3,
     Literal255({3, 1}, {0, 0, 3, 2, 0, 0, 4, 3, 0, 1}, 5, {0, 1})},
    // Read on, its bytes hold another literal of 255, longer than what is left: the picture ends
    // there and the row, followed by no escape, is dropped.
    {"rle8_literal_255_cut_short", 8, 8, 3, Literal255({}, {1, 1, 0, 255}, 1, {0, 1})},
    {"rle4_every_escape", 4, 7, 4, {5,    0x12, 0,    0,  // a run of two colours in turn
                                    0,    5,    0x34, 0x56,
                                    0x70, 0,    0,    0,  // an odd literal, padded to two bytes
                                    0,    2,    3,    1,
                                    3,    0x9A, 0,    1}},  // a move, a run
    {"rle4_run_past_row", 4, 4, 2, {7, 0x12, 0, 0, 0, 6, 0x12, 0x34, 0x56, 0, 0, 1}},
    {"rle4_odd_start", 4, 6, 1, {1, 0x11, 3, 0x23, 0, 3, 0x45, 0x60, 0, 1}},
    {"rle4_no_end", 4, 6, 2, {6, 0x33, 0, 0, 4, 0x44}},
};

// Files that are not pictures the reader takes, each spoiling a sound one in one way.
struct Refused {
    const char* name;
    Bytes (*make)();
};

Bytes Sound24() {
    return Make({"", 40, 24, false, 0, 0, false, {}});
}
Bytes Sound8() {
    return Make({"", 40, 8, false, 16, 16, false, {}});
}
Bytes SoundRle() {
    return MakeRle({"", 8, 4, 2, {4, 1, 0, 0, 4, 2, 0, 1}});
}

const Refused kRefused[] = {
    {"cut_short",
     [] {
         Bytes b = Sound24();
         b.pop_back();
         return b;
     }},
    {"half_the_pixels",
     [] {
         Bytes b = Sound24();
         b.resize(54 + 2 * 24);
         return b;
     }},
    {"header_cut_short",
     [] {
         Bytes b = Sound24();
         b.resize(40);
         return b;
     }},
    {"pixels_inside_header",
     [] {
         Bytes b = Sound24();
         Set32(b, 10, 30);
         return b;
     }},
    {"pixel_offset_0",
     [] {
         Bytes b = Sound24();
         Set32(b, 10, 0);
         return b;
     }},
    {"pixels_past_the_end",
     [] {
         Bytes b = Sound24();
         Set32(b, 10, 0x100000);
         return b;
     }},
    {"palette_past_the_end",
     [] {
         Bytes b = Sound8();
         Set32(b, 46, 0);
         return b;
     }},  // 256 claimed
    {"8bit_no_palette",
     [] {
         return Make({"", 40, 8, false, 0, 0, false, {}});
     }},
    {"os2_palette_past_the_end",
     [] {
         return Make({"", 12, 8, false, 16, 0, false, {}});
     }},
    {"width_4097",
     [] {
         return Make({"", 40, 1, false, 2, 0, false, {}, 4097});
     }},
    {"width_0",
     [] {
         Bytes b = Sound24();
         Set32(b, 18, 0);
         return b;
     }},
    {"width_negative",
     [] {
         Bytes b = Sound24();
         Set32(b, 18, 0xFFFFFFF9u);
         return b;
     }},
    {"height_0",
     [] {
         Bytes b = Sound24();
         Set32(b, 22, 0);
         return b;
     }},
    {"two_planes",
     [] {
         Bytes b = Sound24();
         b[26] = 2;
         return b;
     }},
    {"2_bits",
     [] {
         Bytes b = Sound8();
         b[28] = 2;
         return b;
     }},
    {"64_bits",
     [] {
         Bytes b = Sound24();
         b[28] = 64;
         return b;
     }},
    {"header_64_bytes",
     [] {
         Bytes b = Sound24();
         Set32(b, 14, 64);
         return b;
     }},
    {"wrong_magic",
     [] {
         Bytes b = Sound24();
         b[1] = 'A';
         return b;
     }},
    {"jpeg",
     [] {
         Bytes b = Sound24();
         Set32(b, 30, 4);
         return b;
     }},
    {"png",
     [] {
         Bytes b = Sound24();
         Set32(b, 30, 5);
         return b;
     }},
    {"alpha_bit_fields",
     [] {
         Bytes b = Make({"", 40, 32, false, 4, 4, false, {}});  // room for four masks
         Set32(b, 30, 6);
         Set32(b, 46, 0);
         Set32(b, 54, 0xFF0000);
         Set32(b, 58, 0xFF00);
         Set32(b, 62, 0xFF);
         Set32(b, 66, 0xFF000000u);
         return b;
     }},
    {"24bit_bit_fields",
     [] {
         Bytes b = Make({"", 40, 24, false, 3, 3, false, {}});
         Set32(b, 30, 3);
         Set32(b, 54, 0xFF0000);
         Set32(b, 58, 0xFF00);
         Set32(b, 62, 0xFF);
         return b;
     }},
    {"8bit_bit_fields",
     [] {
         Bytes b = Sound8();
         Set32(b, 30, 3);
         return b;
     }},
    {"rle8_of_24bit",
     [] {
         Bytes b = Sound24();
         Set32(b, 30, 1);
         return b;
     }},
    {"rle4_of_8bit",
     [] {
         Bytes b = SoundRle();
         Set32(b, 30, 2);
         return b;
     }},
    {"rle8_top_down",
     [] {
         Bytes b = SoundRle();
         Set32(b, 22, 0xFFFFFFFEu);
         return b;
     }},
    {"rle8_size_0",
     [] {
         Bytes b = SoundRle();
         Set32(b, 34, 0);
         return b;
     }},
    {"rle8_size_past_the_end",
     [] {
         Bytes b = SoundRle();
         Set32(b, 34, 9);
         return b;
     }},
};

bool WriteFile(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && wrote;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<std::pair<std::string, Bytes>> seeds;
    for (const Kind& k : kKinds) seeds.emplace_back("made_" + std::string(k.name), Make(k));
    for (const Rle& r : kRles) seeds.emplace_back("made_" + std::string(r.name), MakeRle(r));
    for (const Refused& r : kRefused)
        seeds.emplace_back("refused_" + std::string(r.name), r.make());
    for (const auto& [name, bytes] : seeds) {
        const std::string path = folder + "/" + name + ".bmp";
        if (!WriteFile(path, bytes)) {
            std::fprintf(stderr, "make_bmp_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("%zu seeds written to %s\n", seeds.size(), folder.c_str());
    return 0;
}
