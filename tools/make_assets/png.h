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

// The same PNG file's bytes, in memory; empty when the size and the bytes disagree.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

// Writes the bytes to a new file at path; false when they could not be written whole.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace art
