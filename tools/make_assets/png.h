#pragma once
// PNG files for pictures that carry their own transparency (the desktop icon): the game itself
// reads only BMP.

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// Writes width x height straight RGBA bytes, row by row from the top. False when the size and
// the bytes disagree or the file could not be written whole.
bool SavePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace art
