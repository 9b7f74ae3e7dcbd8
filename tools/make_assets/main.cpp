// Draws every picture of the game and writes them as BMP files into the given folder; with a
// second folder, also the game's icon there: PNG files at the sizes a Linux desktop and a
// browser's web app ask for, and zentrix.ico with the sizes Windows shows (16, 32, 48 and 256
// pixels) for the Windows program's resources.
//
//   make_assets <folder> [<icon folder>]

#include <cstdio>
#include <string>
#include <vector>

#include "ico.h"
#include "pictures.h"
#include "png.h"
#include "raster/bmp.h"

namespace {

// On failure the full path goes to stderr and the result is false, so the caller can note it and
// carry on; the name and size reach stdout only once the file is saved.
bool Write(const std::string& folder, const char* name, const raster::Bitmap& bitmap) {
    const std::string path = folder + "/" + name;
    if (!raster::SaveBmp(path, bitmap)) {
        std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%-12s %3d x %3d\n", name, bitmap.Width(), bitmap.Height());
    return true;
}

// The same size names the file, sets the drawing and is passed as both width and height, because
// SavePng refuses a byte count that doesn't match: 48 needs 48 * 48 * 4 = 9216 bytes. The folder
// must already exist, as SavePng only opens the file.
bool WriteIcon(const std::string& folder, int size) {
    const std::string name = "zentrix_" + std::to_string(size) + ".png";
    const std::string path = folder + "/" + name;
    if (!art::SavePng(path, size, size, art::DrawIcon(size))) {
        std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%-15s %3d x %3d\n", name.c_str(), size, size);
    return true;
}

bool WriteWindowsIcon(const std::string& folder) {
    std::vector<art::IconPicture> pictures;
    for (int size : {16, 32, 48, 256}) pictures.push_back({size, art::DrawIcon(size)});
    const std::string path = folder + "/zentrix.ico";
    const std::vector<std::uint8_t> ico = art::EncodeIco(pictures);
    if (ico.empty() || !art::WriteFile(path, ico)) {
        std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%-15s 16, 32, 48, 256\n", "zentrix.ico");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_assets <folder> [<icon folder>]\n");
        return 2;
    }
    const std::string folder = argv[1];
    using art::WeaponIcon;
    bool ok = true;
    ok &= Write(folder, "title.bmp", art::DrawTitle());
    ok &= Write(folder, "ship.bmp", art::DrawShip());
    ok &= Write(folder, "bullet.bmp", art::DrawBullet());
    ok &= Write(folder, "laser.bmp", art::DrawLaser());
    ok &= Write(folder, "rocket.bmp", art::DrawRocket());
    ok &= Write(folder, "target.bmp", art::DrawTarget());
    ok &= Write(folder, "alien.bmp", art::DrawAlien());
    ok &= Write(folder, "ashot.bmp", art::DrawAlienShot());
    ok &= Write(folder, "upg_r.bmp", art::DrawWeaponIcon(WeaponIcon::kRepeater));
    ok &= Write(folder, "upg_lc.bmp", art::DrawWeaponIcon(WeaponIcon::kLaserChained));
    ok &= Write(folder, "upg_ll.bmp", art::DrawWeaponIcon(WeaponIcon::kLaserLinked));
    ok &= Write(folder, "upg_m.bmp", art::DrawWeaponIcon(WeaponIcon::kMissiles));
    ok &= Write(folder, "freelb.bmp", art::DrawFreeLimitBreak());
    ok &= Write(folder, "shields.bmp", art::DrawShields());
    if (argc == 3) {
        for (int size : {48, 64, 128, 192, 512}) ok &= WriteIcon(argv[2], size);
        ok &= WriteWindowsIcon(argv[2]);
    }
    return ok ? 0 : 1;
}
