#include "raster/bmp.h"

#include <cstdio>
#include <cstring>
#include <vector>

#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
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

// A picture of the largest allowed size at 32 bits, with its headers: anything longer is not a
// picture this game could use.
constexpr std::size_t kMaxFileBytes =
    static_cast<std::size_t>(kMaxBitmapSide) * kMaxBitmapSide * 4 + 4096;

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

// Reads the headers before the decoder does and refuses what cannot be a sane picture: sizes out
// of range (the decoder's own abs() of the height is undefined for the most negative one), depths
// and compressions it cannot read, and pixel data that would run past the end of the file (the
// decoder would read zeros there, and allocate a huge picture for a few bytes).
bool PlausibleBmp(const std::uint8_t* data, std::size_t size, int& width, int& height) {
    if (data == nullptr || size < 26 || size > kMaxFileBytes) return false;
    if (data[0] != 'B' || data[1] != 'M') return false;
    const std::uint32_t pixelOffset = Le32(data + 10);
    const std::uint32_t headerSize = Le32(data + 14);
    long long w = 0;
    long long h = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    if (headerSize == 12) {
        w = Le16(data + 18);
        h = Le16(data + 20);
        bits = Le16(data + 24);
    } else if (headerSize == 40 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
        if (size < 14 + static_cast<std::size_t>(headerSize)) return false;
        w = static_cast<std::int32_t>(Le32(data + 18));
        h = static_cast<std::int32_t>(Le32(data + 22));
        bits = Le16(data + 28);
        compression = Le32(data + 30);
    } else {
        return false;
    }
    if (h < 0) h = -h;  // top-down
    if (w < 1 || h < 1 || w > kMaxBitmapSide || h > kMaxBitmapSide) return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
    // Plain pixels, or bit fields for 16 and 32 bits; no run-length or embedded JPEG/PNG.
    if (compression != 0 && !(compression == 3 && (bits == 16 || bits == 32))) return false;
    const unsigned long long stride = (static_cast<unsigned long long>(w) * bits + 31) / 32 * 4;
    if (pixelOffset < 14 + headerSize) return false;
    if (pixelOffset + stride * static_cast<unsigned long long>(h) > size) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

Bitmap DecodeBmp(const std::uint8_t* data, std::size_t size) {
    int w = 0;
    int h = 0;
    if (!PlausibleBmp(data, size, w, h)) return {};
    const int length = static_cast<int>(size);
    int channels = 0;
    unsigned char* rgb = stbi_load_from_memory(data, length, &w, &h, &channels, 3);
    if (rgb == nullptr || w < 1 || h < 1 || w > kMaxBitmapSide || h > kMaxBitmapSide) {
        stbi_image_free(rgb);
        return {};
    }
    Bitmap bitmap(w, h);
    const unsigned char* src = rgb;
    for (int y = 0; y < h; ++y) {
        Pixel* row = bitmap.Row(y);
        for (int x = 0; x < w; ++x, src += 3) {
            row[x] =
                (static_cast<Pixel>(src[0]) << 16) | (static_cast<Pixel>(src[1]) << 8) | src[2];
        }
    }
    stbi_image_free(rgb);
    return bitmap;
}

Bitmap LoadBmp(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return {};
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    bool tooLarge = false;
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got == 0) break;
        if (bytes.size() + got > kMaxFileBytes) {
            tooLarge = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || tooLarge) return {};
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
