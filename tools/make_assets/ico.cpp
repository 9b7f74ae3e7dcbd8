#include "ico.h"

#include "png.h"

namespace art {
namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A picture as an icon's bitmap: the header with twice the height (the colours and the mask
// stacked), the BGRA rows from the bottom up, then the AND mask, one bit a pixel, set where the
// picture is transparent, each row padded to 32 bits.
std::vector<std::uint8_t> IconBitmap(const IconPicture& picture) {
    const int n = picture.size;
    const std::uint32_t maskRow = static_cast<std::uint32_t>((n + 31) / 32 * 4);
    const std::uint32_t pixels = static_cast<std::uint32_t>(n * n * 4);
    std::vector<std::uint8_t> out;
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(n));
    Put32(out, static_cast<std::uint32_t>(2 * n));
    Put16(out, 1);   // planes
    Put16(out, 32);  // bits a pixel
    Put32(out, 0);   // BI_RGB
    Put32(out, pixels + maskRow * static_cast<std::uint32_t>(n));
    for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution, colours used and important
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            const std::uint8_t* p = &picture.rgba[static_cast<std::size_t>((y * n + x) * 4)];
            out.insert(out.end(), {p[2], p[1], p[0], p[3]});
        }
    }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRow, 0);
        for (int x = 0; x < n; ++x) {
            if (picture.rgba[static_cast<std::size_t>((y * n + x) * 4 + 3)] < 128)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> EncodeIco(const std::vector<IconPicture>& pictures) {
    std::vector<std::vector<std::uint8_t>> images;
    for (const IconPicture& picture : pictures) {
        const int n = picture.size;
        if (n < 1 || n > 256 || picture.rgba.size() != static_cast<std::size_t>(n * n * 4))
            return {};
        images.push_back(n > 48 ? EncodePng(n, n, picture.rgba) : IconBitmap(picture));
        if (images.back().empty()) return {};
    }
    std::vector<std::uint8_t> out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon, not a cursor
    Put16(out, static_cast<unsigned>(pictures.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int n = pictures[i].size;
        out.push_back(static_cast<std::uint8_t>(n == 256 ? 0 : n));  // 0 stands for 256
        out.push_back(static_cast<std::uint8_t>(n == 256 ? 0 : n));
        out.push_back(0);  // no palette
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<std::uint32_t>(images[i].size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const std::vector<std::uint8_t>& image : images)
        out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace art
