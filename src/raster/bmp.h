#pragma once
// BMP files: reading untrusted pictures, writing 24-bit ones.

#include <cstddef>
#include <cstdint>
#include <string>

#include "raster/bitmap.h"

namespace raster {

// Larger pictures than this are refused: the game's largest is 486 x 71 and its tallest 21 x 792,
// and a sound but huge file would stall the start and could exhaust memory.
constexpr int kMaxBitmapSide = 4096;
constexpr long kMaxBitmapPixels = 16'000'000;

// Decodes a BMP image held in memory: uncompressed 1, 4, 8, 16, 24 or 32 bits (bit fields for
// 16 and 32), bottom-up or top-down, with the Windows headers or the 12-byte OS/2 one. Anything
// else, a malformed or oversized file, and a failed allocation give the null bitmap; no exception
// leaves it.
Bitmap DecodeBmp(const std::uint8_t* data, std::size_t size);

// Reads a BMP file as DecodeBmp does; a missing or unreadable file gives the null bitmap too.
Bitmap LoadBmp(const std::string& path);

// Writes the bitmap as a 24-bit bottom-up BMP. False when the bitmap is null or the file could not
// be written whole.
bool SaveBmp(const std::string& path, const Bitmap& bitmap);

}  // namespace raster
