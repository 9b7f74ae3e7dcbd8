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

// Decodes a BMP image held in memory as the Windows picture loader reads it: 1, 4, 8, 16, 24 or
// 32 bits, uncompressed, RLE8, RLE4 or bit fields of any width, bottom-up or top-down, with the
// 12-byte OS/2 header or a Windows one (40, 52, 56, 108 or 124 bytes). Anything else, a malformed,
// short or oversized file, and a failed allocation give the null bitmap; no exception leaves it.
// Every check is made before the picture is allocated.
Bitmap DecodeBmp(const std::uint8_t* data, std::size_t size);

// Reads a BMP file as DecodeBmp does; a missing or unreadable file gives the null bitmap too.
Bitmap LoadBmp(const std::string& path);

// Writes the bitmap as a 24-bit bottom-up BMP. False when the bitmap is null or the file could not
// be written whole.
bool SaveBmp(const std::string& path, const Bitmap& bitmap);

}  // namespace raster
