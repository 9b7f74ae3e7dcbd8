// Fuzz target: the BMP reader on untrusted bytes, through its in-memory entry point. Each input
// is decoded twice, once over a stack of zeros and once over a stack of 0xA5: a decoder that
// reads a local it never wrote gives two different pictures, and the target stops there.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "raster/bmp.h"

namespace {

// Deeper than the decoder's frames go (its palette alone is 4 KB).
constexpr std::size_t kStackFill = 64 * 1024;

// Leaves its bytes behind on the stack that the next call from the same caller reuses.
[[gnu::noinline]] void FillStack(unsigned char value) {
    unsigned char area[kStackFill];
    std::memset(area, value, sizeof area);
    // Keeps the stores: the compiler must assume the bytes are read.
    asm volatile("" : : "r"(area) : "memory");
}

[[gnu::noinline]] raster::Bitmap DecodeOver(unsigned char fill, const std::uint8_t* data,
                                            std::size_t size) {
    FillStack(fill);
    return raster::DecodeBmp(data, size);
}

bool Same(const raster::Bitmap& a, const raster::Bitmap& b) {
    if (static_cast<bool>(a) != static_cast<bool>(b)) return false;
    if (!a) return true;
    if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
    const std::size_t bytes = static_cast<std::size_t>(a.Width()) *
                              static_cast<std::size_t>(a.Height()) * sizeof(raster::Pixel);
    return std::memcmp(a.Data(), b.Data(), bytes) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const raster::Bitmap first = DecodeOver(0x00, data, size);
    const raster::Bitmap second = DecodeOver(0xA5, data, size);
    if (!Same(first, second)) {
        std::fprintf(stderr, "bmp_fuzz: two decodes of the same %zu bytes differ (%dx%d, %dx%d)\n",
                     size, first.Width(), first.Height(), second.Width(), second.Height());
        std::abort();
    }
    return 0;
}
