// Whole games of a scripted player with fixed seeds, every presented frame hashed and held against
// the hashes committed in frame_hashes.txt: a change to how the game draws or hits that moves one
// pixel of one frame, or one frame of one game, fails here. Each game runs in a process of its
// own, forked from this one, with its stars and generator seeded from the game's seed, so its
// frames are the same in every run and on every machine of the project.
//
// The player holds fire, flies about, changes weapons and combinations, and triggers every kind
// of LimitBreak; the script grants it LimitBreaks and shields, and starts some games at a later
// wave, so that one game shows the busy frames of long play. Then its shields are let run out.
//
// ZENTRIX_WRITE_FRAME_HASHES=<file> writes the list instead of checking it (only where the
// pictures are meant to change).

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_flow.h"
#include "app/shell.h"
#include "core/random.h"
#include "enemies/alien.h"
#include "enemies/alien_grid.h"
#include "gfx/canvas.h"
#include "gfx/starfield.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "player/ship.h"
#include "support/game_test.h"
#include "scenarios/scripted_game.h"

namespace {

namespace hl = platform::headless;
using zentrix_test::GameScript;
using zentrix_test::GameRecord;

// The games: their seeds, the wave they start from and how many frames the player stays alive.
const GameScript kGames[] = {
    {4242, 0, 2400, false},
    {977, 12, 2400, true},
    {31337, 30, 1800, true},
};

std::string Describe(const GameRecord& r) {
    std::ostringstream out;
    out << "game " << r.seed << " frames " << r.hashes.size() << " score " << r.finalScore
        << " wave " << r.lastWave << " kills " << r.kills << " limitbreaks " << r.limitBreakKinds
        << " weapons " << r.weaponModes << " most aliens " << r.mostAliens << " projectiles "
        << r.mostProjectiles;
    return out.str();
}

std::string Hex(std::uint64_t v) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

// The committed list: per game a line "game SEED frames N score S wave W", then N hashes.
struct Expected {
    std::string header;
    std::vector<std::string> hashes;
};

std::vector<Expected> ReadList(const std::string& path) {
    std::vector<Expected> games;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("game ", 0) == 0) {
            games.push_back({line, {}});
        } else if (!line.empty() && !games.empty()) {
            games.back().hashes.push_back(line);
        }
    }
    return games;
}

// The hit test runs on the alien grid from this many aliens on.
class FrameRecord : public testing::TestWithParam<std::size_t> {};

TEST_P(FrameRecord, EveryFrameOfEveryScriptedGameIsAsCommitted) {
    const std::size_t gridMinimum = GetParam();
    std::vector<GameRecord> records;
    for (const GameScript& game : kGames) {
        records.push_back(zentrix_test::PlayScriptedInChild(
            game, [gridMinimum] { SetAlienGridMinimum(gridMinimum); }));
        ASSERT_TRUE(records.back().ok) << "game " << game.seed << " did not finish";
        EXPECT_TRUE(records.back().gameOverShown) << "game " << game.seed;
    }

    // What the games are there to show: kills (each clears the back buffer), every LimitBreak
    // kind, a wave of thirty aliens and more.
    int kinds = 0;
    int mostAliens = 0;
    for (const GameRecord& r : records) {
        EXPECT_GT(r.kills, 0) << "game " << r.seed;
        kinds |= r.limitBreakKinds;
        mostAliens = std::max(mostAliens, r.mostAliens);
    }
    EXPECT_EQ(kinds, 0xF);
    EXPECT_GE(mostAliens, 30);

    const char* out = std::getenv("ZENTRIX_WRITE_FRAME_HASHES");
    if (out != nullptr && gridMinimum == kAlienGridMinimum) {
        std::ofstream file(out);
        for (const GameRecord& r : records) {
            file << Describe(r) << "\n";
            for (std::uint64_t h : r.hashes) file << Hex(h) << "\n";
        }
        GTEST_SKIP() << "wrote " << out;
    }
    if (out != nullptr) GTEST_SKIP() << "only the game as it plays writes the list";

    const std::vector<Expected> expected = ReadList(ZENTRIX_FRAME_HASHES);
    ASSERT_EQ(expected.size(), records.size()) << "the list " << ZENTRIX_FRAME_HASHES;
    for (std::size_t g = 0; g < records.size(); ++g) {
        const GameRecord& r = records[g];
        EXPECT_EQ(Describe(r), expected[g].header);
        const std::size_t n = std::min(r.hashes.size(), expected[g].hashes.size());
        std::size_t firstDiff = n;
        int differing = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (Hex(r.hashes[i]) == expected[g].hashes[i]) continue;
            if (firstDiff == n) firstDiff = i;
            ++differing;
        }
        EXPECT_EQ(differing, 0) << "game " << r.seed << ": " << differing
                                << " frames differ, the first is frame " << firstDiff;
        EXPECT_EQ(r.hashes.size(), expected[g].hashes.size()) << "game " << r.seed;
    }
}

// As the game plays; the grid for every alien list, however short; the plain pass always.
INSTANTIATE_TEST_SUITE_P(GridFrom, FrameRecord,
                         testing::Values(kAlienGridMinimum, std::size_t{1}, SIZE_MAX));

}  // namespace
