// The Windows picture loader as the judge of the game's BMP reader: loads every .bmp file of the
// current folder with LoadImage (from a file, as a DIB section), reads its pixels back with
// GetDIBits as 32-bit top-down rows, and writes them beside it as NAME.bmp.px. A file the loader
// refuses gets a .px file of size 0 by 0. bmp_oracle_compare then holds the game's reader to them.
//
// A Windows console program, run under Wine by bmp_oracle_check.sh. By hand: cd to a folder of
// pictures and run bmp_oracle.exe; it prints one line a file.
//
// NAME.bmp.px: "ZXPX", width and height (little-endian 32-bit), then width * height 32-bit pixels
// 0xAARRGGBB, top row first, as GetDIBits gives them.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace {

bool WriteDump(const std::string& path, int width, int height,
               const std::vector<std::uint32_t>& pixels) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const std::int32_t size[2] = {width, height};
    bool ok = std::fwrite("ZXPX", 1, 4, f) == 4 && std::fwrite(size, 4, 2, f) == 2;
    if (ok && !pixels.empty())
        ok = std::fwrite(pixels.data(), 4, pixels.size(), f) == pixels.size();
    return std::fclose(f) == 0 && ok;
}

// The pixels of the picture as the loader reads it; false when it refuses the file.
bool Load(const std::string& name, int& width, int& height, std::vector<std::uint32_t>& pixels) {
    HANDLE image = LoadImageA(nullptr, name.c_str(), IMAGE_BITMAP, 0, 0,
                              LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    if (image == nullptr) return false;
    HBITMAP bitmap = static_cast<HBITMAP>(image);
    BITMAP info{};
    bool ok = GetObjectA(bitmap, sizeof info, &info) != 0 && info.bmWidth > 0 && info.bmHeight > 0;
    if (ok) {
        width = info.bmWidth;
        height = info.bmHeight;
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        BITMAPINFO want{};
        want.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        want.bmiHeader.biWidth = width;
        want.bmiHeader.biHeight = -height;  // top-down
        want.bmiHeader.biPlanes = 1;
        want.bmiHeader.biBitCount = 32;
        want.bmiHeader.biCompression = BI_RGB;
        HDC dc = CreateCompatibleDC(nullptr);
        ok = GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &want,
                       DIB_RGB_COLORS) == height;
        DeleteDC(dc);
    }
    DeleteObject(bitmap);
    return ok;
}

}  // namespace

int main() {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("*.bmp", &found);
    if (search == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "bmp_oracle: no .bmp files here\n");
        return 1;
    }
    int files = 0;
    int failed = 0;
    do {
        const std::string name = found.cFileName;
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
        if (!Load(name, width, height, pixels)) {
            width = height = 0;
            pixels.clear();
        }
        if (!WriteDump(name + ".px", width, height, pixels)) {
            std::fprintf(stderr, "bmp_oracle: cannot write %s.px\n", name.c_str());
            ++failed;
        }
        std::printf("%s %dx%d\n", name.c_str(), width, height);
        ++files;
    } while (FindNextFileA(search, &found));
    FindClose(search);
    std::printf("bmp_oracle: %d files\n", files);
    return failed == 0 ? 0 : 1;
}
