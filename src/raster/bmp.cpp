#include "raster/bmp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 4096
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace raster {

namespace {

static_assert(STBI_MAX_DIMENSIONS == kMaxBitmapSide, "the decoder's own limit is the game's");

// The largest picture at 32 bits with room for headers, palette and trailing data: anything
// longer is not a picture this game could use.
constexpr std::size_t kMaxFileBytes = static_cast<std::size_t>(kMaxBitmapPixels) * 4 + 65536;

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

unsigned long long Stride(unsigned long long width, unsigned bits) {
    return (width * bits + 31) / 32 * 4;  // rows padded to four bytes
}

bool SaneSize(long long w, long long h) {
    return w >= 1 && h >= 1 && w <= kMaxBitmapSide && h <= kMaxBitmapSide &&
           w * h <= kMaxBitmapPixels;
}

// What the headers of a file with a Windows header (40, 56, 108 or 124 bytes) say.
struct Layout {
    std::uint32_t pixelOffset = 0;
    int width = 0;
    int height = 0;  // rows, whichever way they are stored
    unsigned bits = 0;
    unsigned long long stride = 0;
    // Palette pictures: how many colours the file holds, and so how far an index may reach.
    std::uint32_t colours = 0;
};

// Reads the headers before the decoder does and refuses what cannot be a sane picture: sizes out
// of range (the decoder's own abs() of the height is undefined for the most negative one), depths
// and compressions it cannot read, and pixel data that would run past the end of the file (the
// decoder would read zeros there, and allocate a huge picture for a few bytes).
bool ReadLayout(const std::uint8_t* data, std::size_t size, Layout& layout) {
    if (size < 54 || data[0] != 'B' || data[1] != 'M') return false;
    const std::uint32_t pixelOffset = Le32(data + 10);
    const std::uint32_t headerSize = Le32(data + 14);
    if (headerSize != 40 && headerSize != 56 && headerSize != 108 && headerSize != 124) {
        return false;
    }
    if (size < 14 + static_cast<std::size_t>(headerSize)) return false;
    const long long w = static_cast<std::int32_t>(Le32(data + 18));
    long long h = static_cast<std::int32_t>(Le32(data + 22));
    const std::uint32_t bits = Le16(data + 28);
    const std::uint32_t compression = Le32(data + 30);
    const std::uint32_t coloursUsed = Le32(data + 46);
    if (h < 0) h = -h;  // top-down
    if (!SaneSize(w, h)) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    // Plain pixels, or bit fields for 16 and 32 bits; no run-length or embedded JPEG/PNG.
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) return false;
    const unsigned long long stride = Stride(static_cast<unsigned long long>(w), bits);
    if (pixelOffset < 14 + headerSize) return false;
    if (pixelOffset + stride * static_cast<unsigned long long>(h) > size) return false;
    layout.pixelOffset = pixelOffset;
    layout.width = static_cast<int>(w);
    layout.height = static_cast<int>(h);
    layout.bits = bits;
    layout.stride = stride;
    if (bits <= 8) {
        // The palette is what lies between the header and the pixels, as many entries as the
        // depth can name, fewer when the header says it uses fewer.
        const std::uint32_t held = (pixelOffset - 14 - headerSize) / 4;
        if (held == 0 || held > 256) return false;  // the decoder reads no more than 256
        std::uint32_t colours = std::min(held, 1u << bits);
        if (coloursUsed != 0) colours = std::min(colours, coloursUsed);
        layout.colours = colours;
    }
    return true;
}

// A palette index beyond the colours the file holds names no colour, and the decoder would take
// one from memory it never set: such a file is refused, as a file that is not what it says.
bool IndicesInPalette(const std::uint8_t* data, const Layout& layout) {
    if (layout.bits > 8 || layout.colours >= (1u << layout.bits)) return true;
    const unsigned mask = (1u << layout.bits) - 1;
    const unsigned perByte = 8 / layout.bits;
    for (int y = 0; y < layout.height; ++y) {
        const std::uint8_t* row =
            data + layout.pixelOffset + layout.stride * static_cast<unsigned>(y);
        for (int x = 0; x < layout.width; ++x) {
            const unsigned slot = static_cast<unsigned>(x) % perByte;
            const unsigned shift = 8 - layout.bits * (slot + 1);  // leftmost pixel in the high bits
            const unsigned index = (row[static_cast<unsigned>(x) / perByte] >> shift) & mask;
            if (index >= layout.colours) return false;
        }
    }
    return true;
}

// The 12-byte header of OS/2 1.x (16-bit sizes, always bottom-up, 1, 4, 8 or 24 bits, palette
// entries of three bytes) is read by rewriting the file with the 40-byte header: the decoder
// counts such a palette four entries short and would colour pixels from memory it never set.
bool RewriteOs2(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& out) {
    if (size < 26 || data[0] != 'B' || data[1] != 'M') return false;
    const std::uint32_t pixelOffset = Le32(data + 10);
    const std::uint32_t w = Le16(data + 18);
    const std::uint32_t h = Le16(data + 20);
    const std::uint32_t planes = Le16(data + 22);
    const std::uint32_t bits = Le16(data + 24);
    if (planes != 1 || (bits != 1 && bits != 4 && bits != 8 && bits != 24)) return false;
    if (!SaneSize(w, h) || pixelOffset < 26) return false;
    const unsigned long long pixelBytes = Stride(w, bits) * h;
    if (pixelOffset + pixelBytes > size) return false;
    const std::uint32_t colours = bits <= 8 ? std::min((pixelOffset - 26) / 3, 1u << bits) : 0;
    if (bits <= 8 && colours == 0) return false;
    const std::uint32_t offset = 54 + 4 * colours;
    out.reserve(offset + pixelBytes);
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, offset + static_cast<std::uint32_t>(pixelBytes));
    PutLe32(out, 0);
    PutLe32(out, offset);
    PutLe32(out, 40);
    PutLe32(out, w);
    PutLe32(out, h);
    PutLe16(out, 1);
    PutLe16(out, bits);
    PutLe32(out, 0);  // no compression
    PutLe32(out, static_cast<std::uint32_t>(pixelBytes));
    PutLe32(out, 0);
    PutLe32(out, 0);
    PutLe32(out, colours);
    PutLe32(out, 0);
    for (std::uint32_t i = 0; i < colours; ++i) {
        const std::uint8_t* entry = data + 26 + 3 * i;  // blue, green, red
        out.insert(out.end(), entry, entry + 3);
        out.push_back(0);
    }
    out.insert(out.end(), data + pixelOffset, data + pixelOffset + pixelBytes);
    return true;
}

