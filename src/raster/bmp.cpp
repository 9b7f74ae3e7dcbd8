#include "raster/bmp.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace raster {

namespace {

// The largest picture at 32 bits with room for headers, palette and trailing data: anything
// longer is not a picture this game could use.
constexpr std::size_t kMaxFileBytes = static_cast<std::size_t>(kMaxBitmapPixels) * 4 + 65536;

// Compressions: plain, run-length of 8 and of 4 bits, bit fields.
constexpr std::uint32_t kPlain = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

void PutLe16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutLe16(out, v & 0xFFFFu);
    PutLe16(out, v >> 16);
}

std::uint32_t Le16(const std::uint8_t* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8;
}
std::uint32_t Le32(const std::uint8_t* p) {
    return Le16(p) | Le16(p + 2) << 16;
}

bool SaneSize(long long w, long long h) {
    return w >= 1 && h >= 1 && w <= kMaxBitmapSide && h <= kMaxBitmapSide &&
           w * h <= kMaxBitmapPixels;
}

// One colour channel of a packed pixel: the lowest run of set bits of its mask, as GDI reads a
// mask (bits above a gap in the mask are not part of the channel).
struct Channel {
    unsigned shift = 0;
    unsigned width = 0;  // 0: the channel is absent and reads as 0
};

Channel ChannelOf(std::uint32_t mask) {
    if (mask == 0) return {};
    const unsigned shift = static_cast<unsigned>(std::countr_zero(mask));
    return {shift, static_cast<unsigned>(std::countr_one(mask >> shift))};
}

// The channel widened (or narrowed) to 8 bits as GDI does it: a narrow value is repeated once
// below itself (5 bits: v << 3 | v >> 2, 6 bits: v << 2 | v >> 4), a wide one keeps its top 8
// bits. Every bit the file holds is kept, at 16 bits as at 32 (Wine 8 narrows a 16-bit picture
// to 5-5-5 on the way and so loses a 6-bit green's lowest bit; Windows does not).
std::uint32_t Widen(std::uint32_t pixel, Channel c) {
    if (c.width == 0) return 0;
    const std::uint32_t v = (pixel >> c.shift) & (c.width >= 32 ? ~0u : (1u << c.width) - 1);
    if (c.width >= 8) return v >> (c.width - 8);
    const std::uint32_t top = v << (8 - c.width);
    return (top | top >> c.width) & 0xFFu;
}

// What the headers say, checked: a picture of a sane size whose palette, masks and pixels all
// lie inside the file. Wine's loader makes something of more than this (a blank picture for a
// compression it cannot read, zeros for the bytes a short file lacks, pixels read from inside the
// headers); those files are refused here, as a picture that draws nothing or half of itself is of
// no use to the game.
struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    unsigned bits = 0;
    std::uint32_t compression = kPlain;
    std::size_t pixelOffset = 0;
    std::size_t pixelBytes = 0;  // run-length data: exactly what the header says it holds
    unsigned long long stride = 0;
    Channel red, green, blue;
    Pixel palette[256] = {};  // entries past the file's count stay black
};

