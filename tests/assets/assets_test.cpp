// The committed pictures: each loads at the size the game draws it with, shows in every frame,
// stays inside the boxes the game erases, and the weapon icons pair up without hiding each other.

#include <gtest/gtest.h>

#include <string>

#include "raster/bmp.h"
#include "support/game_test.h"

using raster::Bitmap;
using raster::Rect;
using zentrix_test::CountLit;

namespace {

Bitmap Load(const std::string& name) {
    return raster::LoadBmp((zentrix_test::AssetsDir() / name).string());
}

struct Picture {
    const char* name;
    int width;
    int height;
    int frameHeight;  // strips hold frames of this height stacked downwards
};

constexpr Picture kPictures[] = {
    {"title.bmp", 486, 71, 71}, {"ship.bmp", 25, 40, 40},    {"bullet.bmp", 7, 7, 7},
    {"laser.bmp", 5, 20, 20},   {"rocket.bmp", 21, 792, 22}, {"target.bmp", 47, 470, 47},
    {"alien.bmp", 41, 37, 37},  {"ashot.bmp", 8, 8, 8},      {"upg_r.bmp", 10, 16, 16},
    {"upg_lc.bmp", 10, 16, 16}, {"upg_ll.bmp", 10, 16, 16},  {"upg_m.bmp", 10, 16, 16},
    {"freelb.bmp", 21, 23, 23}, {"shields.bmp", 23, 28, 28},
};

TEST(AssetTest, EveryPictureLoadsAtItsSizeWithVisibleArtInEveryFrame) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.name);
        const Bitmap bitmap = Load(p.name);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap.Width(), p.width);
        EXPECT_EQ(bitmap.Height(), p.height);
        for (int top = 0; top + p.frameHeight <= bitmap.Height(); top += p.frameHeight) {
            SCOPED_TRACE(top);
            const int lit = CountLit(bitmap, {0, top, p.width, top + p.frameHeight});
            // A twentieth of the frame at least: art, not stray pixels; and never the whole box,
            // which would hide the stars behind the sprite's corners.
            EXPECT_GE(lit * 20, p.width * p.frameHeight);
            EXPECT_LT(lit, p.width * p.frameHeight);
        }
    }
}

// Parts of a picture that the game never blanks, or leaves out of one of its sprite boxes.
TEST(AssetTest, ArtStaysInsideTheBoxesTheGameShowsAndErases) {
    const Bitmap ship = Load("ship.bmp");
    ASSERT_TRUE(ship);
    // The player shows rows 1-39 and a wingman rows 0-38.
    EXPECT_EQ(CountLit(ship, {0, 0, 25, 1}), 0);
    EXPECT_EQ(CountLit(ship, {0, 39, 25, 40}), 0);

    // The marker sits 3 pixels left of and 5 above the alien, whose erase box reaches only 2 and
    // 4: the marker's first row and its outer columns would leave trails.
    const Bitmap target = Load("target.bmp");
    ASSERT_TRUE(target);
    for (int top = 0; top < 470; top += 47) {
        SCOPED_TRACE(top);
        EXPECT_EQ(CountLit(target, {0, top, 1, top + 47}), 0);
        EXPECT_EQ(CountLit(target, {46, top, 47, top + 47}), 0);
        EXPECT_EQ(CountLit(target, {0, top, 47, top + 1}), 0);
    }
}

// A combination pickup draws its second icon over its first, black being transparent.
TEST(AssetTest, TheSecondIconOfEveryCombinationHidesNothingOfTheFirst) {
    struct Combo {
        const char* first;
        const char* second;
    };
    constexpr Combo kCombos[] = {{"upg_lc.bmp", "upg_r.bmp"},
                                 {"upg_ll.bmp", "upg_r.bmp"},
                                 {"upg_r.bmp", "upg_m.bmp"},
                                 {"upg_lc.bmp", "upg_m.bmp"},
                                 {"upg_ll.bmp", "upg_m.bmp"}};
    for (const Combo& c : kCombos) {
        SCOPED_TRACE(std::string(c.first) + " + " + c.second);
        const Bitmap first = Load(c.first);
        const Bitmap second = Load(c.second);
        ASSERT_TRUE(first);
        ASSERT_TRUE(second);
        int ownFirst = 0;
        int ownSecond = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 10; ++x) {
                const raster::Color a = first.GetColor(x, y);
                const raster::Color b = second.GetColor(x, y);
                // Where both are lit it is the shared frame, the same in both.
                if (a != 0 && b != 0) {
                    EXPECT_EQ(a, b) << "at " << x << "," << y;
                }
                if (a != 0 && b == 0) ++ownFirst;
                if (b != 0 && a == 0) ++ownSecond;
            }
        }
        EXPECT_GT(ownFirst, 4);
        EXPECT_GT(ownSecond, 4);
    }
}

TEST(AssetTest, ChainedAndLinkedLaserIconsDiffer) {
    const Bitmap chained = Load("upg_lc.bmp");
    const Bitmap linked = Load("upg_ll.bmp");
    ASSERT_TRUE(chained);
    ASSERT_TRUE(linked);
    int differing = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 10; ++x) differing += chained.GetColor(x, y) != linked.GetColor(x, y);
    }
    EXPECT_GE(differing, 4);
}

}  // namespace
