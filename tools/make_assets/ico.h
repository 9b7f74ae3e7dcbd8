#pragma once
// Windows icon files (.ico): several square pictures of one icon in one file, which the Windows
// program's resources take as its icon.

#include <cstdint>
#include <vector>

namespace art {

struct IconPicture {
    int size = 0;                    // width and height in pixels, 1 to 256
    std::vector<std::uint8_t> rgba;  // size x size straight RGBA bytes, row by row from the top
};

// The .ico file's bytes: the pictures up to 48 pixels as 32-bit bitmaps with their AND mask (as
// every Windows reads them), larger ones as PNG (as Windows reads them since Vista). Empty when a
// picture's size and bytes disagree.
std::vector<std::uint8_t> EncodeIco(const std::vector<IconPicture>& pictures);

}  // namespace art