bool ReadLayout(const std::uint8_t* data, std::size_t size, Layout& layout) {
    if (size < 18 || data[0] != 'B' || data[1] != 'M') return false;
    const std::uint32_t pixelOffset = Le32(data + 10);
    const std::uint32_t headerSize = Le32(data + 14);
    const bool os2 = headerSize == 12;
    if (!os2 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
        headerSize != 124) {
        return false;
    }
    if (size < 14 + static_cast<std::size_t>(headerSize)) return false;
    long long w = 0, h = 0;
    std::uint32_t planes = 0, bits = 0, compression = kPlain, imageBytes = 0, coloursUsed = 0;
    if (os2) {
        w = Le16(data + 18);
        h = Le16(data + 20);
        planes = Le16(data + 22);
        bits = Le16(data + 24);
    } else {
        w = static_cast<std::int32_t>(Le32(data + 18));
        h = static_cast<std::int32_t>(Le32(data + 22));
        planes = Le16(data + 26);
        bits = Le16(data + 28);
        compression = Le32(data + 30);
        imageBytes = Le32(data + 34);
        coloursUsed = Le32(data + 46);
    }
    const bool topDown = h < 0;
    if (topDown) h = -h;
    if (planes != 1 || !SaneSize(w, h)) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    // Run-length data is bottom-up only; bit fields are for 16 and 32 bits. Embedded JPEG or PNG
    // and the rest are refused.
    switch (compression) {
        case kPlain:
            break;
        case kRle8:
        case kRle4:
            if (bits != (compression == kRle8 ? 8u : 4u) || topDown || imageBytes == 0) {
                return false;
            }
            break;
        case kBitFields:
            if (bits != 16 && bits != 32) return false;
            break;
        default:
            return false;
    }
    std::size_t headersEnd = 14 + headerSize;
    if (compression == kBitFields) {
        // The masks follow the 40-byte header, and are part of the longer ones.
        if (headerSize == 40) headersEnd += 12;
        if (size < headersEnd) return false;
        layout.red = ChannelOf(Le32(data + 54));
        layout.green = ChannelOf(Le32(data + 58));
        layout.blue = ChannelOf(Le32(data + 62));
    } else if (bits == 16) {
        layout.red = {10, 5};
        layout.green = {5, 5};
        layout.blue = {0, 5};
    }
    if (pixelOffset < headersEnd) return false;  // pixels inside the headers
    if (bits <= 8) {
        // The palette follows the header, as long as the header says (the whole depth's when it
        // says 0, or for OS/2), whatever the pixel offset leaves room for.
        const std::uint32_t full = 1u << bits;
        const std::uint32_t colours = os2 || coloursUsed == 0 ? full : std::min(coloursUsed, full);
        const std::size_t entry = os2 ? 3 : 4;
        if (size - headersEnd < colours * entry) return false;
        for (std::uint32_t i = 0; i < colours; ++i) {
            const std::uint8_t* p = data + headersEnd + entry * i;  // blue, green, red
            layout.palette[i] =
                static_cast<Pixel>(p[2]) << 16 | static_cast<Pixel>(p[1]) << 8 | p[0];
        }
    }
    const unsigned long long stride = (static_cast<unsigned long long>(w) * bits + 31) / 32 * 4;
    const unsigned long long need = compression == kRle8 || compression == kRle4
                                        ? imageBytes
                                        : stride * static_cast<unsigned long long>(h);
    if (pixelOffset > size || need > size - pixelOffset) return false;  // cut short
    layout.width = static_cast<int>(w);
    layout.height = static_cast<int>(h);
    layout.topDown = topDown;
    layout.bits = bits;
    layout.compression = compression;
    layout.pixelOffset = pixelOffset;
    layout.pixelBytes = static_cast<std::size_t>(need);
    layout.stride = stride;
    return true;
}

void DecodePlain(const std::uint8_t* data, const Layout& layout, Bitmap& bitmap) {
    const unsigned bits = layout.bits;
    const bool fields = layout.compression == kBitFields;
    for (int r = 0; r < layout.height; ++r) {
        const std::uint8_t* in =
            data + layout.pixelOffset + layout.stride * static_cast<unsigned>(r);
        Pixel* out = bitmap.Row(layout.topDown ? r : layout.height - 1 - r);
        for (int x = 0; x < layout.width; ++x) {
            const std::size_t ux = static_cast<std::size_t>(x);
            Pixel p = 0;
            switch (bits) {
                case 1:
                case 4:
                case 8: {
                    const std::size_t bit = ux * bits;
                    const unsigned shift = 8 - bits - bit % 8;  // leftmost pixel in the high bits
                    p = layout.palette[(in[bit / 8] >> shift) & ((1u << bits) - 1)];
                    break;
                }
                case 24:
                    p = static_cast<Pixel>(in[3 * ux + 2]) << 16 |
                        static_cast<Pixel>(in[3 * ux + 1]) << 8 | in[3 * ux];
                    break;
                case 16:
                case 32: {
                    const std::uint32_t v = bits == 16 ? Le16(in + 2 * ux) : Le32(in + 4 * ux);
                    p = fields || bits == 16
                            ? Widen(v, layout.red) << 16 | Widen(v, layout.green) << 8 |
                                  Widen(v, layout.blue)
                            : v & 0xFFFFFFu;
                    break;
                }
            }
            out[x] = p;
        }
    }
}

