/*
 * Builds BMP files in memory, byte by byte, and checks the pixels, the refusals and the saved
 * files that raster's DecodeBmp, LoadBmp and SaveBmp give for them. MakeBmp, MakeOs2Bmp and
 * MakeFile write headers, palette and rows from a description, and the Put and Set helpers append
 * or patch little-endian fields. Most decoding tests take such a file, sometimes spoil a field at
 * a known offset, and pass it through Decode, which yields a Bitmap that tests false when refused.
 * Expected colours come from a second function or a table beside the stored values, so the decoder
 * is not checked against itself. The BmpFiles fixture gives the disk tests a scratch folder, and
 * one test digests the game's own pictures from the assets folder.
 */
#include "raster/bmp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/game_test.h"

// Files are described with designated initializers that leave the other fields to their defaults,
// which GCC warns about.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

namespace {

using raster::Bitmap;
using raster::Pixel;
using Bytes = std::vector<std::uint8_t>;

// Appends the low byte first, as BMP stores its numbers, so 0x1234 goes out as 34 12. Bits above
// the sixteenth are dropped without complaint.
void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The low half goes first, which together with Put16 gives plain little-endian order: 0x11223344
// is written 44 33 22 11. Negative values arrive cast to unsigned, so they are stored in two's
// complement.
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// Overwrites four bytes in place and never grows the vector. The caller must see that at + 4 is
// within the size, since nothing is checked here.
void Set32(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
// The two-byte counterpart of Set32, with the same demand on the caller: at + 1 must be a valid
// index.
void Set16(Bytes& out, std::size_t at, std::uint32_t v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Field offsets of a file with the 40-byte header.
constexpr std::size_t kPixelOffset = 10, kWidth = 18, kHeight = 22, kBits = 28, kCompression = 30,
                      kColoursUsed = 46;

// A BMP written field by field: raw(x, y) is the stored value of a pixel (a palette index, a 5-5-5
// word, or 0x00RRGGBB), rows stored top-down when asked, else bottom-up.
Bytes MakeBmp(int bits, int w, int h, bool topDown, const std::vector<Pixel>& palette,
              const std::function<std::uint32_t(int, int)>& raw) {
    // Rows are padded to whole 32-bit words. Thirteen 1-bit pixels give (13 + 31) / 32 * 4 = 4
    // bytes, and nine 24-bit pixels give (216 + 31) / 32 * 4 = 28, of which 27 hold pixels.
    const std::uint32_t stride = (static_cast<std::uint32_t>(w * bits) + 31) / 32 * 4;
    // The pixels start right after the 14-byte file header, the 40-byte information header and
    // four bytes for each palette entry. Two colours give 62.
    const std::uint32_t offset = 54 + 4 * static_cast<std::uint32_t>(palette.size());
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + stride * static_cast<std::uint32_t>(h));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(w));
    // A negative height is how the format marks rows stored from the top down, so the sign here
    // must agree with the order in which the row loop below writes them.
    Put32(out, static_cast<std::uint32_t>(topDown ? -h : h));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, 0);
    Put32(out, stride * static_cast<std::uint32_t>(h));
    Put32(out, 2835);
    Put32(out, 2835);
    // With an empty palette this writes 0, which at 8 bits or fewer stands for the full palette of
    // the depth, not for none. One of the malformed cases relies on that.
    Put32(out, static_cast<std::uint32_t>(palette.size()));
    Put32(out, 0);
    for (Pixel p : palette) Put32(out, p);  // blue, green, red, 0
    for (int row = 0; row < h; ++row) {
        // Maps the stored row to the picture's row, so raw is asked in picture coordinates
        // whichever order is used. With h = 5 and bottom-up rows, stored row 0 is y = 4.
        const int y = topDown ? row : h - 1 - row;
        // Starting from zeros gives the padding a fixed value and lets the packed depths below OR
        // their pixels into place.
        Bytes line(stride, 0);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = raw(x, y);
            switch (bits) {
                case 1:
                case 4:
                case 8: {
                    const int bit = x * bits;
                    // At 4 bits, x = 0 gets shift 4 and x = 1 gets shift 0, both in byte 0. At 1
                    // bit, x = 10 lands in byte 1 with shift 8 - 1 - 2 = 5.
                    const int shift = 8 - bits - bit % 8;  // leftmost pixel in the high bits
                    // The value is not masked to the depth, so raw must return less than 2 to the
                    // power of bits, or it would spill into the pixels to its left in the same
                    // byte.
                    line[static_cast<std::size_t>(bit / 8)] |=
                        static_cast<std::uint8_t>(v << shift);
                    break;
                }
                case 16:
                    Set16(line, static_cast<std::size_t>(x) * 2, v);
                    break;
                case 24:
                    // Stored as blue, green, red. The value's bits above the 24th are lost here.
                    line[static_cast<std::size_t>(x) * 3] = static_cast<std::uint8_t>(v);
                    line[static_cast<std::size_t>(x) * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
                    line[static_cast<std::size_t>(x) * 3 + 2] = static_cast<std::uint8_t>(v >> 16);
                    break;
                case 32:
                    Set32(line, static_cast<std::size_t>(x) * 4, v);
                    break;
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

// The same picture with the 12-byte header of OS/2 1.x: 16-bit sizes, always bottom-up, and
// palette entries of three bytes (blue, green, red).
Bytes MakeOs2Bmp(int bits, int w, int h, const std::vector<Pixel>& palette,
                 const std::function<std::uint32_t(int, int)>& raw) {
    // The rows are laid out alike under both headers, so MakeBmp packs them and only what comes
    // before the pixels is written anew. Its headers and four-byte palette are skipped by way of
    // the offset computed next.
    const Bytes windows = MakeBmp(bits, w, h, false, palette, raw);
    const std::size_t pixels = 54 + 4 * palette.size();
    // 14 bytes of file header and 12 of information header make 26, then three bytes for each
    // entry. This header has no field for the number of colours, so a reader has to take it from
    // the depth.
    const std::uint32_t offset = 26 + 3 * static_cast<std::uint32_t>(palette.size());
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + static_cast<std::uint32_t>(windows.size() - pixels));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 12);
    // Width and height have 16 bits each here, so larger values would be cut and a negative height
    // cannot mark top-down rows.
    Put16(out, static_cast<std::uint32_t>(w));
    Put16(out, static_cast<std::uint32_t>(h));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bits));
    for (Pixel p : palette) {
        out.push_back(static_cast<std::uint8_t>(p));
        out.push_back(static_cast<std::uint8_t>(p >> 8));
        out.push_back(static_cast<std::uint8_t>(p >> 16));
    }
    out.insert(out.end(), windows.begin() + static_cast<std::ptrdiff_t>(pixels), windows.end());
    return out;
}

// A plain uncompressed file to spoil or load. At 10 by 6 a row takes 32 bytes, so the file has 54
// + 6 * 32 = 246. Red wraps from x = 7 on (280 is stored as 24), which does no harm because no
// test compares it with the formula.
Bytes Plain24(int w, int h) {
    return MakeBmp(24, w, h, false, {}, [](int x, int y) {
        return static_cast<std::uint32_t>((x * 40) << 16 | (y * 30) << 8 | (x + y));
    });
}

