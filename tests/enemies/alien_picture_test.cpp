// A process of its own: the aliens' shared picture is loaded at the first placement, tried again
// at every placement while it is missing, and kept once it is there.

#include <gtest/gtest.h>

#include <filesystem>

#include "enemies/alien.h"
#include "gfx/canvas.h"
#include "support/game_test.h"

namespace {

TEST(AlienPicture, IsTriedAgainWhileMissingThenKept) {
    zentrix_test::RunFolder folder(false);
    zentrix_test::StartCombat();
    EXPECT_FALSE(Alien::Picture());
    Alien().Place(theCanvas, 10, 10);
    EXPECT_FALSE(Alien::Picture());

    std::filesystem::copy_file(zentrix_test::AssetsDir() / "alien.bmp", "alien.bmp");
    Alien().Place(theCanvas, 10, 10);
    ASSERT_TRUE(Alien::Picture());

    // Drawn through a mask of its own picture: the black around it stays transparent.
    theCanvas.Present(true);
    const raster::Pen grey = raster::Pen::Solid(1, 0x808080);
    const raster::Brush fill = raster::Brush::Solid(0x808080);
    theCanvas.DrawRect(grey, fill, theCanvas.clientRect);
    Alien alien;
    alien.Place(theCanvas, 100, 100);
    alien.health = 0;  // no bar
    alien.Draw(theCanvas);
    EXPECT_EQ(theCanvas.BackBuffer().GetColor(100, 100), 0x808080u);
    EXPECT_GT(zentrix_test::CountLit(theCanvas.BackBuffer(), {100, 100, 141, 137}), 0);

    const long live = raster::Bitmap::LiveCount();
    std::filesystem::remove("alien.bmp");
    Alien().Place(theCanvas, 10, 10);
    EXPECT_TRUE(Alien::Picture());
    EXPECT_EQ(raster::Bitmap::LiveCount(), live);
}

}  // namespace