// Run-length data, read as the Windows loader reads it: pairs of a count and a colour, or 0 and
// an escape (0 end of line, 1 end of picture, 2 a move right and up, 3 or more a stretch of
// literal pixels padded to two bytes). Runs and literals that reach past the row's end are cut
// there, a move past the right edge stops at it, and a move or line past the top ends the
// picture. A literal of 255 pixels of RLE8 is drawn and then its bytes are read on as counts and
// escapes (the loader steps over its 256 padded bytes in a byte's arithmetic); a literal longer
// than what is left ends the picture. Pixels that nothing sets keep the palette's first colour. The
// loader keeps a stretch of pixels only when an escape follows it, so pixels after the last escape
// are dropped.
void DecodeRle(const std::uint8_t* data, const Layout& layout, Bitmap& bitmap) {
    const Pixel background = layout.palette[0];
    for (int y = 0; y < layout.height; ++y) std::fill_n(bitmap.Row(y), layout.width, background);
    const std::uint8_t* in = data + layout.pixelOffset;
    const std::size_t n = layout.pixelBytes;
    const bool four = layout.compression == kRle4;
    const int w = layout.width;
    int x = 0;
    int row = 0;   // from the bottom
    int kept = 0;  // pixels [0, kept) of the row are kept whatever follows
    Pixel* out = bitmap.Row(layout.height - 1);
    auto put = [&](int at, unsigned index) { out[at] = layout.palette[index]; };
    std::size_t i = 0;
    bool ended = false;  // by an escape
    while (!ended && i + 1 < n) {
        const unsigned count = in[i];
        const unsigned value = in[i + 1];
        i += 2;
        if (count != 0) {
            const int run = std::min(static_cast<int>(count), w - x);
            for (int k = 0; k < run; ++k)
                put(x + k, four ? (k % 2 == 0 ? value >> 4 : value & 15) : value);
            x += run;
            continue;
        }
        if (value >= 3) {
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            if (bytes > n - i) break;
            const int run = std::min(static_cast<int>(value), w - x);
            for (int k = 0; k < run; ++k) {
                const unsigned b = in[i + static_cast<std::size_t>(four ? k / 2 : k)];
                put(x + k, four ? (k % 2 == 0 ? b >> 4 : b & 15) : b);
            }
            x += run;
            // The loader keeps the literal's padded length in a byte: 255 pixels of RLE8 (256
            // bytes) step over nothing, and their bytes are read again as counts and escapes.
            i += ((bytes + 1) & ~static_cast<std::size_t>(1)) & 0xFFu;
            continue;
        }
        kept = x;  // every escape keeps what came before it
        if (value == 1) {
            ended = true;
        } else if (value == 0) {
            x = 0;
            ++row;
        } else {
            if (i + 1 >= n) {
                ended = true;
                break;
            }
            x = std::min(x + static_cast<int>(in[i]), w);
            row += in[i + 1];
            i += 2;
        }
        if (row >= layout.height) {
            ended = true;
            break;
        }
        out = bitmap.Row(layout.height - 1 - row);
        kept = x;
    }
    if (!ended) std::fill(out + kept, out + x, background);
}

Bitmap Decode(const std::uint8_t* data, std::size_t size) {
    Layout layout;
    if (!ReadLayout(data, size, layout)) return {};
    Bitmap bitmap(layout.width, layout.height);
    if (layout.compression == kRle8 || layout.compression == kRle4) {
        DecodeRle(data, layout, bitmap);
    } else {
        DecodePlain(data, layout, bitmap);
    }
    return bitmap;
}

}  // namespace

Bitmap DecodeBmp(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size > kMaxFileBytes) return {};
    try {
        return Decode(data, size);
    } catch (const std::bad_alloc&) {
        return {};  // short of memory: as if the picture were not there
    }
}

Bitmap LoadBmp(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return {};
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    bool failed = false;
    try {
        for (;;) {
            const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
            if (got == 0) break;
            if (bytes.size() + got > kMaxFileBytes) {
                failed = true;  // too large
                break;
            }
            bytes.insert(bytes.end(), chunk, chunk + got);
        }
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    failed = std::ferror(file) != 0 || failed;
    std::fclose(file);
    if (failed) return {};
    return DecodeBmp(bytes.data(), bytes.size());
}

bool SaveBmp(const std::string& path, const Bitmap& bitmap) {
    if (!bitmap) return false;
    const std::uint32_t w = static_cast<std::uint32_t>(bitmap.Width());
    const std::uint32_t h = static_cast<std::uint32_t>(bitmap.Height());
    const std::uint32_t stride = (w * 3 + 3) & ~3u;  // rows padded to four bytes
    const std::uint32_t imageBytes = stride * h;
    std::vector<std::uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, 54 + imageBytes);
    PutLe32(out, 0);
    PutLe32(out, 54);
    PutLe32(out, 40);
    PutLe32(out, w);
    PutLe32(out, h);  // positive height: bottom-up
    PutLe16(out, 1);
    PutLe16(out, 24);
    PutLe32(out, 0);  // no compression
    PutLe32(out, imageBytes);
    PutLe32(out, 2835);  // 72 dpi
    PutLe32(out, 2835);
    PutLe32(out, 0);
    PutLe32(out, 0);
    for (std::uint32_t row = h; row-- > 0;) {
        const Pixel* px = bitmap.Row(static_cast<int>(row));
        for (std::uint32_t x = 0; x < w; ++x) {
            out.push_back(static_cast<std::uint8_t>(px[x]));        // blue
            out.push_back(static_cast<std::uint8_t>(px[x] >> 8));   // green
            out.push_back(static_cast<std::uint8_t>(px[x] >> 16));  // red
        }
        for (std::uint32_t pad = w * 3; pad < stride; ++pad) out.push_back(0);
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool wrote = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    const bool closed = std::fclose(file) == 0;
    return wrote && closed;
}

}  // namespace raster