struct StbFree {
    void operator()(unsigned char* p) const { stbi_image_free(p); }
};

Bitmap DecodeWindowsBmp(const std::uint8_t* data, std::size_t size) {
    Layout layout;
    if (!ReadLayout(data, size, layout) || !IndicesInPalette(data, layout)) return {};
    int w = 0;
    int h = 0;
    int channels = 0;
    const std::unique_ptr<unsigned char, StbFree> rgb(
        stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 3));
    if (rgb == nullptr || w != layout.width || h != layout.height) return {};
    Bitmap bitmap(w, h);
    const unsigned char* src = rgb.get();
    for (int y = 0; y < h; ++y) {
        Pixel* row = bitmap.Row(y);
        for (int x = 0; x < w; ++x, src += 3) {
            row[x] =
                (static_cast<Pixel>(src[0]) << 16) | (static_cast<Pixel>(src[1]) << 8) | src[2];
        }
    }
    return bitmap;
}

}  // namespace

Bitmap DecodeBmp(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < 26 || size > kMaxFileBytes) return {};
    try {
        if (Le32(data + 14) != 12) return DecodeWindowsBmp(data, size);
        std::vector<std::uint8_t> rewritten;
        if (!RewriteOs2(data, size, rewritten)) return {};
        return DecodeWindowsBmp(rewritten.data(), rewritten.size());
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
