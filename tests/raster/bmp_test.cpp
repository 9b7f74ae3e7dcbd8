#include "raster/bmp.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using raster::Bitmap;
using raster::Pixel;
using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void Set32(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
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
    const std::uint32_t stride = (static_cast<std::uint32_t>(w * bits) + 31) / 32 * 4;
    const std::uint32_t offset = 54 + 4 * static_cast<std::uint32_t>(palette.size());
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + stride * static_cast<std::uint32_t>(h));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(w));
    Put32(out, static_cast<std::uint32_t>(topDown ? -h : h));
    Put16(out, 1);
    Put16(out, static_cast<std::uint32_t>(bits));
    Put32(out, 0);
    Put32(out, stride * static_cast<std::uint32_t>(h));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, static_cast<std::uint32_t>(palette.size()));
    Put32(out, 0);
    for (Pixel p : palette) Put32(out, p);  // blue, green, red, 0
    for (int row = 0; row < h; ++row) {
        const int y = topDown ? row : h - 1 - row;
        Bytes line(stride, 0);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = raw(x, y);
            switch (bits) {
                case 1:
                case 4:
                case 8: {
                    const int bit = x * bits;
                    const int shift = 8 - bits - bit % 8;  // leftmost pixel in the high bits
                    line[static_cast<std::size_t>(bit / 8)] |=
                        static_cast<std::uint8_t>(v << shift);
                    break;
                }
                case 16:
                    Set16(line, static_cast<std::size_t>(x) * 2, v);
                    break;
                case 24:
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
    const Bytes windows = MakeBmp(bits, w, h, false, palette, raw);
    const std::size_t pixels = 54 + 4 * palette.size();
    const std::uint32_t offset = 26 + 3 * static_cast<std::uint32_t>(palette.size());
    Bytes out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + static_cast<std::uint32_t>(windows.size() - pixels));
    Put32(out, 0);
    Put32(out, offset);
    Put32(out, 12);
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

Bytes Plain24(int w, int h) {
    return MakeBmp(24, w, h, false, {}, [](int x, int y) {
        return static_cast<std::uint32_t>((x * 40) << 16 | (y * 30) << 8 | (x + y));
    });
}

Bitmap Decode(const Bytes& b) {
    return raster::DecodeBmp(b.data(), b.size());
}

struct Format {
    const char* name;
    int bits;
    int width;
    std::vector<Pixel> palette;
    std::function<std::uint32_t(int, int)> raw;
    std::function<Pixel(int, int)> want;  // stored pixel 0x00RRGGBB
};

std::vector<Format> Formats() {
    std::vector<Pixel> p16, p256;
    for (int i = 0; i < 16; ++i)
        p16.push_back(static_cast<Pixel>(i * 0x110000 + (15 - i) * 0x1100 + i * 3));
    for (int i = 0; i < 256; ++i)
        p256.push_back(static_cast<Pixel>(i << 16 | (255 - i) << 8 | ((i * 7) & 255)));
    // 5-5-5 words with each channel 0 or 31 read back as 0 or 255.
    auto word = [](int x, int y) {
        const int r = (x & 1) * 31, g = ((x + y) & 1) * 31, b = (y & 1) * 31;
        return static_cast<std::uint32_t>(r << 10 | g << 5 | b);
    };
    auto wordColour = [](int x, int y) {
        const Pixel r = (x & 1) * 255u, g = ((x + y) & 1) * 255u, b = (y & 1) * 255u;
        return r << 16 | g << 8 | b;
    };
    auto rgb = [](int x, int y) {
        return static_cast<Pixel>(((x * 37) & 255) << 16 | ((y * 41) & 255) << 8 |
                                  (((x ^ y) * 9) & 255));
    };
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

TEST(DecodeBmp, ReadsEveryDepthBottomUpAndTopDown) {
    const int h = 5;
    for (const Format& f : Formats()) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << f.name << (topDown ? " top-down" : " bottom-up"));
            const Bitmap b = Decode(MakeBmp(f.bits, f.width, h, topDown, f.palette, f.raw));
            ASSERT_TRUE(b);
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
    volatile std::uint8_t* p = block;
    for (std::size_t i = 0; i < sizeof block; ++i) p[i] = value;
}

[[gnu::noinline]] Bitmap DecodeOnStackOf(std::uint8_t value, const Bytes& b) {
    FillStack(value);
    return Decode(b);
}

std::vector<Pixel> Greys(int n) {
    std::vector<Pixel> palette;
    for (int i = 0; i < n; ++i) palette.push_back(static_cast<Pixel>(0x010101 * (255 - i)));
    return palette;
}

// Palette pictures whose pixels reach past the palette the file holds, and pictures with the
// OS/2 header: decoded twice, once over a stack of 0x00 and once over one of 0xFF, they give the
// same pixels, the palette's own where the file is sound, and the null bitmap where it is not.
TEST(DecodeBmp, EveryPixelIsDefinedWhateverTheStackHeld) {
    auto pattern = [](int modulo, int base) {
        return
            [=](int x, int y) { return static_cast<std::uint32_t>(base + (x * 3 + y) % modulo); };
    };
    const std::vector<Pixel> two = {0x000000u, 0xFFFFFFu};
    struct Case {
        const char* name;
        Bytes file;
        std::vector<Pixel> palette;  // the colours the pixels take; empty: the file is refused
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
        {"8 bit, four colours, index 200",
         MakeBmp(8, 11, 5, false, Greys(4), pattern(4, 197)),
         {},
         {}},
        {"4 bit, three colours, index 15",
         MakeBmp(4, 7, 5, true, Greys(3), pattern(16, 0)),
         {},
         {}},
        {"1 bit, one colour, index 1", MakeBmp(1, 13, 5, false, Greys(1), pattern(2, 0)), {}, {}},
        {"OS/2 1 bit, one colour, index 1", MakeOs2Bmp(1, 13, 5, Greys(1), pattern(2, 0)), {}, {}},
        {"OS/2 8 bit, 250 colours, index 255",
         MakeOs2Bmp(8, 11, 5, Greys(250), pattern(6, 250)),
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bitmap zeros = DecodeOnStackOf(0x00, c.file);
        const Bitmap ones = DecodeOnStackOf(0xFF, c.file);
        ASSERT_EQ(static_cast<bool>(zeros), static_cast<bool>(ones));
        if (zeros) {
            ASSERT_EQ(zeros.Width(), ones.Width());
            ASSERT_EQ(zeros.Height(), ones.Height());
            int differ = 0;
            for (int y = 0; y < zeros.Height(); ++y)
                for (int x = 0; x < zeros.Width(); ++x) differ += zeros.Row(y)[x] != ones.Row(y)[x];
            EXPECT_EQ(differ, 0) << "pixels that followed the stack";
        }
        if (c.palette.empty()) {
            EXPECT_FALSE(zeros) << "a file whose pixels reach past its palette is refused";
            continue;
        }
        ASSERT_TRUE(zeros);
        int wrong = 0;
        for (int y = 0; y < zeros.Height(); ++y)
            for (int x = 0; x < zeros.Width(); ++x)
                wrong += zeros.Row(y)[x] != c.palette[c.raw(x, y)];
        EXPECT_EQ(wrong, 0) << "pixels not of the palette's colour, of "
                            << zeros.Width() * zeros.Height();
    }
}

// Each case spoils a good 24-bit 10 by 6 file (or replaces it) in one way.
TEST(DecodeBmp, AnythingMalformedGivesTheNullBitmap) {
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
             Set32(b, kWidth, 16384);
             Set32(b, kHeight, 16384);
         }},
        {"7 bits a pixel", [](Bytes& b) { Set16(b, kBits, 7); }},
        {"0 bits a pixel", [](Bytes& b) { Set16(b, kBits, 0); }},
        {"run-length compressed",
         [](Bytes& b) {
             Set16(b, kBits, 8);
             Set32(b, kCompression, 1);
         }},
        {"unknown compression", [](Bytes& b) { Set32(b, kCompression, 99); }},
        {"pixels beyond the end", [](Bytes& b) { Set32(b, kPixelOffset, 0xFFFFFF00u); }},
        {"header size zero", [](Bytes& b) { Set32(b, 14, 0); }},
        {"header size huge", [](Bytes& b) { Set32(b, 14, 0x7FFFFFF0u); }},
        {"OS/2 header, 16 bits",
         [](Bytes& b) {
             b = MakeOs2Bmp(24, 10, 6, {}, [](int, int) { return 0u; });
             Set16(b, 24, 16);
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
             b.resize(24);
         }},
        {"OS/2 header, pixels inside the header",
         [](Bytes& b) {
             b = MakeOs2Bmp(24, 10, 6, {}, [](int, int) { return 0u; });
             Set32(b, kPixelOffset, 20);
         }},
        {"OS/2 header, 8 bits without a palette",
         [](Bytes& b) { b = MakeOs2Bmp(8, 10, 6, {}, [](int, int) { return 0u; }); }},
        {"absurd palette",
         [](Bytes& b) {
             Set16(b, kBits, 8);
             Set32(b, kColoursUsed, 0xFFFFFFFFu);
         }},
    };
    ASSERT_TRUE(Decode(Plain24(10, 6)));  // the good file the cases start from
    for (const Case& c : cases) {
        Bytes b = Plain24(10, 6);
        c.spoil(b);
        EXPECT_FALSE(Decode(b)) << c.name;
    }
    EXPECT_FALSE(raster::DecodeBmp(nullptr, 0));
    EXPECT_FALSE(raster::DecodeBmp(nullptr, 100));
}

