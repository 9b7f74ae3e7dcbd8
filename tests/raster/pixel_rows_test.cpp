#include "raster/pixel_rows.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using raster::Pixel;

constexpr std::ptrdiff_t kGuard = 8;  // pixels on each side that must stay as they were
constexpr Pixel kUntouched = 0xDEADBEEFu;

// Every length from none to past several blocks, from every start within a block: the row's
// pixels are written and not one pixel on either side.
TEST(PixelRows, CopyAndFillWriteExactlyTheRowAtEveryLengthAndStart) {
    for (std::ptrdiff_t n = 0; n <= 41; ++n) {
        for (std::ptrdiff_t start = 0; start < 4; ++start) {
            SCOPED_TRACE(testing::Message() << n << " pixels from " << start);
            std::vector<Pixel> source(static_cast<std::size_t>(n + 1));
            for (std::size_t i = 0; i < source.size(); ++i)
                source[i] = 0x00102030u + static_cast<Pixel>(i * 0x010101u);
            const std::size_t size = static_cast<std::size_t>(start + n + 2 * kGuard);
            std::vector<Pixel> copied(size, kUntouched);
            std::vector<Pixel> filled(size, kUntouched);
            // The source from its second pixel: no block may read before it either.
            raster::CopyRow(copied.data() + kGuard + start, source.data() + 1, n);
            raster::FillRow(filled.data() + kGuard + start, 0x00ABCDEFu, n);
            for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(size); ++i) {
                const std::ptrdiff_t at = i - kGuard - start;
                const bool inside = at >= 0 && at < n;
                const auto u = static_cast<std::size_t>(i);
                EXPECT_EQ(copied[u], inside ? source[static_cast<std::size_t>(at + 1)] : kUntouched)
                    << "copy, pixel " << at;
                EXPECT_EQ(filled[u], inside ? 0x00ABCDEFu : kUntouched) << "fill, pixel " << at;
            }
        }
    }
}

}  // namespace
