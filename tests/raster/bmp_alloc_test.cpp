// Loading pictures where memory runs short: a failed allocation gives the null bitmap, never an
// exception out of the loader. A process of its own, as it replaces the global operator new.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "raster/bmp.h"

namespace {

// While set, every allocation of this many bytes or more fails, as it would where memory is short.
std::size_t failFrom = 0;
// How many allocations of a megabyte or more were asked for.
int largeAllocations = 0;

void* Allocate(std::size_t size) {
    if (size >= (1u << 20)) ++largeAllocations;
    if (failFrom != 0 && size >= failFrom) throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put(Bytes& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A sound 24-bit picture of 1024 by 512 (1.5 MiB of pixels, a 2 MiB bitmap), grey all over;
// with os2 the 12-byte header of OS/2 1.x, else the 40-byte one.
Bytes Grey24(bool os2) {
    constexpr std::uint32_t w = 1024, h = 512, pixels = w * 3 * h;
    const std::uint32_t offset = os2 ? 26 : 54;
    Bytes out{'B', 'M'};
    Put(out, offset + pixels, 4);
    Put(out, 0, 4);
    Put(out, offset, 4);
    if (os2) {
        Put(out, 12, 4);
        Put(out, w, 2);
        Put(out, h, 2);
        Put(out, 1, 2);
        Put(out, 24, 2);
    } else {
        Put(out, 40, 4);
        Put(out, w, 4);
        Put(out, h, 4);
        Put(out, 1, 2);
        Put(out, 24, 2);
        for (int i = 0; i < 6; ++i) Put(out, 0, 4);
    }
    out.resize(out.size() + pixels, 0x80);
    return out;
}

class ShortMemory : public testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(testing::TempDir()) /
               ("raster_bmp_alloc_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        failFrom = 0;
        std::filesystem::remove_all(dir_);
    }
    std::string Save(const std::string& name, const Bytes& bytes) const {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::filesystem::path dir_;
};

// Each way in: decoding bytes held in memory and loading a file, with either header. With
// memory to spare each gives the picture; where allocations of a megabyte fail, the null bitmap.
TEST_F(ShortMemory, AFailedAllocationGivesTheNullBitmap) {
    struct Case {
        const char* name;
        std::function<raster::Bitmap()> load;
    };
    const Bytes windows = Grey24(false);
    const Bytes os2 = Grey24(true);
    const std::string windowsFile = Save("windows.bmp", windows);
    const std::string os2File = Save("os2.bmp", os2);
    const Case cases[] = {
        {"decode", [&] { return raster::DecodeBmp(windows.data(), windows.size()); }},
        {"decode OS/2", [&] { return raster::DecodeBmp(os2.data(), os2.size()); }},
        {"load", [&] { return raster::LoadBmp(windowsFile); }},
        {"load OS/2", [&] { return raster::LoadBmp(os2File); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        failFrom = 0;
        const raster::Bitmap plenty = c.load();
        ASSERT_TRUE(plenty);
        EXPECT_EQ(plenty.Width(), 1024);
        EXPECT_EQ(plenty.Row(511)[1023], 0x808080u);

        failFrom = 1 << 20;
        raster::Bitmap starved;
        EXPECT_NO_THROW(starved = c.load());
        failFrom = 0;
        EXPECT_FALSE(starved);
    }
}

// A file whose header claims a large picture that its bytes cannot hold is refused before the
// picture is allocated: a few bytes never cost megabytes.
TEST_F(ShortMemory, NoPictureIsAllocatedForAFileThatWillBeRefused) {
    struct Case {
        const char* name;
        std::uint32_t compression;
        std::uint32_t imageBytes;
        std::size_t cut;  // bytes of the sound file kept
    };
    const Case cases[] = {
        {"plain, pixels cut short", 0, 0, 54 + 1000},
        {"plain, headers only", 0, 0, 54},
        {"run-length, size past the end", 1, 1024 * 512, 54 + 1024 + 100},
        {"run-length, palette cut short", 1, 100, 54 + 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = Grey24(false);
        if (c.compression != 0) {  // 8 bits a pixel, a palette of 256
            file[28] = 8;
            file[30] = static_cast<std::uint8_t>(c.compression);
            for (int i = 0; i < 4; ++i)
                file[34 + i] = static_cast<std::uint8_t>(c.imageBytes >> (8 * i));
        }
        file.resize(c.cut);
        largeAllocations = 0;
        EXPECT_FALSE(raster::DecodeBmp(file.data(), file.size()));
        EXPECT_EQ(largeAllocations, 0);
    }
    // The same count sees the allocation of a picture that is read.
    const Bytes sound = Grey24(false);
    largeAllocations = 0;
    EXPECT_TRUE(raster::DecodeBmp(sound.data(), sound.size()));
    EXPECT_EQ(largeAllocations, 1);
}

}  // namespace