// A well-formed 1-bit picture of the size given, every pixel of the palette's first colour.
Bytes Large1Bit(int w, int h) {
    Bytes b = MakeBmp(1, w, 1, true, {0x00102030u, 0x00FFFFFFu}, [](int, int) { return 0u; });
    const std::size_t stride = (static_cast<std::size_t>(w) + 31) / 32 * 4;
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
    const Case cases[] = {
        {4096, 1, true},  {1, 4096, true},     {4000, 4000, true},  {4097, 1, false},
        {1, 4097, false}, {4000, 4001, false}, {4096, 4096, false}, {16384, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const Bitmap b = Decode(Large1Bit(c.w, c.h));
        ASSERT_EQ(static_cast<bool>(b), c.read);
        if (!b) continue;
        EXPECT_EQ(b.Width(), c.w);
        EXPECT_EQ(b.Height(), c.h);
        EXPECT_EQ(b.Row(c.h - 1)[c.w - 1], 0x00102030u);
    }
}

// Flipped bytes anywhere in the headers and palette: whatever comes out is null or of a sane
// size, and the sanitizers watch the decoder for reads out of bounds.
TEST(DecodeBmp, SurvivesCorruptedHeaders) {
    const std::vector<Format> formats = Formats();
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int round = 0; round < 3000; ++round) {
        const Format& f = formats[next() % formats.size()];
        Bytes b = MakeBmp(f.bits, f.width, 4, next() % 2 == 0, f.palette, f.raw);
        const std::size_t head = 54 + 4 * f.palette.size();
        for (int flips = 1 + static_cast<int>(next() % 4); flips > 0; --flips)
            b[next() % head] = static_cast<std::uint8_t>(next());
        if (next() % 4 == 0) b.resize(next() % b.size());
        const Bitmap decoded = Decode(b);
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
        if (f.bits == 16 || f.bits == 32) continue;
        Bytes b = MakeOs2Bmp(f.bits, f.width, 4, f.palette, f.raw);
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

class BmpFiles : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("raster_bmp_" + std::to_string(::getpid()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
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
    EXPECT_EQ(good.Row(5)[9], Decode(Plain24(10, 6)).Row(5)[9]);

    Write("empty.bmp", {});
    Bytes shortFile = Plain24(10, 6);
    shortFile.resize(60);
    Write("short.bmp", shortFile);
    for (const char* name : {"missing.bmp", "empty.bmp", "short.bmp", ""}) {
        EXPECT_FALSE(raster::LoadBmp(Path(name))) << name;
    }
    EXPECT_FALSE(raster::LoadBmp(dir_.string()));  // a folder
    EXPECT_FALSE(raster::LoadBmp(""));
}

TEST_F(BmpFiles, SaveRoundTripsOddWidthsWithPaddedRows) {
    for (int w : {1, 2, 3, 4, 5, 7, 13}) {
        for (int h : {1, 3}) {
            Bitmap b(w, h);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    b.Row(y)[x] =
                        static_cast<Pixel>((x * 61 + 7) << 16 | (y * 83 + 5) << 8 | (x * y + 200)) &
                        0xFFFFFFu;
            const std::string path = Path("out.bmp");
            ASSERT_TRUE(raster::SaveBmp(path, b));
            const std::uintmax_t stride = (static_cast<std::uintmax_t>(w) * 3 + 3) / 4 * 4;
            EXPECT_EQ(std::filesystem::file_size(path),
                      54 + stride * static_cast<std::uintmax_t>(h));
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
    EXPECT_FALSE(std::filesystem::exists(Path("null.bmp")));
    EXPECT_FALSE(raster::SaveBmp(Path("no/such/folder/x.bmp"), Bitmap(2, 2)));
}

}  // namespace