// Hands over the exact size of the vector, so a read past the end of a shortened file leaves the
// vector's contents and can be noticed by a sanitizer.
Bitmap Decode(const Bytes& b) {
    return raster::DecodeBmp(b.data(), b.size());
}

// One depth to test: raw gives what is stored in the file and want the colour that must come back.
// For palette depths raw is an index and want the entry it names.
struct Format {
    const char* name;
    int bits;
    int width;
    std::vector<Pixel> palette;
    std::function<std::uint32_t(int, int)> raw;
    std::function<Pixel(int, int)> want;  // stored pixel 0x00RRGGBB
};

// One picture for each depth. The widths are chosen so that, apart from 32 bits, the last pixel
// does not fill its row's final word: 13 pixels of 1 bit leave 19 bits over, 5 of 16 bits leave
// two bytes.
std::vector<Format> Formats() {
    std::vector<Pixel> p16, p256;
    for (int i = 0; i < 16; ++i)
        p16.push_back(static_cast<Pixel>(i * 0x110000 + (15 - i) * 0x1100 + i * 3));
    for (int i = 0; i < 256; ++i)
        p256.push_back(static_cast<Pixel>(i << 16 | (255 - i) << 8 | ((i * 7) & 255)));
    // 5-5-5 words with each channel 0 or 31 read back as 0 or 255.
    auto word = [](int x, int y) {
        // Red follows x, blue follows y and green their sum, so swapped channels or shifted rows
        // change the picture. At x = 1, y = 0 the word is 31 << 10 | 31 << 5, and wordColour
        // expects 0xFFFF00.
        const int r = (x & 1) * 31, g = ((x + y) & 1) * 31, b = (y & 1) * 31;
        return static_cast<std::uint32_t>(r << 10 | g << 5 | b);
    };
    auto wordColour = [](int x, int y) {
        const Pixel r = (x & 1) * 255u, g = ((x + y) & 1) * 255u, b = (y & 1) * 255u;
        return r << 16 | g << 8 | b;
    };
    // Serves both as the stored value and as the expected colour, since 24-bit and 32-bit pixels
    // are stored as 0x00RRGGBB. Each channel depends on x and y differently, which exposes swapped
    // channels and mirrored rows.
    auto rgb = [](int x, int y) {
        return static_cast<Pixel>(((x * 37) & 255) << 16 | ((y * 41) & 255) << 8 |
                                  (((x ^ y) * 9) & 255));
    };
    // The palette lambdas capture p16 and p256 by value. They outlive this function's locals, so a
    // capture by reference would dangle.
    return {
        {"1 bit",
         1,
         13,
         {0x00123456u, 0x00FEDCBAu},
         [](int x, int y) { return static_cast<std::uint32_t>((x * 3 + y) % 5 == 0); },
         [](int x, int y) { return (x * 3 + y) % 5 == 0 ? 0x00FEDCBAu : 0x00123456u; }},
        {"4 bit", 4, 7, p16,
         [](int x, int y) { return static_cast<std::uint32_t>((x * 3 + y) % 16); },
         [p16](int x, int y) { return p16[static_cast<std::size_t>((x * 3 + y) % 16)]; }},
        {"8 bit", 8, 11, p256,
         [](int x, int y) { return static_cast<std::uint32_t>((x * 5 + y * 17) % 256); },
         [p256](int x, int y) { return p256[static_cast<std::size_t>((x * 5 + y * 17) % 256)]; }},
        {"16 bit", 16, 5, {}, word, wordColour},
        {"24 bit", 24, 9, {}, [rgb](int x, int y) { return rgb(x, y); }, rgb},
        {"32 bit", 32, 6, {}, [rgb](int x, int y) { return rgb(x, y); }, rgb},
    };
}

// The same want function judges both row orders, because MakeBmp already places the rows so that y
// counts from the top of the picture.
TEST(DecodeBmp, ReadsEveryDepthBottomUpAndTopDown) {
    const int h = 5;
    for (const Format& f : Formats()) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << f.name << (topDown ? " top-down" : " bottom-up"));
            const Bitmap b = Decode(MakeBmp(f.bits, f.width, h, topDown, f.palette, f.raw));
            ASSERT_TRUE(b);
            // The sizes are asserted, not merely expected, because the loops below index rows by
            // f.width and h and would run outside a smaller bitmap.
            ASSERT_EQ(b.Width(), f.width);
            ASSERT_EQ(b.Height(), h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < f.width; ++x)
                    EXPECT_EQ(b.Row(y)[x], f.want(x, y)) << x << "," << y;
        }
    }
}

// Leaves the byte in the stack below the caller's frame, where the decoder's frames go next.
[[gnu::noinline]] void FillStack(std::uint8_t value) {
    std::uint8_t block[128 * 1024];
    // Written through a volatile pointer because nothing reads the array before it goes out of
    // scope, and the optimizer could otherwise drop the whole loop.
    volatile std::uint8_t* p = block;
    for (std::size_t i = 0; i < sizeof block; ++i) p[i] = value;
}

[[gnu::noinline]] Bitmap DecodeOnStackOf(std::uint8_t value, const Bytes& b) {
    // FillStack has to return before Decode is called, so that the decoder's frames come to lie on
    // the bytes just written. Keeping both functions out of line holds them at the same depth of
    // the stack.
    FillStack(value);
    return Decode(b);
}

// Greys falling from white: Greys(4) is 0xFFFFFF, 0xFEFEFE, 0xFDFDFD, 0xFCFCFC. Black appears only
// at index 255, so in the shorter palettes it cannot be mistaken for an entry.
std::vector<Pixel> Greys(int n) {
    std::vector<Pixel> palette;
    for (int i = 0; i < n; ++i) palette.push_back(static_cast<Pixel>(0x010101 * (255 - i)));
    return palette;
}

