#pragma once
// A ship picture of our own for the tests: row 0 (the wingman's top row) in one colour, rows 1
// to 39 in another, and a pure black, transparent, left column. And a way to paint the canvas.

#include "raster/bitmap.h"

namespace player_test {

constexpr raster::Color kTopRowColor = raster::Rgb(200, 0, 0);
constexpr raster::Color kBodyColor = raster::Rgb(0, 0, 200);

// Writes "ship.bmp" into the current folder.
void WriteShipPicture();

// Paints the whole back buffer of the canvas in one colour.
void FillCanvas(raster::Color color);

}  // namespace player_test
