// The wingman squadrons: the launch below the screen, the flight of the two rows as bodies, the
// wingmen's lasers scoring for the player, the dismissal, and a new game in the middle of it.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "app/game_flow.h"
#include "enemies/alien.h"
#include "enemies/alien_shot.h"
#include "enemies/pickup.h"
#include "gfx/canvas.h"
#include "limit_break_game.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "player/ship.h"
#include "player/ship_picture.h"
#include "res/resource.h"
#include "support/game_test.h"
#include "weapons/laser_shot.h"
#include "weapons/projectile.h"

namespace {

namespace hl = platform::headless;
using zentrix_test::CountColor;

constexpr raster::Color kLaserCore = raster::Rgb(245, 255, 255);  // the middle of laser.bmp
constexpr int kScreenBottom = 436;

class SquadronTest : public limit_break_test::LimitBreakGame {
protected:
    // The laser's class picture comes with the first laser of the program; counting pictures
    // needs it loaded before.
    static void LoadLaserPicture() { const LaserShot first(theCanvas, 0, 0); }

    // Pixels of a laser's middle column: the core colour with the core colour above or below it.
    // One pixel of that colour alone is no laser: the HUD's cyan text over a white star shades
    // to it.
    static int LaserCorePixels(const raster::Bitmap& frame) {
        int n = 0;
        for (int y = 0; y < frame.Height(); ++y) {
            for (int x = 0; x < frame.Width(); ++x) {
                if (frame.GetColor(x, y) != kLaserCore) continue;
                if (frame.GetColor(x, y - 1) == kLaserCore || frame.GetColor(x, y + 1) == kLaserCore)
                    ++n;
            }
        }
        return n;
    }

    // Every wingman, front row first.
    std::vector<const Ship*> Wingmen() const {
        std::vector<const Ship*> all;
        for (const Ship& s : playerShip.frontRow) all.push_back(&s);
        for (const Ship& s : playerShip.rearRow) all.push_back(&s);
        return all;
    }
};

// --- The launch -----------------------------------------------------------------------------

struct LaunchCase {
    const char* name;
    int laserCycles;
    std::int32_t laser;
    std::vector<int> rightCannons;  // lasers of one shot, from x + 2 of the ship
};

const LaunchCase kLaunches[] = {
    {"S-14, chained", 1, LaserChained, {0}},
    {"S-42, linked", 2, LaserLinked, {0, 16}},
};

TEST_F(SquadronTest, LaunchPutsTwoArmedRowsOfSixBelowTheScreen) {
    // 634 - 25 pixels, a sixth of it as a 32-bit float: 101.5 between ships.
    const int frontX[] = {0, 101, 203, 304, 406, 507};
    const int rearX[] = {76, 178, 279, 381, 482, 584};
    LoadLaserPicture();
    const long pictures = raster::Bitmap::LiveCount();
    for (const LaunchCase& c : kLaunches) {
        SCOPED_TRACE(c.name);
        playerShip.LaunchSquadron(theCanvas, c.laserCycles);
        ASSERT_EQ(playerShip.frontRow.size(), 6u);
        ASSERT_EQ(playerShip.rearRow.size(), 6u);
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(playerShip.frontRow[k].GetPosition().x, frontX[k]);
            EXPECT_EQ(playerShip.frontRow[k].GetPosition().y, 1000);
            EXPECT_EQ(playerShip.rearRow[k].GetPosition().x, rearX[k]);
            EXPECT_EQ(playerShip.rearRow[k].GetPosition().y, 40 + 1050);
        }
        std::set<const raster::Pixel*> pictureData{playerShip.bitmap.Data()};
        for (const Ship* w : Wingmen()) {
            EXPECT_FALSE(w->bounded);
            EXPECT_EQ(w->GetSpriteRect(), (raster::Rect{0, 0, 25, 39}));
            EXPECT_TRUE(w->moveUp && w->moveLeft && !w->moveRight && !w->moveDown);
            EXPECT_TRUE(w->firing);
            EXPECT_EQ(w->weapon, c.laser);
            EXPECT_TRUE(w->bitmap && w->mask && w->barPen && w->meterPen);
            pictureData.insert(w->bitmap.Data());
        }
        EXPECT_EQ(pictureData.size(), 13u);  // each wingman has a picture of its own
        // Twelve pictures and twelve masks.
        EXPECT_EQ(raster::Bitmap::LiveCount() - pictures, 24);

        // The first frame of flight fires each wingman's laser from where it has moved to.
        playerShip.FlySquadron(theCanvas);
        for (const Ship* w : Wingmen()) {
            ASSERT_EQ(w->projectiles.size(), c.rightCannons.size());
            for (std::size_t i = 0; i < c.rightCannons.size(); ++i) {
                EXPECT_NE(dynamic_cast<const LaserShot*>(w->projectiles[i].get()), nullptr);
                EXPECT_EQ(w->projectiles[i]->x, w->GetPosition().x + 2 + c.rightCannons[i]);
            }
        }
        playerShip.ClearSquadron();
        EXPECT_TRUE(playerShip.frontRow.empty());
        EXPECT_TRUE(playerShip.rearRow.empty());
        EXPECT_EQ(raster::Bitmap::LiveCount(), pictures);
    }
}