// Palette pictures whose pixels reach past the palette the file holds, and pictures with the
// OS/2 header: decoded twice, once over a stack of 0x00 and once over one of 0xFF, they give the
// same pixels: the palette's own, and black for an index past the palette.
TEST(DecodeBmp, EveryPixelIsDefinedWhateverTheStackHeld) {
    // Gives indices from base to base + modulo - 1. pattern(4, 197) yields 197 to 200, all past a
    // palette of four, while pattern(6, 250) stays on the last six entries of a full one.
    auto pattern = [](int modulo, int base) {
        return
            [=](int x, int y) { return static_cast<std::uint32_t>(base + (x * 3 + y) % modulo); };
    };
    const std::vector<Pixel> two = {0x000000u, 0xFFFFFFu};
    // The file is already built when a case is made, so palette and raw repeat what went into it
    // and must be kept in step with the builder's arguments. The 24-bit case has no indices: it
    // stores one colour throughout, listed as a palette of one that raw always names with 0.
    struct Case {
        const char* name;
        Bytes file;
        std::vector<Pixel> palette;  // the colours the indices name; past its end, black
        std::function<std::uint32_t(int, int)> raw;
    };
    const Case cases[] = {
        {"OS/2 1 bit", MakeOs2Bmp(1, 13, 5, two, pattern(2, 0)), two, pattern(2, 0)},
        {"OS/2 4 bit", MakeOs2Bmp(4, 7, 5, Greys(16), pattern(16, 0)), Greys(16), pattern(16, 0)},
        {"OS/2 8 bit, last entries used", MakeOs2Bmp(8, 11, 5, Greys(256), pattern(6, 250)),
         Greys(256), pattern(6, 250)},
        {"OS/2 24 bit",
         MakeOs2Bmp(24, 9, 5, {}, pattern(1, 0x123456)),
         {0x123456u},
         [](int, int) { return 0u; }},
        {"8 bit, three colours, all in range", MakeBmp(8, 11, 5, false, Greys(3), pattern(3, 0)),
         Greys(3), pattern(3, 0)},
        {"8 bit, four colours, index 200", MakeBmp(8, 11, 5, false, Greys(4), pattern(4, 197)),
         Greys(4), pattern(4, 197)},
        {"4 bit, three colours, index 15", MakeBmp(4, 7, 5, true, Greys(3), pattern(16, 0)),
         Greys(3), pattern(16, 0)},
        {"1 bit, one colour, index 1", MakeBmp(1, 13, 5, false, Greys(1), pattern(2, 0)), Greys(1),
         pattern(2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One decode would not do: over zeros, an entry that was never set would look like the
        // black that is expected. Over 0xFF the same entry shows up as something else.
        const Bitmap zeros = DecodeOnStackOf(0x00, c.file);
        const Bitmap ones = DecodeOnStackOf(0xFF, c.file);
        ASSERT_TRUE(zeros);
        ASSERT_TRUE(ones);
        ASSERT_EQ(zeros.Width(), ones.Width());
        ASSERT_EQ(zeros.Height(), ones.Height());
        // Mismatches are counted over the picture and reported once, so a broken case gives two
        // messages and not one for each pixel.
        int differ = 0;
        int wrong = 0;
        for (int y = 0; y < zeros.Height(); ++y) {
            for (int x = 0; x < zeros.Width(); ++x) {
                differ += zeros.Row(y)[x] != ones.Row(y)[x];
                const std::uint32_t index = c.raw(x, y);
                // With three colours and 4-bit indices, 0 to 2 take the palette's grey and 3 to 15
                // must read as black.
                const Pixel want = index < c.palette.size() ? c.palette[index] : 0;
                wrong += zeros.Row(y)[x] != want;
            }
        }
        EXPECT_EQ(differ, 0) << "pixels that followed the stack";
        EXPECT_EQ(wrong, 0) << "pixels not of the palette's colour, of "
                            << zeros.Width() * zeros.Height();
    }
}

// Each case spoils a good 24-bit 10 by 6 file (or replaces it) in one way.
TEST(DecodeBmp, AnythingMalformedGivesTheNullBitmap) {
    // The spoil function changes the bytes in place. It may also replace the vector, as the OS/2
    // cases do, or shorten it.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    };
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }},
        {"magic only", [](Bytes& b) { b.resize(2); }},
        {"file header only", [](Bytes& b) { b.resize(14); }},
        {"headers without pixels", [](Bytes& b) { b.resize(54); }},
        {"half the pixels", [](Bytes& b) { b.resize(54 + (b.size() - 54) / 2); }},
        {"one byte short", [](Bytes& b) { b.pop_back(); }},
        {"wrong magic",
         [](Bytes& b) {
             b[0] = 'M';
             b[1] = 'B';
         }},
        {"zero width", [](Bytes& b) { Set32(b, kWidth, 0); }},
        {"zero height", [](Bytes& b) { Set32(b, kHeight, 0); }},
        {"negative width", [](Bytes& b) { Set32(b, kWidth, static_cast<std::uint32_t>(-10)); }},
        {"width 16385", [](Bytes& b) { Set32(b, kWidth, 16385); }},
        {"height 16385", [](Bytes& b) { Set32(b, kHeight, 16385); }},
        {"top-down height 16385",
         [](Bytes& b) { Set32(b, kHeight, static_cast<std::uint32_t>(-16385)); }},
        {"top-down height 4097",
         [](Bytes& b) { Set32(b, kHeight, static_cast<std::uint32_t>(-4097)); }},
        {"most negative height", [](Bytes& b) { Set32(b, kHeight, 0x80000000u); }},
        {"most negative width", [](Bytes& b) { Set32(b, kWidth, 0x80000000u); }},
        {"largest width", [](Bytes& b) { Set32(b, kWidth, 0x7FFFFFFFu); }},
        {"largest allowed size, few bytes",
         [](Bytes& b) {
             // The file keeps its 246 bytes, so the size it claims must be held against the data
             // present before anything of that size is read.
             Set32(b, kWidth, 16384);
             Set32(b, kHeight, 16384);
         }},
        {"7 bits a pixel", [](Bytes& b) { Set16(b, kBits, 7); }},
        {"0 bits a pixel", [](Bytes& b) { Set16(b, kBits, 0); }},
        {"run-length compressed 24 bits", [](Bytes& b) { Set32(b, kCompression, 1); }},
        {"bit fields of 24 bits", [](Bytes& b) { Set32(b, kCompression, 3); }},
        {"alpha bit fields", [](Bytes& b) { Set32(b, kCompression, 6); }},
        {"embedded JPEG", [](Bytes& b) { Set32(b, kCompression, 4); }},
        {"embedded PNG", [](Bytes& b) { Set32(b, kCompression, 5); }},
        {"pixels inside the header", [](Bytes& b) { Set32(b, kPixelOffset, 40); }},
        {"pixel offset 0", [](Bytes& b) { Set32(b, kPixelOffset, 0); }},
        {"header of 64 bytes", [](Bytes& b) { Set32(b, 14, 64); }},
        {"bit-field masks past the end",
         [](Bytes& b) {
             // Under a 40-byte header the three masks take bytes 54 to 65. Cutting the file to 60
             // ends it inside the green one. Width and height of 1 keep the picture itself from
             // being the large part.
             Set16(b, kBits, 32);
             Set32(b, kCompression, 3);
             Set32(b, kWidth, 1);
             Set32(b, kHeight, 1);
             b.resize(60);
         }},
        {"8 bits, palette past the end", [](Bytes& b) { Set16(b, kBits, 8); }},
        {"unknown compression", [](Bytes& b) { Set32(b, kCompression, 99); }},
        {"pixels beyond the end", [](Bytes& b) { Set32(b, kPixelOffset, 0xFFFFFF00u); }},
        {"header size zero", [](Bytes& b) { Set32(b, 14, 0); }},
        {"header size huge", [](Bytes& b) { Set32(b, 14, 0x7FFFFFF0u); }},
        {"OS/2 header, 2 bits",
         [](Bytes& b) {
             // The good file has the 40-byte header, so these cases put an OS/2 one in its place
             // before spoiling it. In that header the width is at byte 18, the height at 20, the
             // planes at 22 and the depth at 24.
             b = MakeOs2Bmp(24, 10, 6, {}, [](int, int) { return 0u; });
             Set16(b, 24, 2);
         }},
        {"OS/2 header, 0 wide",
         [](Bytes& b) {
             b = MakeOs2Bmp(24, 10, 6, {}, [](int, int) { return 0u; });
             Set16(b, 18, 0);
         }},
        {"OS/2 header, 5000 wide",
         [](Bytes& b) {
             b = MakeOs2Bmp(24, 10, 6, {}, [](int, int) { return 0u; });
             Set16(b, 18, 5000);
         }},
        {"OS/2 header, two planes",
         [](Bytes& b) {
             b = MakeOs2Bmp(24, 10, 6, {}, [](int, int) { return 0u; });
             Set16(b, 22, 2);
         }},
        {"OS/2 header, one byte short",
         [](Bytes& b) {
             b = MakeOs2Bmp(24, 10, 6, {}, [](int, int) { return 0u; });
             b.pop_back();
         }},
        {"OS/2 header cut short",
         [](Bytes& b) {
             b = MakeOs2Bmp(8, 3, 2, Greys(4), [](int, int) { return 0u; });
             // The two headers take 26 bytes together, so this cut removes just the depth field at
             // bytes 24 and 25.
             b.resize(24);
         }},
        {"OS/2 header, pixels inside the header",
         [](Bytes& b) {
             b = MakeOs2Bmp(24, 10, 6, {}, [](int, int) { return 0u; });
             // The pixel offset belongs to the file header, which both kinds share, so
             // kPixelOffset holds here too. 20 lies before the end of the headers at 26.
             Set32(b, kPixelOffset, 20);
         }},
        {"OS/2 header, 8 bits without a palette",
         [](Bytes& b) { b = MakeOs2Bmp(8, 10, 6, {}, [](int, int) { return 0u; }); }},
        {"absurd palette",
         [](Bytes& b) {
             // Four bytes for each of 0xFFFFFFFF colours do not fit in 32 bits: the product would
             // wrap to 0xFFFFFFFC. The count has to be refused or limited before it is used as a
             // size.
             Set16(b, kBits, 8);
             Set32(b, kColoursUsed, 0xFFFFFFFFu);
         }},
    };
    // Without this check, a fault in the base file would make every case built on it pass for the
    // wrong reason.
    ASSERT_TRUE(Decode(Plain24(10, 6)));  // the good file the cases start from
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one case's damage does not carry over to the next.
        Bytes b = Plain24(10, 6);
        c.spoil(b);
        EXPECT_FALSE(Decode(b)) << c.name;
    }
    // A null pointer is refused with a length of 0 and also with a length that claims data, so the
    // decoder may not look at the bytes first.
    EXPECT_FALSE(raster::DecodeBmp(nullptr, 0));
    EXPECT_FALSE(raster::DecodeBmp(nullptr, 100));
}

