#pragma once
// BMP files: reading untrusted pictures, writing 24-bit ones.

#include <cstddef>
#include <cstdint>
#include <string>

#include "raster/bitmap.h"

namespace raster {

// Larger sides than this are refused: no picture of the game comes near it.
constexpr int kMaxBitmapSide = 16384;

// Decodes a BMP image held in memory. Anything that is not a well-formed BMP of sane size gives
// the null bitmap.
Bitmap DecodeBmp(const std::uint8_t* data, std::size_t size);

// Reads a BMP file; a missing, short, malformed or absurdly large file gives the null bitmap.
Bitmap LoadBmp(const std::string& path);

// Writes the bitmap as a 24-bit bottom-up BMP. False when the bitmap is null or the file could not
// be written whole.
bool SaveBmp(const std::string& path, const Bitmap& bitmap);

}  // namespace raster