// --- The flight -----------------------------------------------------------------------------

TEST_F(SquadronTest, FliesExactly377FramesAndEachRowTurnsAsOneBody) {
    PressLimitBreak(LaserLinked);
    Frame();
    ASSERT_TRUE(playerShip.limitBreakActive);
    auto& front = playerShip.frontRow;
    auto& rear = playerShip.rearRow;
    ASSERT_EQ(front.size(), 6u);

    // Ship 0 stepped left from 0 to -3 and turned its row at once: the ships after it in the
    // pass already went right.
    EXPECT_EQ(front[0].GetPosition().x, -3);
    EXPECT_EQ(front[1].GetPosition().x, 101 + 3);
    for (const Ship& w : front) EXPECT_TRUE(w.moveRight && !w.moveLeft);
    for (const Ship& w : rear) EXPECT_TRUE(w.moveLeft && !w.moveRight);
    EXPECT_EQ(rear[0].GetPosition().x, 76 - 3);

    int frames = 1;
    int rearTurnFrame = 0;
    while (playerShip.limitBreakActive && frames < 1000) {
        ASSERT_EQ(rear.size(), 6u);
        const int rear0 = rear[0].GetPosition().x;
        const int rear1 = rear[1].GetPosition().x;
        const int rearY = rear[0].GetPosition().y;
        EXPECT_EQ(rearY, 1090 - 3 * frames);
        Frame();
        ++frames;
        if (!playerShip.limitBreakActive) break;
        EXPECT_EQ(rear[0].GetPosition().y, rearY - 3);
        if (rearTurnFrame == 0 && rear[0].moveRight) {
            rearTurnFrame = frames;
            // From 76 to 0 or less, three pixels a frame; ship 1 already went right.
            EXPECT_EQ(rear0 - 3, rear[0].GetPosition().x);
            EXPECT_LE(rear[0].GetPosition().x, 0);
            EXPECT_GT(rear0, 0);
            EXPECT_EQ(rear1 + 3, rear[1].GetPosition().x);
            for (const Ship& w : rear) EXPECT_TRUE(w.moveRight);
        }
    }
    // The first frame on which 76 - 3 n <= 0.
    EXPECT_EQ(rearTurnFrame, (76 + 3 - 1) / 3);
    // Dismissed on the update that took the rear row's first ship to y <= -40.
    EXPECT_EQ(frames, 377);
    EXPECT_LE(1090 - 3 * frames, -40);
    EXPECT_GT(1090 - 3 * (frames - 1), -40);
    EXPECT_TRUE(front.empty());
    EXPECT_TRUE(rear.empty());
    EXPECT_EQ(playerShip.limitBreakStep, 0);
}