// A file with any header of the Windows family (40, 52, 56, 108 or 124 bytes) around the stored
// bytes given: bit fields go after the 40-byte header and inside the longer ones.
struct Parts {
    int headerSize = 40;
    int width = 1;
    int height = 1;
    int bits = 32;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> masks;  // red, green, blue (and alpha)
    std::vector<Pixel> palette;
    Bytes pixels;
    // Signed and wider than the field in the file, so that -1 can mean "not given" while 0 stays a
    // value that a test can ask for.
    std::int64_t imageBytes = -1;  // -1: the pixels' size
};

// Header, masks and palette are gathered in head first, because the file header in front of them
// needs their total length for the pixel offset.
Bytes MakeFile(const Parts& p) {
    Bytes head;
    Put32(head, static_cast<std::uint32_t>(p.headerSize));
    Put32(head, static_cast<std::uint32_t>(p.width));
    Put32(head, static_cast<std::uint32_t>(p.height));
    Put16(head, 1);
    Put16(head, static_cast<std::uint32_t>(p.bits));
    Put32(head, p.compression);
    Put32(head, static_cast<std::uint32_t>(
                    p.imageBytes < 0 ? static_cast<std::int64_t>(p.pixels.size()) : p.imageBytes));
    Put32(head, 2835);
    Put32(head, 2835);
    Put32(head, static_cast<std::uint32_t>(p.palette.size()));
    Put32(head, 0);
    // The masks begin at byte 40 of the header data in either form: past the end of a 40-byte
    // header, or within a longer one.
    for (std::uint32_t m : p.masks) Put32(head, m);
    // Pads a long header with zeros but never cuts the masks off a short one. With three masks
    // head is 52 bytes: a header of 40 leaves it so, one of 124 fills it up to 124. The palette
    // must be added after this, since it follows the header.
    head.resize(std::max<std::size_t>(head.size(), static_cast<std::size_t>(p.headerSize)), 0);
    for (Pixel c : p.palette) Put32(head, c);
    Bytes out{'B', 'M'};
    Put32(out, static_cast<std::uint32_t>(14 + head.size() + p.pixels.size()));
    Put32(out, 0);
    Put32(out, static_cast<std::uint32_t>(14 + head.size()));
    out.insert(out.end(), head.begin(), head.end());
    out.insert(out.end(), p.pixels.begin(), p.pixels.end());
    return out;
}

// The lowest given number of bytes of v, least significant first: Le(0x8000, 2) is 00 80.
Bytes Le(std::uint32_t v, int bytes) {
    Bytes out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return out;
}

