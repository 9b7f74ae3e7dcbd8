#pragma once
// Shared set-up for tests that run the game on the headless host.

#include <cstdint>
#include <filesystem>
#include <string>

#include "raster/bitmap.h"

namespace zentrix_test {

// The committed pictures.
std::filesystem::path AssetsDir();

// A fresh temporary folder made the current directory for the life of the object, optionally
// holding copies of the pictures; the previous directory comes back and the folder goes after.
class RunFolder {
public:
    explicit RunFolder(bool withPictures);
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// A clean host at the given tick and a shell as before the entry point.
void FreshHost(std::uint32_t startTick = 0);

// FreshHost, then the entry point's start-up: window shown, canvas attached, erase tools made.
void StartGame(std::uint32_t startTick = 0);

// StartGame with the player ship reset at its start and every list of the game empty: the
// set-up of a new game without its title screen.
void StartCombat(std::uint32_t startTick = 0);
// Empties the alien, alien-shot and pickup lists and the ship's projectiles.
void ClearCombat();

// Counts pixels of the colour inside the rectangle of a bitmap.
int CountColor(const raster::Bitmap& bitmap, const raster::Rect& rect, raster::Color color);
// Counts pixels that are not black inside the rectangle.
int CountLit(const raster::Bitmap& bitmap, const raster::Rect& rect);

}  // namespace zentrix_test