TEST_F(SquadronTest, AllTwelveWingmenAreDrawnOnEveryFrame) {
    PressLimitBreak(LaserChained);
    std::vector<int> framesSeen(12, 0);
    int frames = 0;
    do {
        Frame();
        ++frames;
        const std::vector<const Ship*> wingmen = Wingmen();
        if (wingmen.empty()) break;
        ASSERT_EQ(wingmen.size(), 12u);
        const std::vector<raster::Rect> covers = limit_break_test::BoxesDrawnOverTheMessage();
        const raster::Bitmap& frame = hl::LastFrame();
        for (std::size_t k = 0; k < wingmen.size(); ++k) {
            // Row 0 of the picture, which only a wingman draws, wherever nothing else covers it.
            const Ship::Position p = wingmen[k]->GetPosition();
            if (p.y < 0 || p.y >= kScreenBottom) continue;
            int open = 0;
            int shown = 0;
            for (int x = p.x + 1; x < p.x + 25; ++x) {
                if (x < 0 || x >= limit_break_test::kScreenRight) continue;
                bool covered = false;
                for (const raster::Rect& r : covers) {
                    const bool self = r == raster::Rect{p.x, p.y, p.x + 25, p.y + 39};
                    covered = covered || (!self && x >= r.left && x < r.right && p.y >= r.top &&
                                          p.y < r.bottom);
                }
                if (covered) continue;
                ++open;
                if (frame.GetColor(x, p.y) == player_test::kTopRowColor) ++shown;
            }
            EXPECT_EQ(shown, open) << "wingman " << k << " on frame " << frames;
            if (open > 0) ++framesSeen[k];
        }
    } while (frames < 1000);
    EXPECT_EQ(frames, 377);
    // Each one crossed the whole screen: over a hundred frames in sight.
    for (int seen : framesSeen) EXPECT_GT(seen, 100);
}

TEST_F(SquadronTest, AWingmansLaserScoresForThePlayer) {
    PressLimitBreak(LaserChained);
    Frame();
    const Ship& wingman = playerShip.frontRow.at(0);
    ASSERT_EQ(wingman.projectiles.size(), 1u);
    const Projectile& laser = *wingman.projectiles[0];

    // An alien right where the laser's next 12-pixel step takes it.
    alienList.clear();
    alienList.emplace_back();
    alienList.back().Place(theCanvas, static_cast<int>(laser.x) - 10,
                           static_cast<int>(laser.y) - 12 - 20);
    const int score = playerShip.GetScore();
    ASSERT_TRUE(playerShip.projectiles.empty());
    Frame();
    ASSERT_EQ(alienList.size(), 1u);
    const int damage = Alien::kFullHealth - alienList[0].health;
    EXPECT_EQ(damage, 2);  // a laser's damage
    EXPECT_EQ(playerShip.GetScore(), score + damage);
    EXPECT_TRUE(playerShip.frontRow.at(0).projectiles.empty());  // the laser was spent
}

TEST_F(SquadronTest, ANewGameDuringTheFlightLeavesNoWingmanAndNoLaser) {
    Frame();  // wave 1, with its class picture
    LoadLaserPicture();
    ClearAlienShots();
    ClearPickups();
    const long pictures = raster::Bitmap::LiveCount();

    PressLimitBreak(LaserLinked);
    for (int i = 0; i < 250; ++i) Frame();
    ASSERT_EQ(playerShip.frontRow.size(), 6u);
    ASSERT_GT(LaserCorePixels(hl::LastFrame()), 0);
    ASSERT_GT(CountColor(hl::LastFrame(), theCanvas.clientRect, player_test::kTopRowColor), 0);

    // New Game from the menu: a title screen inside the frame's message drain.
    hl::PostCommand(ID_GAME_NEWGAME);
    hl::PostKeyDown(platform::kVkG, hl::Now() + 600);
    Frame();
    hl::PostKeyUp(platform::kVkG);
    EXPECT_TRUE(playerShip.frontRow.empty());
    EXPECT_TRUE(playerShip.rearRow.empty());
    EXPECT_FALSE(playerShip.limitBreakActive);
    EXPECT_EQ(playerShip.limitBreakStep, 0);
    EXPECT_EQ(playerShip.limitBreakKind, 0);
    EXPECT_EQ(raster::Bitmap::LiveCount(), pictures);
    for (int i = 0; i < 3; ++i) {
        Frame();
        EXPECT_EQ(LaserCorePixels(hl::LastFrame()), 0);
        EXPECT_EQ(CountColor(hl::LastFrame(), theCanvas.clientRect, player_test::kTopRowColor), 0);
    }
}

}  // namespace