// How a channel of a packed pixel becomes 8 bits, as the Windows loader reads it: a narrow field
// is repeated once below itself, a wide one keeps its top 8 bits, only the lowest run of a mask's
// bits counts; 16-bit pixels as 32-bit ones, every bit of the field kept.
TEST(DecodeBmp, WidensBitFieldChannelsAsTheWindowsLoaderDoes) {
    struct Case {
        const char* name;
        int bits;
        std::uint32_t mask;  // the red channel's; green and blue are empty
        std::uint32_t stored;
        std::uint32_t red;
    };
    // For narrow fields, a 2-bit 01 becomes 0101 and then zeros, 0x50, and a 3-bit 001 becomes
    // 001001 and two zeros, 0x24. For wide ones, the 10-bit 0x1FF is shifted down by two to 0x7F.
    // In 0x0F0F the lowest run is the low nibble, so a pixel with just the upper nibble set reads
    // as 0.
    const Case cases[] = {
        {"1 bit", 32, 0x1, 0x1, 0xC0},
        {"2 bits, 1", 32, 0x3 << 4, 0x1 << 4, 0x50},
        {"2 bits, 3", 32, 0x3 << 4, 0x3 << 4, 0xF0},
        {"3 bits", 32, 0x7, 0x1, 0x24},
        {"4 bits", 32, 0xF00, 0x100, 0x11},
        {"5 bits, 1", 32, 0x1F, 0x01, 0x08},
        {"5 bits, 31", 32, 0x1F, 0x1F, 0xFF},
        {"6 bits", 32, 0x3F, 0x01, 0x04},
        {"7 bits", 32, 0x7F, 0x7F, 0xFF},
        {"8 bits", 32, 0xFF00, 0x8100, 0x81},
        {"10 bits, top", 32, 0x3FF00000, 0x3FF00000, 0xFF},
        {"10 bits, 0x1FF", 32, 0x3FF, 0x1FF, 0x7F},
        {"10 bits, 3", 32, 0x3FF, 0x3, 0x00},
        {"16 bits", 32, 0xFFFF0000, 0xABCD0000, 0xAB},
        {"32 bits", 32, 0xFFFFFFFF, 0x12345678, 0x12},
        {"a gap in the mask", 32, 0x0F0F, 0x0F00, 0x00},
        {"below the gap", 32, 0x0F0F, 0x0001, 0x11},
        {"no mask", 32, 0, 0xFFFFFFFF, 0x00},
        {"16 bits, 5-bit field", 16, 0x7C00, 0x0400, 0x08},
        {"16 bits, 6-bit field, 1", 16, 0x07E0, 0x0020, 0x04},
        {"16 bits, 6-bit field, 3", 16, 0x07E0, 0x0060, 0x0C},
        {"16 bits, 6-bit field, 32", 16, 0x07E0, 0x0400, 0x82},
        {"16 bits, 4-bit field", 16, 0xF000, 0x1000, 0x11},
        {"16 bits, 1-bit field", 16, 0x8000, 0x8000, 0xC0},
        {"16 bits, 10-bit field", 16, 0xFFC0, 0x8000, 0x80},
        {"16 bits, mask above the pixel", 16, 0xFF0000, 0xFFFF, 0x00},
    };
    for (const Case& c : cases) {
        // The same masks are placed after the header at 40 and inside it at 56 and 124, and must
        // give the same red.
        for (int headerSize : {40, 56, 124}) {
            SCOPED_TRACE(testing::Message() << c.name << ", header of " << headerSize);
            Bytes pixels = Le(c.stored, c.bits / 8);
            // The picture is one pixel wide and its row still takes four bytes, so a 16-bit pixel
            // needs two bytes of padding.
            pixels.resize(4, 0);
            const Bitmap b = Decode(MakeFile({.headerSize = headerSize,
                                              .bits = c.bits,
                                              .compression = 3,
                                              .masks = {c.mask, 0, 0, 0},
                                              .pixels = pixels}));
            ASSERT_TRUE(b);
            // Comparing the whole pixel also shows that green and blue, whose masks are empty,
            // read as 0 and that the top byte is clear.
            EXPECT_EQ(b.Row(0)[0], c.red << 16);
        }
    }
    // Without bit fields a 16-bit pixel is 5-5-5, its top bit unused, whatever masks a long
    // header holds; a 32-bit one is blue, green, red and a byte unused.
    const Bitmap plain16 = Decode(MakeFile({.headerSize = 124,
                                            .bits = 16,
                                            .masks = {0xF800, 0x07E0, 0x001F, 0},
                                            .pixels = {0x21, 0x84, 0, 0}}));  // 1 00001 00001 00001
    ASSERT_TRUE(plain16);
    // The stored word is 0x8421. Read as 5-5-5, each channel is 1 and widens to 0x08. Had the
    // header's 5-6-5 masks been used, red would be 16 and come out as 0x84.
    EXPECT_EQ(plain16.Row(0)[0], 0x080808u);
    const Bitmap plain32 = Decode(MakeFile({.pixels = {0x56, 0x34, 0x12, 0xAB}}));
    ASSERT_TRUE(plain32);
    EXPECT_EQ(plain32.Row(0)[0], 0x123456u);
}

// A 5-6-5 picture keeps all 64 levels of its green (v << 2 | v >> 4) and all 32 of its red and
// blue (v << 3 | v >> 2): no two levels of the file read alike.
TEST(DecodeBmp, A565PictureKeepsEveryGreenLevelOfTheFile) {
    Bytes pixels;
    // Green runs through its 64 levels while red rises and blue falls, so a mix-up of channels
    // shows. The 64 pixels take 128 bytes, a whole number of words, and need no padding.
    for (std::uint32_t v = 0; v < 64; ++v) Put16(pixels, v << 5 | (v % 32) << 11 | (31 - v % 32));
    const Bitmap b = Decode(MakeFile({.width = 64,
                                      .bits = 16,
                                      .compression = 3,
                                      .masks = {0xF800, 0x07E0, 0x001F},
                                      .pixels = pixels}));
    ASSERT_TRUE(b);
    for (std::uint32_t v = 0; v < 64; ++v) {
        SCOPED_TRACE(v);
        const std::uint32_t r = v % 32, blue = 31 - v % 32;
        EXPECT_EQ(b.Row(0)[v],
                  (r << 3 | r >> 2) << 16 | (v << 2 | v >> 4) << 8 | (blue << 3 | blue >> 2));
    }
    EXPECT_EQ(b.Row(0)[1] >> 8 & 0xFF, 0x04u);   // green's lowest bit
    // Level 25 gives 25 << 2 | 25 >> 4 = 100 + 1 = 0x65. Dropping its lowest bit first would leave
    // 12 in five bits, and 12 << 3 | 12 >> 2 = 0x63.
    EXPECT_EQ(b.Row(0)[25] >> 8 & 0xFF, 0x65u);  // 011001, where 5-5-5 would give 0x63
}

// The 52- and 56-byte headers hold their masks where the 108-byte one does, and read alike.
TEST(DecodeBmp, ReadsTheMasksOfEveryHeaderWhereTheyAre) {
    // Low bytes first, these are the words 0xF800, 0x07E0 and 0x001F, followed by two bytes that
    // pad the row to eight.
    const Bytes pixels = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0};  // red, green, blue 5-6-5
    // Three masks fill a 52-byte header exactly. In the longer ones the place of the fourth is
    // left zero by MakeFile's padding.
    for (int headerSize : {40, 52, 56, 108, 124}) {
        SCOPED_TRACE(headerSize);
        const Bitmap b = Decode(MakeFile({.headerSize = headerSize,
                                          .width = 3,
                                          .bits = 16,
                                          .compression = 3,
                                          .masks = {0xF800, 0x07E0, 0x001F},
                                          .pixels = pixels}));
        ASSERT_TRUE(b);
        EXPECT_EQ(b.Row(0)[0], 0xFF0000u);
        EXPECT_EQ(b.Row(0)[1], 0x00FF00u);
        EXPECT_EQ(b.Row(0)[2], 0x0000FFu);
    }
}

// Pixels lie wherever the pixel offset puts them: a palette or a gap before a direct-colour
// picture's pixels is passed over.
TEST(DecodeBmp, FindsThePixelsAtTheirOffset) {
    for (int gap : {0, 1, 7, 64}) {
        for (int bits : {16, 24, 32}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, gap " << gap);
            Bytes b =
                MakeFile({.bits = bits, .palette = {0x111111, 0x222222}, .pixels = Bytes(4, 0xFF)});
            // Byte 62 is where the pixels began: 54 for the headers and two palette entries of
            // four bytes. The gap is filled with zeros and the palette is dark grey, so a pixel
            // taken from either place would not come out white.
            b.insert(b.begin() + 62, static_cast<std::size_t>(gap), 0x00);
            // MakeFile wrote 62 as the offset. It has to move along with the inserted bytes.
            Set32(b, kPixelOffset, static_cast<std::uint32_t>(62 + gap));
            const Bitmap bitmap = Decode(b);
            ASSERT_TRUE(bitmap);
            EXPECT_EQ(bitmap.Row(0)[0], 0xFFFFFFu);
        }
    }
}

