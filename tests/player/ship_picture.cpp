/*
 * Builds the known test picture pixel by pixel and paints the canvas in one colour.
 */
#include "ship_picture.h"

#include <gtest/gtest.h>

#include "gfx/canvas.h"
#include "raster/bmp.h"

namespace player_test {

void WriteShipPicture() {
    raster::Bitmap picture(25, 40);
    for (int y = 0; y < 40; ++y) {
        // Starting at x = 1 leaves column 0 unpainted, and so black and transparent.
        for (int x = 1; x < 25; ++x) picture.SetColor(x, y, y == 0 ? kTopRowColor : kBodyColor);
    }
    ASSERT_TRUE(raster::SaveBmp("ship.bmp", picture));
}

void FillCanvas(raster::Color color) {
    const raster::Pen pen = raster::Pen::Solid(1, color);
    const raster::Brush brush = raster::Brush::Solid(color);
    theCanvas.DrawRect(pen, brush, theCanvas.clientRect);
}

}  // namespace player_test
