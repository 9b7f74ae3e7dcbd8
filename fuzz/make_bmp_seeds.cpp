// Writes the hand-made seeds of the BMP fuzz target: one small picture of every kind the reader
// takes (every depth, both row orders, every header size, palettes full and short, bit fields),
// each with an odd width so that rows carry padding. The fuzzer starts from these and the game's
// own pictures. Usage: make_bmp_seeds FOLDER
//
// A seed is meant to be accepted: the writer follows the format, not the reader's quirks.

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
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
    int headerSize;  // 12 (OS/2), 40, 56, 108 or 124
    int bits;        // 1, 4, 8, 16, 24 or 32
    bool topDown;
    int paletteSize;  // entries written; 0 for direct colour
    int coloursUsed;  // the header's count: 0 means the depth's full palette
    bool bitFields;   // compression 3 with the masks below
    Masks masks;
};

constexpr int kWidth = 7;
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
    if (k.paletteSize > 0) return static_cast<std::uint32_t>(x + 2 * y) % k.paletteSize;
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
    const std::uint32_t stride = (static_cast<std::uint32_t>(kWidth * k.bits) + 31) / 32 * 4;
    const std::uint32_t offset = 14 + static_cast<std::uint32_t>(k.headerSize) +
                                 (masksAfterHeader ? 12u : 0u) +
                                 static_cast<std::uint32_t>(paletteEntry * k.paletteSize);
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
        if (k.headerSize >= 56 || masksAfterHeader) {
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
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    for (const Kind& k : kKinds) {
        const Bytes bytes = Make(k);
        const std::string path = std::string(argv[1]) + "/made_" + k.name + ".bmp";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() ||
            std::fclose(f) != 0) {
            std::fprintf(stderr, "make_bmp_seeds: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    std::printf("%zu seeds written to %s\n", std::size(kKinds), argv[1]);
    return 0;
}