// Run-length pictures against the rows the Windows loader gives for the same streams (as seen
// under Wine), top row first: a digit or letter is a palette index, '.' a pixel nothing set (it
// keeps the palette's first colour), '#' an index past the palette (black).
// An RLE8 stream: BEFORE, a literal of 255 pixels (255 bytes that start with START and go on
// with FILL, and a byte of padding), then AFTER.
Bytes Literal255(const Bytes& before, const Bytes& start, std::uint8_t fill, const Bytes& after) {
    Bytes out = before;
    // A zero count followed by 3 or more introduces a literal, and the second byte is its number
    // of pixels.
    out.insert(out.end(), {0, 255});
    // Start is copied over the beginning of the fill, so it may not be longer than 255 bytes.
    Bytes pixels(255, fill);
    std::copy(start.begin(), start.end(), pixels.begin());
    out.insert(out.end(), pixels.begin(), pixels.end());
    // Literals are padded to an even number of bytes, and 255 is odd.
    out.push_back(0);
    out.insert(out.end(), after.begin(), after.end());
    return out;
}

TEST(DecodeBmp, ReadsRunLengthDataAsTheWindowsLoaderDoes) {
    // The stream fills the picture from the bottom row up, while rows lists the expected picture
    // from the top, so the first run of a stream shows in the last string.
    struct Case {
        const char* name;
        int bits;
        int width;
        int height;
        Bytes stream;
        std::vector<std::string> rows;
    };
    // In "a move right and up", two 1s leave the position at x = 2 and the move 0 2 2 1 takes it
    // to x = 4, one row higher, where the 3s go. Two line ends then lead to the top row of 4s. In
    // the 8-bit literals of 255, the row takes the literal's bytes as pixels, yet reading goes on
    // at the first of those bytes: 0 0 ends the line, 3 2 draws three 2s, and so on.
    const Case cases[] = {
        {"runs, literals, end of line, end of picture",
         8,
         5,
         3,
         {5, 1, 0, 0, 2, 2, 0, 3, 3, 4, 5, 0, 0, 0, 5, 6, 0, 1},
         {"66666", "22345", "11111"}},
        {"an early end leaves the rest",
         8,
         5,
         3,
         {5, 1, 0, 0, 2, 2, 0, 1},
         {".....", "22...", "11111"}},
        {"a move right and up",
         8,
         6,
         4,
         {2, 1, 0, 2, 2, 1, 2, 3, 0, 0, 0, 0, 6, 4, 0, 1},
         {"444444", "......", "....33", "11...."}},
        {"a move past the right edge",
         8,
         5,
         2,
         {2, 1, 0, 2, 9, 0, 2, 3, 0, 0, 5, 4, 0, 1},
         {"44444", "11..."}},
        {"a move past the top ends the picture",
         8,
         5,
         2,
         {2, 1, 0, 2, 1, 7, 2, 3, 0, 1},
         {".....", "11..."}},
        {"lines past the top", 8, 2, 2, {2, 1, 0, 0, 2, 2, 0, 0, 2, 3, 0, 1}, {"22", "11"}},
        {"runs and literals cut at the row's end",
         8,
         4,
         3,
         {7, 1, 3, 2, 0, 0, 0, 6, 1, 2, 3, 4, 5, 6, 2, 3, 0, 1},
         {"....", "1234", "1111"}},
        {"no end: the last stretch is dropped", 8, 4, 2, {4, 1, 0, 0, 4, 2}, {"....", "1111"}},
        {"cut inside a literal", 8, 4, 2, {4, 1, 0, 0, 2, 5, 0, 4, 1, 2}, {"....", "1111"}},
        {"cut inside a move", 8, 4, 2, {4, 1, 0, 2, 1}, {"....", "1111"}},
        {"an index past the palette", 8, 4, 1, {2, 200, 2, 15, 0, 1}, {"##FF"}},
        {"a literal of 255: its bytes read on as counts and escapes",
         8,
         8,
         3,
         Literal255({}, {0, 0, 3, 2, 0, 0, 4, 3, 0, 1}, 5, {0, 1}),
         {"3333....", "222.....", "..32..43"}},
        {"a literal of 255 in mid-row",
         8,
         8,
         3,
         Literal255({3, 1}, {0, 0, 3, 2, 0, 0, 4, 3, 0, 1}, 5, {0, 1}),
         {"3333....", "222.....", "111..32."}},
        {"a literal of 255 that holds one longer than what is left: the row is dropped",
         8,
         8,
         3,
         Literal255({}, {1, 1, 0, 255}, 1, {0, 1}),
         {"........", "........", "........"}},
        {"four bits: a literal of 255 steps over its 128 bytes",
         4,
         8,
         2,
         [] {
             // 255 pixels of four bits need 127.5 bytes, rounded up to 128, which is even already.
             // The bytes after them must be read as commands: a line end, three 3s and the end of
             // the picture.
             Bytes b{0, 255};
             b.insert(b.end(), 128, 0x12);
             b.insert(b.end(), {0, 0, 3, 0x33, 0, 1});
             return b;
         }(),
         {"333.....", "12121212"}},
        {"four bits: runs alternate, literals padded",
         4,
         7,
         2,
         {0, 5, 0x12, 0x34, 0x50, 0, 2, 0x66, 0, 0, 7, 0x9A, 0, 1},
         {"9A9A9A9", "1234566"}},
        {"four bits: runs cut at the row's end",
         4,
         4,
         2,
         {7, 0x12, 0, 0, 0, 6, 0x12, 0x34, 0x56, 0, 0, 1},
         {"1234", "1212"}},
    };
    std::vector<Pixel> palette;
    // The index sits in the top four bits of red, so entry 10 is 0xA00F0F. The constant 0x0F0F
    // keeps entry 0 from being black, which tells a pixel nothing set from an index past the
    // palette.
    for (int i = 0; i < 16; ++i) palette.push_back(static_cast<Pixel>(0x100000 * i + 0x0F0F));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap b = Decode(MakeFile({.width = c.width,
                                          .height = c.height,
                                          .bits = c.bits,
                                          .compression = c.bits == 8 ? 1u : 2u,
                                          .palette = palette,
                                          .pixels = c.stream}));
        ASSERT_TRUE(b);
        for (int y = 0; y < c.height; ++y) {
            std::string row;
            for (int x = 0; x < c.width; ++x) {
                const Pixel p = b.Row(y)[x];
                // Black must be tested first: it is no entry of this palette, and the shift below
                // would print it as 0.
                if (p == 0) {
                    row += '#';
                } else if (p == palette[0]) {
                    row += '.';
                } else {
                    // Recovers the index from the colour, 0xA00F0F >> 20 being 10. The result
                    // stays within the 16 characters because the top byte of a decoded pixel is 0.
                    row += "0123456789ABCDEF"[p >> 20];
                }
            }
            EXPECT_EQ(row, c.rows[static_cast<std::size_t>(y)]) << "row " << y;
        }
    }
    // Refused: top-down (run-length data is bottom-up only), no size, a size past the end, or
    // a compression that is not the depth's.
    const Parts sound{.width = 4,
                      .height = 2,
                      .bits = 8,
                      .compression = 1,
                      .palette = palette,
                      .pixels = {4, 1, 0, 0, 4, 2, 0, 1}};
    // The variants below differ from this picture in one field each, so their refusal means
    // something only if this one is read.
    ASSERT_TRUE(Decode(MakeFile(sound)));
    Parts topDown = sound;
    topDown.height = -2;
    Parts noSize = sound;
    // An explicit 0 is written to the file as it is, unlike the default of -1, which MakeFile
    // replaces with the stream's length.
    noSize.imageBytes = 0;
    Parts pastTheEnd = sound;
    // The stream has eight bytes, so this claims just one more than the file holds.
    pastTheEnd.imageBytes = 9;
    Parts fourBits = sound;
    // This is the compression that goes with 4 bits a pixel, set here on an 8-bit picture.
    fourBits.compression = 2;
    for (const Parts& p : {topDown, noSize, pastTheEnd, fourBits})
        EXPECT_FALSE(Decode(MakeFile(p)));
}

