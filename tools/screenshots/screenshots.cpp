// Plays the game on the headless host with a fixed seed and keeps a few of its presented frames as
// PNG pictures: the title screen, a wave in play, and each LimitBreak attack in full flight.
//
//   screenshots <folder of pictures> <output folder>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_flow.h"
#include "app/shell.h"
#include "core/random.h"
#include "gfx/canvas.h"
#include "gfx/starfield.h"
#include "platform/headless/headless_host.h"
#include "platform/keys.h"
#include "player/ship.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

namespace hl = platform::headless;

constexpr std::uint32_t kSeed = 2026;

std::filesystem::path outputFolder;
bool failed = false;

void SavePng(const char* name) {
    const raster::Bitmap& frame = hl::LastFrame();
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(frame.Width()) * frame.Height() * 3);
    for (int y = 0; y < frame.Height(); ++y) {
        const raster::Pixel* row = frame.Row(y);
        for (int x = 0; x < frame.Width(); ++x) {
            rgb.push_back(static_cast<unsigned char>(row[x] >> 16));
            rgb.push_back(static_cast<unsigned char>(row[x] >> 8));
            rgb.push_back(static_cast<unsigned char>(row[x]));
        }
    }
    const std::string path = (outputFolder / name).string();
    if (stbi_write_png(path.c_str(), frame.Width(), frame.Height(), 3, rgb.data(),
                       frame.Width() * 3) == 0) {
        std::fprintf(stderr, "screenshots: cannot write %s\n", path.c_str());
        failed = true;
        return;
    }
    std::printf("%s\n", path.c_str());
}

// One pass of the frame loop. The shields are kept up: a game over would wait for a key.
void Frame() {
    const std::uint32_t t0 = platform::GetTickCount();
    DrainMessages(false);
    GameFrame();
    PaceFrame(t0);
    playerShip.shields = kMaxShields;
}

void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

void Key(int virtualKey, bool down) {
    if (down) {
        hl::PostKeyDown(virtualKey);
    } else {
        hl::PostKeyUp(virtualKey);
    }
}

// A new game from the title screen, its first wave made larger so that the sky is busy.
void NewGame(int wave) {
    hl::PostKeyDown(platform::kVkG, hl::Now() + 600);
    TitleScreen();
    hl::PostKeyUp(platform::kVkG);
    waveCounter = wave - 1;
}

// Lets the wave come down into the play area, the ship sweeping and firing.
void PlayAWhile(int frames) {
    Key(platform::kVkG, true);
    Key(platform::kVkA, true);
    Frames(frames / 2);
    Key(platform::kVkA, false);
    Key(platform::kVkD, true);
    Frames(frames - frames / 2);
    Key(platform::kVkD, false);
    Key(platform::kVkG, false);
}

// playFrames: how long the wave has to come down before the LimitBreak.
void Attack(std::int32_t weapon, int playFrames, int framesIntoIt, const char* name) {
    NewGame(8);
    PlayAWhile(playFrames);
    playerShip.SelectWeapon(weapon);
    playerShip.GrantLimitBreak();
    Key(platform::kVkJ, true);
    Frame();
    Key(platform::kVkJ, false);
    Frames(framesIntoIt - 1);
    SavePng(name);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshots <folder of pictures> <output folder>\n");
        return 2;
    }
    outputFolder = std::filesystem::absolute(argv[2]);
    std::filesystem::create_directories(outputFolder);
    if (::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "screenshots: cannot enter %s\n", argv[1]);
        return 1;
    }

    hl::Reset(0);
    StartUp();
    // Past the calendar seeding, then the same game every time, stars included.
    RandomInRange(0, 0);
    SeedRandom(kSeed);
    for (Star& star : stars) star = Star();

    // The title screen after a second of falling stars.
    bool titleSaved = false;
    hl::OnSleep([&](std::uint32_t) {
        if (!titleSaved && hl::Now() >= 1000) {
            SavePng("title.png");
            titleSaved = true;
        }
    });
    hl::PostKeyDown(platform::kVkG, 1200);
    TitleScreen();
    hl::OnSleep(nullptr);
    hl::PostKeyUp(platform::kVkG);

    // A wave in play: the ship firing its Repeater and linked lasers at once.
    waveCounter = 5;
    playerShip.UnlockCombo(RepeaterLaserLinked);
    playerShip.SelectWeapon(RepeaterLaserLinked);
    PlayAWhile(300);
    Key(platform::kVkG, true);
    Frames(12);
    SavePng("wave.png");
    Key(platform::kVkG, false);

    Attack(PowerRepeater, 260, 170, "cover_fire.png");
    Attack(LaserChained, 260, 300, "squadron_s14.png");
    Attack(LaserLinked, 260, 290, "squadron_s42.png");
    // Missiles home in fast once in sight: called in while the wave is still high, their climb
    // through the screen shows.
    Attack(HomingMissiles, 60, 110, "missile_barrage.png");
    return failed ? 1 : 0;
}
