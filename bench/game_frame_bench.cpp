// Whole game frames (erase, update, draw, present) on the headless host, against a plain copy of
// the back buffer: the heaviest frame the game can show (wave 40 in sight, the missile barrage's
// 105 missiles each marking its target, a squadron of twelve wingmen firing linked lasers, and
// about 90 cover-fire shots still climbing, none of them hitting within the frame) and a busy
// frame of ordinary play, and that busy frame at waves of 50 to 3,200 aliens. Run from the folder
// of pictures, as `make bench` does.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/game_flow.h"
#include "app/shell.h"
#include "core/random.h"
#include "enemies/alien.h"
#include "enemies/alien_grid.h"
#include "enemies/alien_shot.h"
#include "enemies/pickup.h"
#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"
#include "player/ship.h"
#include "weapons/homing_missile.h"
#include "weapons/laser_shot.h"
#include "weapons/limit_break.h"
#include "weapons/repeater_shot.h"

namespace {

constexpr int kWave = 40;
constexpr int kMissiles = 105;
constexpr int kCoverShots = 90;
constexpr int kLaserPairsPerWingman = 3;  // a pair every 16 frames, each living about 20
constexpr int kAlienShots = 30;           // 40 aliens fire about 25 a second, each lives 1.3 s

// The scene keeps the aliens in a band at the top and everything the player's side fires below
// it, so that no projectile hits within the measured frame: a projectile that hits is spent and
// never drawn, and an alien that dies clears the whole back buffer. The frame measured is the
// one where everything is drawn.
constexpr int kAlienBandBottom = 120;  // the lowest alien's top row
constexpr int kFireTop = 190;          // the highest projectile's top row, after its move
constexpr int kFrontRowY = 330;
constexpr int kRearRowY = 390;

struct Scene {
    std::vector<Alien> aliens;
};

// The squadron is launched once; every frame starts again from the same scene.
Scene Launch() {
    platform::headless::Reset();
    ResetShellForTest();
    StartUp();
    RandomInRange(0, 0);  // past the calendar seeding: the same scene every run
    SeedRandom(40);
    playerShip.ResetScore();
    playerShip.Reset(theCanvas, 310, 360);
    playerShip.LaunchSquadron(theCanvas, 2);

    Scene scene;
    const raster::Rect& area = theCanvas.clientRect;
    for (int i = 0; i < kWave; ++i) {
        scene.aliens.emplace_back();
        scene.aliens.back().Place(theCanvas, RandomInRange(0, area.right - 41),
                                  RandomInRange(0, kAlienBandBottom));
    }
    return scene;
}

void Restore(const Scene& scene) {
    SeedRandom(41);  // the same projectiles in the same places every frame
    alienList = scene.aliens;
    ClearAlienShots();
    ClearPickups();
    playerShip.shields = kMaxShields;
    clearRequest = false;
    waveCounter = kWave;
    const raster::Rect& area = theCanvas.clientRect;

    playerShip.limitBreakActive = true;
    playerShip.limitBreakKind = SquadronS42;
    playerShip.limitBreakStep = 1;
    playerShip.ClearProjectiles();
    // Missiles start at rest and cover-fire shots climb 7 pixels a frame: both from kFireTop + 7.
    for (int i = 0; i < kMissiles; ++i) {
        auto missile = std::make_unique<HomingMissile>(theCanvas, RandomInRange(0, area.right - 21),
                                                       RandomInRange(kFireTop + 28, area.bottom));
        missile->headingFrame = i % 36;
        missile->targetIndex = i % kWave;
        missile->targetCountSeen = kWave;
        missile->markerFrame = static_cast<float>(i % 10);
        playerShip.projectiles.push_back(std::move(missile));
    }
    for (int i = 0; i < kCoverShots; ++i) {
        playerShip.projectiles.push_back(
            std::make_unique<RepeaterShot>(theCanvas, RandomInRange(0, area.right - 7),
                                           RandomInRange(kFireTop + 7, area.bottom + 7), false));
    }

    for (int i = 0; i < kAlienShots; ++i) {
        const Alien& alien = alienList[static_cast<std::size_t>(i)];
        alienShotList.push_back(std::make_unique<AlienShot>(
            theCanvas, static_cast<int>(alien.x) + 20, static_cast<int>(alien.y) + 18));
    }

    // Both rows in sight, each wingman with its lasers in flight above it; a laser climbs 12
    // pixels a frame.
    auto place = [](std::vector<Ship>& row, int y) {
        for (Ship& wingman : row) {
            wingman.y = y;
            wingman.ClearProjectiles();
            for (int j = 0; j < kLaserPairsPerWingman; ++j) {
                const int ly = y - 64 * j;
                wingman.projectiles.push_back(
                    std::make_unique<LaserShot>(theCanvas, wingman.x, ly));
                wingman.projectiles.push_back(
                    std::make_unique<LaserShot>(theCanvas, wingman.x + 16, ly));
            }
        }
    };
    place(playerShip.frontRow, kFrontRowY);
    place(playerShip.rearRow, kRearRowY);
}

// What one frame of the scene spent: aliens' health (every hit takes some), projectiles and alien
// shots that are gone, the ship's shields. Any of it means the scene no longer measures the frame
// where everything is drawn.
std::string Spent(const Scene& scene) {
    Restore(scene);
    std::size_t projectiles = playerShip.projectiles.size();
    for (const Ship& w : playerShip.frontRow) projectiles += w.projectiles.size();
    for (const Ship& w : playerShip.rearRow) projectiles += w.projectiles.size();
    const std::size_t shots = alienShotList.size();
    GameFrame();
    std::size_t after = playerShip.projectiles.size();
    for (const Ship& w : playerShip.frontRow) after += w.projectiles.size();
    for (const Ship& w : playerShip.rearRow) after += w.projectiles.size();
    int health = 0;
    for (const Alien& a : alienList) health += Alien::kFullHealth - a.health;
    std::string spent;
    if (alienList.size() != scene.aliens.size() || health != 0) spent += " aliens hit;";
    if (after < projectiles) spent += " projectiles spent;";
    if (alienShotList.size() < shots) spent += " alien shots spent;";
    if (playerShip.shields != kMaxShields) spent += " the ship hit;";
    return spent;
}

void BM_HeaviestFrame(benchmark::State& state) {
    const Scene scene = Launch();
    Restore(scene);
    if (!playerShip.bitmap || !HomingMissile::Picture()) {
        state.SkipWithError("pictures not found: run from the assets folder");
    }
    if (const std::string spent = Spent(scene); !spent.empty()) {
        state.SkipWithError(("the scene spends within its frame:" + spent).c_str());
    }
    for (auto _ : state) {
        state.PauseTiming();
        Restore(scene);
        state.ResumeTiming();
        GameFrame();
    }
}
BENCHMARK(BM_HeaviestFrame)->Unit(benchmark::kMicrosecond);

// A busy frame of ordinary play: wave 40 with 100 alien shots, 60 repeater shots, 30 lasers and
// 20 missiles in flight, the attack key held.
void StartBusyFrame() {
    platform::headless::Reset(100000);
    ResetShellForTest();
    StartUp();
    playerShip.Reset(theCanvas, 310, 360);
}

// The busy frame's scene at a wave of any size: that many aliens in sight over the same alien
// shots and projectiles. The frame's cost per alien shows how it grows with the wave; the plain
// pass beside it is the hit test walking the whole list for every projectile.
void BuildWaveScene(int wave) {
    SeedRandom(2026);
    alienList.clear();
    ClearAlienShots();
    ClearPickups();
    playerShip.Reset(theCanvas, 310, 360);
    waveCounter = wave - 1;
    SpawnWave();
    for (Alien& alien : alienList) {
        alien.y = static_cast<float>(RandomInRange(0, 250));  // in sight, above the ship
    }
    for (int i = 0; i < 100; ++i) {
        // Far from the ship, so that no shot ends the game.
        alienShotList.push_back(
            std::make_unique<AlienShot>(theCanvas, RandomInRange(0, 600), RandomInRange(0, 200)));
    }
    auto& projectiles = playerShip.projectiles;
    for (int i = 0; i < 60; ++i) {
        projectiles.push_back(std::make_unique<RepeaterShot>(theCanvas, RandomInRange(0, 620),
                                                             RandomInRange(280, 420), true));
    }
    for (int i = 0; i < 30; ++i) {
        projectiles.push_back(
            std::make_unique<LaserShot>(theCanvas, RandomInRange(0, 620), RandomInRange(280, 420)));
    }
    for (int i = 0; i < 20; ++i) {
        projectiles.push_back(std::make_unique<HomingMissile>(theCanvas, RandomInRange(0, 600),
                                                              RandomInRange(300, 420)));
    }
    playerShip.SetFiring(true);
}

// The busy frame's scene, the same before every frame (the frame's own work would otherwise thin
// it out): wave 40.
void BuildScene() {
    BuildWaveScene(40);
}

void BM_CombatFrame(benchmark::State& state) {
    StartBusyFrame();
    for (auto _ : state) {
        state.PauseTiming();
        BuildScene();
        state.ResumeTiming();
        GameFrame();
    }
    state.counters["aliens"] = static_cast<double>(alienList.size());
    state.counters["alienShots"] = static_cast<double>(alienShotList.size());
    state.counters["projectiles"] = static_cast<double>(playerShip.projectiles.size());
}
BENCHMARK(BM_CombatFrame)->Unit(benchmark::kMicrosecond);

// The same frame right after a present with clearing, as the frame after a kill is: it starts
// from black.
void BM_CombatFrameAfterClear(benchmark::State& state) {
    StartBusyFrame();
    for (auto _ : state) {
        state.PauseTiming();
        BuildScene();
        theCanvas.Present(true);
        state.ResumeTiming();
        GameFrame();
    }
}
BENCHMARK(BM_CombatFrameAfterClear)->Unit(benchmark::kMicrosecond);

void WaveFrame(benchmark::State& state, int wave, std::size_t gridMinimum) {
    StartBusyFrame();
    SetAlienGridMinimum(gridMinimum);
    for (auto _ : state) {
        state.PauseTiming();
        BuildWaveScene(wave);
        state.ResumeTiming();
        GameFrame();
    }
    SetAlienGridMinimum(kAlienGridMinimum);
    state.counters["aliens"] = wave;
}

// Waves 50 to 3,200, doubling; the cost per alien is the frame's time over its wave.
template <int Wave>
void BM_WaveFrame(benchmark::State& state) {
    WaveFrame(state, Wave, kAlienGridMinimum);
}
template <int Wave>
void BM_WaveFramePlainPass(benchmark::State& state) {
    WaveFrame(state, Wave, SIZE_MAX);
}
BENCHMARK(BM_WaveFrame<50>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFrame<100>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFrame<200>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFrame<400>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFrame<800>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFrame<1600>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFrame<3200>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFramePlainPass<50>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFramePlainPass<400>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaveFramePlainPass<3200>)->Unit(benchmark::kMicrosecond);

// The floor of any frame: one copy of a back buffer's worth of pixels.
void BM_BackBufferMemcpy(benchmark::State& state) {
    platform::headless::Reset();
    ResetShellForTest();
    StartUp();
    const raster::Bitmap& back = theCanvas.BackBuffer();
    const std::size_t bytes =
        static_cast<std::size_t>(back.Width()) * static_cast<std::size_t>(back.Height()) * 4;
    std::vector<unsigned char> copy(bytes);
    for (auto _ : state) {
        std::memcpy(copy.data(), back.Data(), bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BackBufferMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