// The palette follows the header and is as long as the header says, whatever room the pixel
// offset leaves: with fewer entries written than claimed, the pixels' bytes serve as the rest.
TEST(DecodeBmp, ReadsThePaletteTheHeaderClaims) {
    Bytes b =
        MakeFile({.width = 2, .bits = 1, .palette = {0x123456}, .pixels = {0x40, 0xAB, 0xCD, 0}});
    // The one palette entry written is at byte 54 and the pixels start at 58, which is also where
    // the second entry would be. Its bytes 40 AB CD 00 read as the colour 0xCDAB40.
    Set32(b, kColoursUsed, 0);  // the whole 1-bit palette: its second entry is the pixels' bytes
    const Bitmap bitmap = Decode(b);
    ASSERT_TRUE(bitmap);
    // The row's first byte, 0x40, is 01000000 in bits: pixel 0 has index 0 and pixel 1 has index
    // 1.
    EXPECT_EQ(bitmap.Row(0)[0], 0x123456u);
    EXPECT_EQ(bitmap.Row(0)[1], 0xCDAB40u);
}

// A well-formed 1-bit picture of the size given, every pixel of the palette's first colour.
Bytes Large1Bit(int w, int h) {
    // Just one row goes through MakeBmp, which calls raw for each pixel. The rest is added below
    // as zero bytes, which are rows of index 0 and so of the same colour.
    Bytes b = MakeBmp(1, w, 1, true, {0x00102030u, 0x00FFFFFFu}, [](int, int) { return 0u; });
    const std::size_t stride = (static_cast<std::size_t>(w) + 31) / 32 * 4;
    // MakeBmp wrote a height of -1. Keeping the sign keeps the rows top-down, with the added ones
    // below the first.
    Set32(b, kHeight, static_cast<std::uint32_t>(-h));  // top-down
    b.resize(b.size() + stride * static_cast<std::size_t>(h - 1), 0);
    Set32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

// No picture of the game comes near 4096 pixels a side or 16 million in all; larger ones, sound
// as they may be, would stall the start and can exhaust memory.
TEST(DecodeBmp, RefusesPicturesLargerThanTheGameCouldUse) {
    struct Case {
        int w;
        int h;
        bool read;
    };
    // Both limits are tried at their edges. 4000 by 4000 is exactly 16,000,000 pixels and is read,
    // one more row is not, and 4096 by 4096 is refused for its 16,777,216 pixels though each side
    // is allowed. 16384 by 16 has few pixels but too long a side.
    const Case cases[] = {
        {4096, 1, true},  {1, 4096, true},     {4000, 4000, true},  {4097, 1, false},
        {1, 4097, false}, {4000, 4001, false}, {4096, 4096, false}, {16384, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const Bitmap b = Decode(Large1Bit(c.w, c.h));
        ASSERT_EQ(static_cast<bool>(b), c.read);
        // A refused picture has no rows to look at, and the assertion above has already confirmed
        // that the refusal was expected.
        if (!b) continue;
        EXPECT_EQ(b.Width(), c.w);
        EXPECT_EQ(b.Height(), c.h);
        // The last pixel of the last row shows that the data was read to its end.
        EXPECT_EQ(b.Row(c.h - 1)[c.w - 1], 0x00102030u);
    }
}

// Flipped bytes anywhere in the headers and palette: whatever comes out is null or of a sane
// size, and the sanitizers watch the decoder for reads out of bounds.
TEST(DecodeBmp, SurvivesCorruptedHeaders) {
    const std::vector<Format> formats = Formats();
    // A fixed seed makes each run try the same files, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        // A linear congruential generator that relies on unsigned arithmetic wrapping at 32 bits.
        // Its lowest bits repeat after a short period, so they are shifted out before the callers
        // take small remainders.
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        const Format& f = formats[next() % formats.size()];
        Bytes b = MakeBmp(f.bits, f.width, 4, next() % 2 == 0, f.palette, f.raw);
        // Confines the flips to the headers and the palette, where the sizes and offsets are. A
        // 4-bit picture with 16 colours has 54 + 64 = 118 such bytes.
        const std::size_t head = 54 + 4 * f.palette.size();
        for (int flips = 1 + static_cast<int>(next() % 4); flips > 0; --flips)
            b[next() % head] = static_cast<std::uint8_t>(next());
        // About a quarter of the files are cut as well, to any length from 0 to one byte less than
        // the whole.
        if (next() % 4 == 0) b.resize(next() % b.size());
        const Bitmap decoded = Decode(b);
        // A null result is as good as a bitmap here. A changed byte may be harmless, so only the
        // range of the size can be asserted.
        if (decoded) {
            EXPECT_GE(decoded.Width(), 1);
            EXPECT_LE(decoded.Width(), raster::kMaxBitmapSide);
            EXPECT_GE(decoded.Height(), 1);
            EXPECT_LE(decoded.Height(), raster::kMaxBitmapSide);
        }
    }
    // The same for the OS/2 header, which is read through a rewritten copy.
    for (int round = 0; round < 1000; ++round) {
        const Format& f = formats[next() % formats.size()];
        // MakeOs2Bmp is used with palette and 24-bit pictures only. Rounds that draw another depth
        // are skipped, so fewer than 1000 files are decoded.
        if (f.bits == 16 || f.bits == 32) continue;
        Bytes b = MakeOs2Bmp(f.bits, f.width, 4, f.palette, f.raw);
        // The head is shorter here: 26 bytes of headers and three for each palette entry.
        const std::size_t head = 26 + 3 * f.palette.size();
        for (int flips = 1 + static_cast<int>(next() % 4); flips > 0; --flips)
            b[next() % head] = static_cast<std::uint8_t>(next());
        if (next() % 4 == 0) b.resize(next() % b.size());
        const Bitmap decoded = Decode(b);
        if (decoded) {
            EXPECT_LE(decoded.Width(), raster::kMaxBitmapSide);
            EXPECT_LE(decoded.Height(), raster::kMaxBitmapSide);
        }
    }
}

// The game's own pictures decode exactly as they did with the reader they were first drawn for:
// each one's FNV-1a digest of its pixels (0x00RRGGBB, little-endian) as that reader gave them.
TEST(DecodeBmp, ReadsTheGamesPicturesAsBefore) {
    struct Picture {
        const char* name;
        int width;
        int height;
        std::uint64_t digest;
    };
    const Picture pictures[] = {
        {"alien.bmp", 41, 37, 0x6f529ca46b8a935eull},
        {"ashot.bmp", 8, 8, 0xf676b530ad50cbf5ull},
        {"bullet.bmp", 7, 7, 0x173cc286bcb6476bull},
        {"freelb.bmp", 21, 23, 0x00ffa92db028c396ull},
        {"laser.bmp", 5, 20, 0x2123f4a565ada153ull},
        {"rocket.bmp", 21, 792, 0x497fbfe3c2d98aeeull},
        {"shields.bmp", 23, 28, 0x413a848c26c972e9ull},
        {"ship.bmp", 25, 40, 0x0223b2ffcb3f52dbull},
        {"target.bmp", 47, 470, 0x942650cb415b569dull},
        {"title.bmp", 486, 71, 0xd3cba2813e0378ccull},
        {"upg_lc.bmp", 10, 16, 0xf46a61503dddbaf9ull},
        {"upg_ll.bmp", 10, 16, 0xec6d3952a7c4e4c9ull},
        {"upg_m.bmp", 10, 16, 0x934fc0858b188979ull},
        {"upg_r.bmp", 10, 16, 0x1ce05eebdc331985ull},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.name);
        const Bitmap b = raster::LoadBmp((zentrix_test::AssetsDir() / p.name).string());
        ASSERT_TRUE(b);
        ASSERT_EQ(b.Width(), p.width);
        ASSERT_EQ(b.Height(), p.height);
        // The starting value of 64-bit FNV-1a. In the inner loop each byte is first XORed in and
        // then multiplied by the FNV prime, and that order matters to the result.
        std::uint64_t digest = 14695981039346656037ull;
        for (int y = 0; y < b.Height(); ++y) {
            for (int x = 0; x < b.Width(); ++x) {
                // Bytes are taken from the lowest up by shifting, so the digest does not depend on
                // the machine's byte order. The fourth byte is included, and a decoder that left
                // something in it would fail.
                for (int k = 0; k < 4; ++k) {
                    digest ^= (b.Row(y)[x] >> (8 * k)) & 0xFF;
                    digest *= 1099511628211ull;
                }
            }
        }
        EXPECT_EQ(digest, p.digest);
    }
}

