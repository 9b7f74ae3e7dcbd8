/*
 * Turns RGBA pixels into PNG bytes in memory with stb_image_write, and writes byte buffers to
 * disk. SavePng chains the two; failure comes back as an empty vector or false.
 */
#include "png.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace art {

std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    // The signs are tested before the casts, which would turn a negative side into a huge size_t.
    // A 2 x 3 picture needs 24 bytes.
    if (width < 1 || height < 1 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return {};
    }
    int length = 0;
    struct Free {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    // stb hands over a malloc'd buffer, so it is released with free, even if copying it into the
    // vector throws.
    const std::unique_ptr<unsigned char, Free> png(
        stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &length));
    if (!png || length <= 0) return {};
    return {png.get(), png.get() + length};
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so the file is closed even after a short write; buffered bytes may fail
    // only then.
    return (std::fclose(file) == 0) && written;
}

bool SavePng(const std::string& path, int width, int height,
             const std::vector<std::uint8_t>& rgba) {
    // Encoded in memory first so a failed write is seen at the close, not lost in a callback.
    const std::vector<std::uint8_t> png = EncodePng(width, height, rgba);
    // A failed encode stops before fopen, which would truncate an existing file.
    return !png.empty() && WriteFile(path, png);
}

}  // namespace art
