// A busy frame of play, whole (erase, update, draw, present), beside a plain copy of the back
// buffer: wave 40 with 100 alien shots, 60 repeater shots, 30 lasers and 20 missiles in flight.
// Run from the folder of pictures, as `make bench` does.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/game_flow.h"
#include "app/shell.h"
#include "core/random.h"
#include "enemies/alien.h"
#include "enemies/alien_shot.h"
#include "enemies/pickup.h"
#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"
#include "player/ship.h"
#include "weapons/homing_missile.h"
#include "weapons/laser_shot.h"
#include "weapons/repeater_shot.h"

namespace {

void Start() {
    platform::headless::Reset(100000);
    ResetShellForTest();
    StartUp();
    playerShip.Reset(theCanvas, 310, 360);
}

// The same scene before every frame: the frame's own work would otherwise thin it out.
void BuildScene() {
    SeedRandom(2026);
    alienList.clear();
    ClearAlienShots();
    ClearPickups();
    playerShip.Reset(theCanvas, 310, 360);
    waveCounter = 39;
    SpawnWave();  // wave 40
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
        projectiles.push_back(std::make_unique<LaserShot>(theCanvas, RandomInRange(0, 620),
                                                          RandomInRange(280, 420)));
    }
    for (int i = 0; i < 20; ++i) {
        projectiles.push_back(std::make_unique<HomingMissile>(theCanvas, RandomInRange(0, 600),
                                                              RandomInRange(300, 420)));
    }
    playerShip.SetFiring(true);
}

void BM_CombatFrame(benchmark::State& state) {
    Start();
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

// The yardstick: one copy of a back buffer of the client size.
void BM_BackBufferMemcpy(benchmark::State& state) {
    Start();
    const raster::Bitmap& back = theCanvas.BackBuffer();
    const std::size_t bytes = static_cast<std::size_t>(back.Width()) * back.Height() * 4;
    std::vector<raster::Pixel> copy(bytes / 4);
    for (auto _ : state) {
        std::memcpy(copy.data(), back.Data(), bytes);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BackBufferMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