// Gives each test an empty folder of its own, made before the test and removed with its contents
// afterwards.
class BmpFiles : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time, in one process
        // after another or side by side, out of each other's files.
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("raster_bmp_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are used again, so a folder may be left over from a run that was broken off
        // before TearDown.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // Write returns. A failed write is not reported here and would show up in the test that loads
    // the file.
    void Write(const std::string& name, const Bytes& bytes) const {
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path dir_;
};

TEST_F(BmpFiles, LoadReadsAGoodFileAndRefusesMissingEmptyAndShortOnes) {
    Write("good.bmp", Plain24(10, 6));
    const Bitmap good = raster::LoadBmp(Path("good.bmp"));
    ASSERT_TRUE(good);
    EXPECT_EQ(good.Width(), 10);
    EXPECT_EQ(good.Height(), 6);
    // The last pixel of the bottom row is compared with the same bytes decoded from memory, so
    // this checks the reading of the file and not the decoding.
    EXPECT_EQ(good.Row(5)[9], Decode(Plain24(10, 6)).Row(5)[9]);

    Write("empty.bmp", {});
    Bytes shortFile = Plain24(10, 6);
    // Leaves both headers whole and 6 of the 192 bytes of pixels.
    shortFile.resize(60);
    Write("short.bmp", shortFile);
    // The empty name makes Path return the scratch folder itself with a separator at its end. The
    // truly empty path is tried separately below.
    for (const char* name : {"missing.bmp", "empty.bmp", "short.bmp", ""}) {
        EXPECT_FALSE(raster::LoadBmp(Path(name))) << name;
    }
    EXPECT_FALSE(raster::LoadBmp(dir_.string()));  // a folder
    EXPECT_FALSE(raster::LoadBmp(""));
}

TEST_F(BmpFiles, SaveRoundTripsOddWidthsWithPaddedRows) {
    // Rows of three bytes a pixel need 1, 2, 3 and 0 bytes of padding at widths 1 to 4, so all
    // four amounts occur.
    for (int w : {1, 2, 3, 4, 5, 7, 13}) {
        for (int h : {1, 3}) {
            Bitmap b(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    b.Row(y)[x] =
                        static_cast<Pixel>((x * 61 + 7) << 16 | (y * 83 + 5) << 8 | (x * y + 200)) &
                        0xFFFFFFu;
            // The same name is used for each size, so a save must replace the file before it.
            // Going from 1 by 3 to 2 by 1 the file shrinks from 66 to 62 bytes, and leftover bytes
            // would fail the size check.
            const std::string path = Path("out.bmp");
            ASSERT_TRUE(raster::SaveBmp(path, b));
            // The saved file must be 24-bit with no palette and nothing after the pixels. At 5 by
            // 3 a row has 15 bytes, padded to 16, and the file 54 + 48 = 102.
            const std::uintmax_t stride = (static_cast<std::uintmax_t>(w) * 3 + 3) / 4 * 4;
            EXPECT_EQ(std::filesystem::file_size(path),
                      54 + stride * static_cast<std::uintmax_t>(h));
            // Reading back relies on LoadBmp, so this shows that the two agree. The size check
            // above is the part that does not depend on the reader.
            const Bitmap back = raster::LoadBmp(path);
            ASSERT_TRUE(back) << w << "x" << h;
            ASSERT_EQ(back.Width(), w);
            ASSERT_EQ(back.Height(), h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    EXPECT_EQ(back.Row(y)[x], b.Row(y)[x])
                        << w << "x" << h << " at " << x << "," << y;
        }
    }
}

TEST_F(BmpFiles, SaveRefusesNullBitmapsAndUnwritablePaths) {
    EXPECT_FALSE(raster::SaveBmp(Path("null.bmp"), Bitmap()));
    // The refusal must come before the file is created, so that no empty file is left behind.
    EXPECT_FALSE(std::filesystem::exists(Path("null.bmp")));
    // The bitmap is a valid one here, so the refusal is due to the path: the folders in it do not
    // exist, and saving is not expected to create them.
    EXPECT_FALSE(raster::SaveBmp(Path("no/such/folder/x.bmp"), Bitmap(2, 2)));
}

}  // namespace
