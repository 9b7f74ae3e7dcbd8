/*
 * Prepares the state game tests start from and counts pixels in what was drawn. The set-up calls
 * nest: StartCombat runs StartGame, which runs FreshHost, so a test needs only the deepest one.
 * RunFolder stands apart from them and moves the whole process into its folder.
 */
#include "support/game_test.h"

#include <unistd.h>

#include <atomic>
#include <system_error>

#include "app/game_flow.h"
#include "app/shell.h"
#include "enemies/alien.h"
#include "enemies/alien_shot.h"
#include "enemies/pickup.h"
#include "gfx/canvas.h"
#include "platform/headless/headless_host.h"
#include "player/ship.h"

namespace zentrix_test {

std::filesystem::path AssetsDir() {
    return ZENTRIX_ASSETS_DIR;
}

RunFolder::RunFolder(bool withPictures) : previous_(std::filesystem::current_path()) {
    static std::atomic<int> counter{0};
    // The process id keeps parallel test programs apart, the counter the folders within one:
    // process 812 gets zentrix-test-812-0, then zentrix-test-812-1.
    path_ = std::filesystem::temp_directory_path() /
            ("zentrix-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids come round again, so a folder left under the same name is removed first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    if (withPictures) {
        for (const auto& entry : std::filesystem::directory_iterator(AssetsDir())) {
            if (entry.path().extension() == ".bmp") {
                std::filesystem::copy_file(entry.path(), path_ / entry.path().filename());
            }
        }
    }
    std::filesystem::current_path(path_);
}

RunFolder::~RunFolder() {
    std::error_code ignored;
    // Steps out before deleting; the error codes keep a failure from throwing out of the
    // destructor.
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void FreshHost(std::uint32_t startTick) {
    platform::headless::Reset(startTick);
    ResetShellForTest();
}

void StartGame(std::uint32_t startTick) {
    FreshHost(startTick);
    StartUp();
}

void ClearCombat() {
    alienList.clear();
    ClearAlienShots();
    ClearPickups();
    playerShip.ClearProjectiles();
    clearRequest = false;
}

void StartCombat(std::uint32_t startTick) {
    StartGame(startTick);
    playerShip.ResetScore();
    playerShip.Reset(theCanvas, 310, 360);
    ClearCombat();
    waveCounter = 0;
}

int CountColor(const raster::Bitmap& bitmap, const raster::Rect& rect, raster::Color color) {
    int n = 0;
    // Right and bottom are exclusive: (10, 20, 12, 23) covers 2 x 3 = 6 pixels. Pixels outside the
    // bitmap are skipped.
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (bitmap.Contains(x, y) && bitmap.GetColor(x, y) == color) ++n;
        }
    }
    return n;
}

int CountLit(const raster::Bitmap& bitmap, const raster::Rect& rect) {
    int n = 0;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (bitmap.Contains(x, y) && bitmap.GetColor(x, y) != 0) ++n;
        }
    }
    return n;
}

}  // namespace zentrix_test
