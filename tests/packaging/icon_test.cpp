// The committed desktop icon: a PNG with its own transparency at each size the package installs,
// a rounded tile that fills the square with the lit ship on it, and one picture at every size;
// and zentrix.ico, the Windows program's icon, the same picture at the sizes Windows shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

constexpr int kSizes[] = {48, 64, 128};

// Premultiplied red, green, blue and alpha from 0 to 1: what the eye sees over a dark desktop,
// and what averages correctly when the picture is scaled down.
struct Texel {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;
};

struct Icon {
    int size = 0;
    int channels = 0;  // as stored in the file
    std::vector<Texel> texels;
    const Texel& At(int x, int y) const { return texels[static_cast<std::size_t>(y * size + x)]; }
};

// Straight RGBA bytes, row by row from the top, as premultiplied texels.
Icon FromRgba(int size, int channels, const unsigned char* data) {
    Icon icon;
    icon.size = size;
    icon.channels = channels;
    for (int i = 0; i < size * size; ++i) {
        const unsigned char* p = data + static_cast<std::ptrdiff_t>(i) * 4;
        const double a = p[3] / 255.0;
        icon.texels.push_back({p[0] / 255.0 * a, p[1] / 255.0 * a, p[2] / 255.0 * a, a});
    }
    return icon;
}

// Each picture of zentrix.ico by its size: a PNG, or a 32-bit bitmap of twice the height with
// its AND mask, whose bits must be set just where the picture is transparent. Sets masksRight.
std::map<int, Icon> LoadWindowsIcon(bool& masksRight) {
    masksRight = true;
    std::ifstream file(std::string(ZENTRIX_ICONS_DIR) + "/zentrix.ico", std::ios::binary);
    const std::vector<unsigned char> ico((std::istreambuf_iterator<char>(file)),
                                         std::istreambuf_iterator<char>());
    const auto u16 = [&ico](std::size_t at) {
        return at + 2 <= ico.size() ? ico[at] | ico[at + 1] << 8 : -1;
    };
    const auto u32 = [&u16](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    std::map<int, Icon> pictures;
    if (u16(0) != 0 || u16(2) != 1) return pictures;
    for (int i = 0; i < u16(4); ++i) {
        const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
        const int size = entry < ico.size() && ico[entry] != 0 ? ico[entry] : 256;
        const auto bytes = static_cast<std::size_t>(u32(entry + 8));
        const auto at = static_cast<std::size_t>(u32(entry + 12));
        if (at + bytes > ico.size()) return {};
        const unsigned char* image = ico.data() + at;
        if (bytes > 8 && image[0] == 0x89 && image[1] == 'P') {
            int w = 0;
            int h = 0;
            int channels = 0;
            stbi_uc* data =
                stbi_load_from_memory(image, static_cast<int>(bytes), &w, &h, &channels, 4);
            if (data && w == size && h == size) pictures[size] = FromRgba(size, channels, data);
            stbi_image_free(data);
            continue;
        }
        const std::size_t maskRow = static_cast<std::size_t>((size + 31) / 32 * 4);
        const std::size_t pixels = static_cast<std::size_t>(size * size) * 4;
        if (u32(at) != 40 || u32(at + 4) != size || u32(at + 8) != 2 * size || u16(at + 14) != 32 ||
            bytes < 40 + pixels + maskRow * static_cast<std::size_t>(size)) {
            continue;
        }
        std::vector<unsigned char> rgba;
        for (int y = 0; y < size; ++y) {
            const int row = size - 1 - y;  // bottom-up
            for (int x = 0; x < size; ++x) {
                const unsigned char* p =
                    image + 40 + (static_cast<std::size_t>(row * size + x)) * 4;
                rgba.insert(rgba.end(), {p[2], p[1], p[0], p[3]});
                const unsigned char maskByte =
                    image[40 + pixels + static_cast<std::size_t>(row) * maskRow +
                          static_cast<std::size_t>(x / 8)];
                const bool clear = (maskByte & (0x80 >> (x % 8))) != 0;
                masksRight = masksRight && clear == (p[3] < 128);
            }
        }
        pictures[size] = FromRgba(size, 4, rgba.data());
    }
    return pictures;
}

Icon Load(int size) {
    const std::string path =
        std::string(ZENTRIX_ICONS_DIR) + "/zentrix_" + std::to_string(size) + ".png";
    Icon icon;
    int w = 0;
    int h = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &icon.channels, 4);
    if (!data) return icon;
    if (w == h) {
        icon.size = w;
        for (int i = 0; i < w * h; ++i) {
            const stbi_uc* p = data + static_cast<std::ptrdiff_t>(i) * 4;
            const double a = p[3] / 255.0;
            icon.texels.push_back({p[0] / 255.0 * a, p[1] / 255.0 * a, p[2] / 255.0 * a, a});
        }
    }
    stbi_image_free(data);
    return icon;
}

