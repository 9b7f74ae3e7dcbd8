// The alien grid against the plain pass: on random scenes, every box it is asked about gets the
// same alien (the first in list order that the box overlaps, edges included, or none), also while
// aliens leave the list in the middle of the pass.

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "enemies/alien.h"
#include "enemies/alien_grid.h"

namespace {

struct SceneKind {
    const char* name;
    int aliens;
    float spreadX;       // aliens' x from -40 to spreadX
    float spreadY;       // aliens' y from -250 to spreadY
    int clusters;        // 0: spread evenly; else aliens crowd round this many points
    bool farOff;         // a few aliens far off the screen, which makes the grid's cells grow
};

const SceneKind kScenes[] = {
    {"one alien", 1, 600, 400, 0, false},
    {"a wave of forty", 40, 600, 400, 0, false},
    {"four hundred crowded", 400, 600, 400, 6, false},
    {"three thousand in sight", 3000, 600, 440, 0, false},
    {"all on one spot", 200, 0, -250, 1, false},
    {"some far away", 300, 600, 400, 3, true},
};

class AlienGridTest : public testing::TestWithParam<SceneKind> {};

float Fraction(std::mt19937& rng) {
    // Whole, half and arbitrary positions: truncation meets every kind.
    switch (rng() % 3) {
        case 0: return 0.0f;
        case 1: return 0.5f;
        default: return static_cast<float>(rng() % 1000) / 1000.0f;
    }
}

std::vector<Alien> Scene(const SceneKind& kind, std::mt19937& rng) {
    std::vector<float> cx, cy;
    for (int c = 0; c < kind.clusters; ++c) {
        cx.push_back(static_cast<float>(rng() % static_cast<unsigned>(kind.spreadX + 41)) - 40);
        cy.push_back(static_cast<float>(rng() % static_cast<unsigned>(kind.spreadY + 251)) - 250);
    }
    std::vector<Alien> aliens(static_cast<std::size_t>(kind.aliens));
    for (Alien& a : aliens) {
        if (kind.clusters > 0) {
            const std::size_t c = rng() % cx.size();
            a.x = cx[c] + static_cast<float>(static_cast<int>(rng() % 9) - 4) + Fraction(rng);
            a.y = cy[c] + static_cast<float>(static_cast<int>(rng() % 9) - 4) + Fraction(rng);
        } else {
            a.x = static_cast<float>(rng() % static_cast<unsigned>(kind.spreadX + 41)) - 40 +
                  Fraction(rng);
            a.y = static_cast<float>(rng() % static_cast<unsigned>(kind.spreadY + 251)) - 250 +
                  Fraction(rng);
        }
        if (kind.farOff && rng() % 50 == 0) {
            a.x = (rng() % 2 ? 1 : -1) * static_cast<float>(50000 + rng() % 900000);
            a.y = (rng() % 2 ? 1 : -1) * static_cast<float>(50000 + rng() % 900000);
        }
    }
    return aliens;
}

// A projectile's box: anywhere, or right at an alien's edge (touching it, or one pixel off).
HitBox Probe(const std::vector<Alien>& aliens, std::mt19937& rng) {
    const int w = 1 + static_cast<int>(rng() % 24);
    const int h = 1 + static_cast<int>(rng() % 24);
    int left = static_cast<int>(rng() % 760) - 80;
    int top = static_cast<int>(rng() % 800) - 300;
    if (!aliens.empty() && rng() % 2 == 0) {
        const HitBox a = HittableBox(aliens[rng() % aliens.size()]);
        const int off = static_cast<int>(rng() % 3) - 1;  // -1, 0, +1: past, on, off the edge
        switch (rng() % 4) {
            case 0: left = a.right + off; top = a.top - h / 2; break;          // its right edge
            case 1: left = a.left - w - off; top = a.bottom - h / 2; break;    // its left edge
            case 2: top = a.bottom + off; left = a.left - w / 2; break;        // its bottom
            default: top = a.top - h - off; left = a.right - w / 2; break;     // its top
        }
    }
    return {left, top, left + w, top + h};
}

TEST_P(AlienGridTest, GivesTheAlienThePlainPassGivesWhileAliensLeave) {
    const SceneKind& kind = GetParam();
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed * 7919u + static_cast<unsigned>(kind.aliens));
        std::vector<Alien> aliens = Scene(kind, rng);
        AlienGrid grid;
        grid.Build(aliens);
        int hits = 0;
        int removed = 0;
        for (int probe = 0; probe < 600 && !aliens.empty(); ++probe) {
            const HitBox box = Probe(aliens, rng);
            const int plain = FirstAlienHit(aliens, box);
            ASSERT_EQ(grid.FirstHit(box), plain)
                << kind.name << ", seed " << seed << ", probe " << probe << ": box (" << box.left
                << ", " << box.top << ", " << box.right << ", " << box.bottom << ")";
            if (plain < 0) continue;
            ++hits;
            if (rng() % 3 != 0) continue;  // the alien survives the hit
            aliens.erase(aliens.begin() + plain);
            grid.Remove(plain);
            ++removed;
            ASSERT_EQ(grid.Size(), aliens.size());
        }
        if (kind.aliens >= 40) {
            EXPECT_GT(hits, 20) << kind.name << ", seed " << seed;
            EXPECT_GT(removed, 5) << kind.name << ", seed " << seed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, AlienGridTest, testing::ValuesIn(kScenes),
                         [](const testing::TestParamInfo<SceneKind>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

TEST(AlienGrid, AnEmptyListIsHitByNothing) {
    AlienGrid grid;
    grid.Build({});
    EXPECT_EQ(grid.FirstHit({0, 0, 1000, 1000}), -1);
    EXPECT_EQ(grid.Size(), 0u);
}

TEST(AlienGrid, TheFirstInListOrderOfTwoOverlappedTakesTheHitAndTheNextAfterIt) {
    std::vector<Alien> aliens(3);
    aliens[0].x = 300; aliens[0].y = 100;  // not under the box
    aliens[1].x = 100; aliens[1].y = 100;
    aliens[2].x = 90;  aliens[2].y = 95;
    AlienGrid grid;
    grid.Build(aliens);
    const HitBox box{110, 110, 117, 117};
    EXPECT_EQ(grid.FirstHit(box), 1);
    grid.Remove(1);  // it died: the one behind it is now at index 1, and next in line
    EXPECT_EQ(grid.FirstHit(box), 1);
    grid.Remove(0);
    EXPECT_EQ(grid.FirstHit(box), 0);
    EXPECT_EQ(grid.Size(), 1u);
}

TEST(AlienGrid, EdgesAreIncluded) {
    std::vector<Alien> aliens(1);
    aliens[0].x = 100; aliens[0].y = 200;  // hittable from (102, 202) to (139, 235)
    AlienGrid grid;
    grid.Build(aliens);
    EXPECT_EQ(grid.FirstHit({95, 210, 102, 215}), 0);   // right edge on its left edge
    EXPECT_EQ(grid.FirstHit({95, 210, 101, 215}), -1);  // one pixel short
    EXPECT_EQ(grid.FirstHit({139, 210, 145, 215}), 0);
    EXPECT_EQ(grid.FirstHit({140, 210, 145, 215}), -1);
    EXPECT_EQ(grid.FirstHit({110, 235, 115, 240}), 0);
    EXPECT_EQ(grid.FirstHit({110, 236, 115, 240}), -1);
}

}  // namespace
