// A process of its own: the first projectile of each class in the life of the program loads the
// class's picture, and no later one loads it again, even after every earlier one is gone.

#include <gtest/gtest.h>

#include <filesystem>

#include "gfx/canvas.h"
#include "support/game_test.h"
#include "weapons/homing_missile.h"
#include "weapons/laser_shot.h"
#include "weapons/repeater_shot.h"

namespace {

TEST(FirstShot, LoadsTheClassPictureOnceAndNeverAgain) {
    zentrix_test::RunFolder folder(false);
    zentrix_test::StartCombat();
    ASSERT_EQ(RepeaterShot::Constructions(), 0);
    ASSERT_EQ(LaserShot::Constructions(), 0);
    ASSERT_EQ(HomingMissile::Constructions(), 0);

    // Without the pictures the first shots fly with nothing to draw...
    { RepeaterShot(theCanvas, 0, 0, false); }
    { LaserShot(theCanvas, 0, 0); }
    { HomingMissile(theCanvas, 0, 0); }
    EXPECT_FALSE(RepeaterShot::Picture());
    EXPECT_FALSE(LaserShot::Picture());
    EXPECT_FALSE(HomingMissile::Picture());

    // ...and the pictures arriving later are not loaded by the next ones.
    for (const auto& entry : std::filesystem::directory_iterator(zentrix_test::AssetsDir())) {
        std::filesystem::copy_file(entry.path(), entry.path().filename());
    }
    { RepeaterShot(theCanvas, 0, 0, false); }
    { LaserShot(theCanvas, 0, 0); }
    { HomingMissile(theCanvas, 0, 0); }
    EXPECT_FALSE(RepeaterShot::Picture());
    EXPECT_FALSE(LaserShot::Picture());
    EXPECT_FALSE(HomingMissile::Picture());
    EXPECT_FALSE(HomingMissile::MarkerPicture());
    EXPECT_EQ(RepeaterShot::Constructions(), 2);
}

}  // namespace