// Each destination pixel is the mean of the source area it covers, partial pixels weighted.
Icon ScaleDown(const Icon& source, int size) {
    Icon scaled;
    scaled.size = size;
    const double ratio = static_cast<double>(source.size) / size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Texel sum;
            double weights = 0;
            for (int sy = static_cast<int>(y * ratio); sy < std::ceil((y + 1) * ratio); ++sy) {
                const double wy =
                    std::min(sy + 1.0, (y + 1) * ratio) - std::max(sy * 1.0, y * ratio);
                for (int sx = static_cast<int>(x * ratio); sx < std::ceil((x + 1) * ratio); ++sx) {
                    const double wx =
                        std::min(sx + 1.0, (x + 1) * ratio) - std::max(sx * 1.0, x * ratio);
                    const Texel& t = source.At(sx, sy);
                    const double w = wx * wy;
                    sum = {sum.r + t.r * w, sum.g + t.g * w, sum.b + t.b * w, sum.a + t.a * w};
                    weights += w;
                }
            }
            scaled.texels.push_back(
                {sum.r / weights, sum.g / weights, sum.b / weights, sum.a / weights});
        }
    }
    return scaled;
}

double MeanDifference(const Icon& a, const Icon& b) {
    double total = 0;
    for (std::size_t i = 0; i < a.texels.size(); ++i) {
        const Texel& p = a.texels[i];
        const Texel& q = b.texels[i];
        total += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) +
                 std::fabs(p.a - q.a);
    }
    return total / (4.0 * static_cast<double>(a.texels.size()));
}

TEST(IconTest, EachSizeIsATileOfItsOwnTransparencyWithTheLitShipOnIt) {
    for (int size : kSizes) {
        SCOPED_TRACE(size);
        const Icon icon = Load(size);
        ASSERT_EQ(icon.size, size);
        EXPECT_EQ(icon.channels, 4);
        // The rounded tile leaves the corners clear and covers the middle.
        for (int corner : {0, size - 1}) {
            EXPECT_EQ(icon.At(corner, 0).a, 0);
            EXPECT_EQ(icon.At(corner, size - 1).a, 0);
        }
        int opaque = 0;
        int bright = 0;
        for (const Texel& t : icon.texels) {
            if (t.a == 1) ++opaque;
            // The ship's silver and flames; the sky and its small stars stay dark.
            if (t.r + t.g + t.b > 2.0) ++bright;
        }
        // The tile, 59 of 64 units wide with rounded corners, covers about four fifths.
        EXPECT_GT(opaque * 4, size * size * 3);
        // The ship's light is a twentieth of the icon; the stars alone would give under 1 %.
        EXPECT_GT(bright * 40, size * size);
        EXPECT_LT(bright * 3, size * size);
    }
}

TEST(IconTest, TheSmallerSizesAreTheLargestScaledDown) {
    const Icon large = Load(128);
    ASSERT_EQ(large.size, 128);
    for (int size : {48, 64}) {
        SCOPED_TRACE(size);
        const Icon icon = Load(size);
        ASSERT_EQ(icon.size, size);
        const Icon scaled = ScaleDown(large, size);
        const double same = MeanDifference(icon, scaled);
        // Mirrored top to bottom, the same icon is far off: the measure tells pictures apart.
        Icon flipped = scaled;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                flipped.texels[static_cast<std::size_t>(y * size + x)] = scaled.At(x, size - 1 - y);
            }
        }
        const double other = MeanDifference(icon, flipped);
        EXPECT_LT(same, 0.03);
        EXPECT_GT(other, 4 * same);
    }
}

TEST(IconTest, TheWindowsIconIsTheSamePictureAtTheSizesWindowsShows) {
    bool masksRight = false;
    const std::map<int, Icon> pictures = LoadWindowsIcon(masksRight);
    ASSERT_EQ(pictures.size(), 4u);
    for (int size : {16, 32, 48, 256}) ASSERT_EQ(pictures.count(size), 1u) << size;
    EXPECT_TRUE(masksRight);
    // Drawn at 48 pixels, as the package's 48-pixel icon is: the very same pixels.
    const Icon png48 = Load(48);
    ASSERT_EQ(png48.size, 48);
    EXPECT_LT(MeanDifference(pictures.at(48), png48), 1e-9);
    // The others, scaled to the package's sizes, are the same picture.
    const Icon large = Load(128);
    ASSERT_EQ(large.size, 128);
    EXPECT_LT(MeanDifference(ScaleDown(pictures.at(256), 128), large), 0.01);
    for (int size : {16, 32}) {
        SCOPED_TRACE(size);
        const Icon& icon = pictures.at(size);
        EXPECT_LT(MeanDifference(icon, ScaleDown(large, size)), 0.04);
        EXPECT_EQ(icon.At(0, 0).a, 0);
        EXPECT_EQ(icon.At(size - 1, size - 1).a, 0);
    }
}

}  // namespace
