// Holds the game's BMP reader to the Windows loader: for every NAME.bmp of a folder that
// bmp_oracle.exe has run over, decodes it with raster::LoadBmp and compares with NAME.bmp.px.
//
// - A file the loader reads must give the same picture here, pixel for pixel.
// - A file the loader refuses may be read here (the 52- and 56-byte headers, which Wine's loader
//   does not know and Windows' does).
// - A file named refused_*.bmp is one the reader refuses on purpose although Wine's loader may
//   make something of it (a file cut short, pixels inside the headers, a compression the depth
//   cannot have): it must be refused here.
// - Any other file must be read here: the hand-made made_*.bmp, the game's pictures, and the
//   fuzzer's finds, fuzzed_*.bmp (refused_fuzzed_*.bmp when refused).
//
// Wine's loader (8.0) reads three kinds of sound file wrongly where Windows does not: a top-down
// picture comes out black, the 3-byte palette of the OS/2 header has entries 1, 2 and the last
// garbled, and a 16-bit picture with bit fields goes through 5-5-5, so a field of another width
// (a 6-bit green) loses bits. For these, `--twins` first writes beside the file a twin the loader
// reads right (the rows stored bottom-up; the 40-byte header with a 4-byte palette; the same
// pixels and masks in 32-bit words), NAME.bmp.twin.bmp, and the file's picture is held to its
// twin's pixels instead.
//
// Usage: bmp_oracle_compare --twins FOLDER, then bmp_oracle.exe there, then
// bmp_oracle_compare FOLDER: one line a file; exits 0 when every file passes.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "raster/bmp.h"

namespace {

struct Dump {
    bool present = false;
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, top row first
};

using Bytes = std::vector<std::uint8_t>;

std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint32_t Le16(const std::uint8_t* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8;
}
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

Bytes ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The width of a mask's lowest run of bits, as the reader takes a channel.
int FieldWidth(std::uint32_t mask) {
    while (mask != 0 && (mask & 1) == 0) mask >>= 1;
    int width = 0;
    for (; mask & 1; mask >>= 1) ++width;
    return width;
}

// The twin of a 16-bit bit-field picture with a field of other than 5 bits: the same masks and
// pixels in 32-bit words, bottom-up, with the 40-byte header; empty for any other file or one not
// sound enough to have a twin.
Bytes Twin16BitFields(const Bytes& file) {
    if (file.size() < 66) return {};
    const std::uint32_t offset = Le32(&file[10]), header = Le32(&file[14]);
    if (header != 40 && header != 52 && header != 56 && header != 108 && header != 124) return {};
    if (Le16(&file[28]) != 16 || Le32(&file[30]) != 3) return {};
    const std::uint32_t masks[3] = {Le32(&file[54]), Le32(&file[58]), Le32(&file[62])};
    if (std::all_of(std::begin(masks), std::end(masks),
                    [](std::uint32_t m) { return FieldWidth(m) == 0 || FieldWidth(m) == 5; })) {
        return {};
    }
    const std::int32_t w = static_cast<std::int32_t>(Le32(&file[18]));
    const std::int32_t h = static_cast<std::int32_t>(Le32(&file[22]));
    if (w < 1 || w > 4096 || h == 0 || h < -4096 || h > 4096) return {};
    const std::size_t width = static_cast<std::size_t>(w);
    const std::size_t rows = static_cast<std::size_t>(h < 0 ? -h : h);
    const std::size_t stride = (width * 16 + 31) / 32 * 4;
    if (offset < 66 || offset > file.size() || stride * rows > file.size() - offset) return {};
    Bytes twin(66, 0);
    twin[0] = 'B';
    twin[1] = 'M';
    Set32(twin, 10, 66);
    Set32(twin, 14, 40);
    Set32(twin, 18, static_cast<std::uint32_t>(w));
    Set32(twin, 22, static_cast<std::uint32_t>(rows));  // bottom-up
    Set32(twin, 26, 1 | 32 << 16);                      // planes, bits
    Set32(twin, 30, 3);
    Set32(twin, 34, static_cast<std::uint32_t>(4 * width * rows));
    for (int i = 0; i < 3; ++i) Set32(twin, 54 + 4 * static_cast<std::size_t>(i), masks[i]);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t stored = h < 0 ? rows - 1 - r : r;  // the twin's r-th row from the bottom
        const std::uint8_t* in = &file[offset + stride * stored];
        for (std::size_t x = 0; x < width; ++x) {
            twin.push_back(in[2 * x]);
            twin.push_back(in[2 * x + 1]);
            twin.push_back(0);
            twin.push_back(0);
        }
    }
    Set32(twin, 2, static_cast<std::uint32_t>(twin.size()));
    return twin;
}

// The twin of a 16-bit bit-field picture (above), of a top-down plain or bit-field picture, of an
// OS/2 palette picture, or of one with the 52- or 56-byte header (given the 108-byte one); empty
// when the file is none of these or is not sound enough to have one.
Bytes Twin(const Bytes& given) {
    if (given.size() < 26 || given[0] != 'B' || given[1] != 'M') return {};
    if (Bytes twin = Twin16BitFields(given); !twin.empty()) return twin;
    Bytes file = given;
    std::uint32_t offset = Le32(&file[10]);
    std::uint32_t header = Le32(&file[14]);
    if ((header == 52 || header == 56) && file.size() >= 14 + header && offset >= 14 + header) {
        file.insert(file.begin() + 14 + header, 108 - header, 0);
        offset += 108 - header;
        header = 108;
        Set32(file, 10, offset);
        Set32(file, 14, header);
        Set32(file, 2, static_cast<std::uint32_t>(file.size()));
    }
    if (header == 12) {
        const std::uint32_t w = Le16(&file[18]), h = Le16(&file[20]), bits = Le16(&file[24]);
        if (bits != 1 && bits != 4 && bits != 8) return {};
        const std::size_t colours = std::size_t{1} << bits;
        const std::size_t pixels = (w * bits + 31) / 32 * 4 * std::size_t{h};
        if (26 + 3 * colours > file.size() || offset > file.size() ||
            pixels > file.size() - offset) {
            return {};
        }
        Bytes twin(54, 0);
        twin[0] = 'B';
        twin[1] = 'M';
        Set32(twin, 10, static_cast<std::uint32_t>(54 + 4 * colours));
        Set32(twin, 14, 40);
        Set32(twin, 18, w);
        Set32(twin, 22, h);
        Set32(twin, 26, 1 | bits << 16);  // planes, bits
        for (std::size_t i = 0; i < colours; ++i) {
            twin.insert(twin.end(), file.begin() + static_cast<std::ptrdiff_t>(26 + 3 * i),
                        file.begin() + static_cast<std::ptrdiff_t>(29 + 3 * i));
            twin.push_back(0);
        }
        twin.insert(twin.end(), file.begin() + offset,
                    file.begin() + offset + static_cast<std::ptrdiff_t>(pixels));
        Set32(twin, 2, static_cast<std::uint32_t>(twin.size()));
        return twin;
    }
    if (header < 40 || file.size() < 14 + std::size_t{header}) return {};
    const std::int32_t w = static_cast<std::int32_t>(Le32(&file[18]));
    const std::int32_t h = static_cast<std::int32_t>(Le32(&file[22]));
    const std::uint32_t bits = Le16(&file[28]), compression = Le32(&file[30]);
    if (h >= 0) return file.size() != given.size() ? file : Bytes{};
    if (h < -4096 || w < 1 || w > 4096 || bits == 0 || bits > 32 ||
        (compression != 0 && compression != 3)) {
        return {};
    }
    const std::size_t stride = (static_cast<std::size_t>(w) * bits + 31) / 32 * 4;
    const std::size_t rows = static_cast<std::size_t>(-h);
    if (offset > file.size() || stride * rows > file.size() - offset) return {};
    Bytes twin = file;  // the rows reversed
    Set32(twin, 22, static_cast<std::uint32_t>(-h));
    for (std::size_t r = 0; r < rows; ++r)
        std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(offset + stride * r), stride,
                    twin.begin() + static_cast<std::ptrdiff_t>(offset + stride * (rows - 1 - r)));
    return twin;
}

Dump ReadDump(const std::filesystem::path& path) {
    Dump dump;
    const Bytes bytes = ReadFile(path);
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "ZXPX") return dump;
    dump.width = static_cast<int>(Le32(bytes.data() + 4));
    dump.height = static_cast<int>(Le32(bytes.data() + 8));
    if (dump.width < 0 || dump.height < 0) return dump;
    const std::size_t count =
        static_cast<std::size_t>(dump.width) * static_cast<std::size_t>(dump.height);
    if (bytes.size() != 12 + 4 * count) return dump;
    for (std::size_t i = 0; i < count; ++i) dump.pixels.push_back(Le32(bytes.data() + 12 + 4 * i));
    dump.present = true;
    return dump;
}

// "" when the picture and the loader's pixels agree, else what differs.
std::string Differences(const raster::Bitmap& b, const Dump& dump) {
    if (b.Width() != dump.width || b.Height() != dump.height) {
        return "size " + std::to_string(b.Width()) + "x" + std::to_string(b.Height()) +
               ", the loader's " + std::to_string(dump.width) + "x" + std::to_string(dump.height);
    }
    std::string out;
    int wrong = 0;
    for (int y = 0; y < b.Height(); ++y) {
        for (int x = 0; x < b.Width(); ++x) {
            const std::uint32_t want =
                dump.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(b.Width()) +
                            static_cast<std::size_t>(x)] &
                0xFFFFFFu;  // GetDIBits passes a 32-bit file's fourth byte through
            const std::uint32_t got = b.Row(y)[x];
            if (got == want) continue;
            if (++wrong <= 4) {
                char text[80];
                std::snprintf(text, sizeof text, " (%d,%d) %06X, the loader's %06X", x, y, got,
                              want);
                out += text;
            }
        }
    }
    if (wrong == 0) return "";
    return std::to_string(wrong) + " pixels differ:" + out;
}

}  // namespace

int main(int argc, char** argv) {
    const bool twins = argc == 3 && std::string(argv[1]) == "--twins";
    if (argc != 2 && !twins) {
        std::fprintf(stderr, "usage: %s [--twins] FOLDER\n", argv[0]);
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[argc - 1]))
        if (entry.path().extension() == ".bmp") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    if (twins) {
        int written = 0;
        for (const auto& file : files) {
            if (file.filename().string().rfind("refused_", 0) == 0) continue;
            const Bytes twin = Twin(ReadFile(file));
            if (twin.empty()) continue;
            std::ofstream(file.string() + ".twin.bmp", std::ios::binary)
                .write(reinterpret_cast<const char*>(twin.data()),
                       static_cast<std::streamsize>(twin.size()));
            ++written;
        }
        std::printf("bmp_oracle_compare: %d twins written\n", written);
        return 0;
    }
    int failed = 0;
    int same = 0;
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        const bool twinned = std::filesystem::exists(file.string() + ".twin.bmp.px");
        const Dump dump = ReadDump(file.string() + (twinned ? ".twin.bmp.px" : ".px"));
        const raster::Bitmap bitmap = raster::LoadBmp(file.string());
        const bool loaderRead = dump.present && dump.width > 0;
        const bool mustRefuse = name.rfind("refused_", 0) == 0;
        std::string verdict;
        bool ok = true;
        if (!dump.present) {
            verdict = "no pixels from the loader";
            ok = false;
        } else if (mustRefuse) {
            ok = !bitmap;
            verdict = std::string(ok ? "refused" : "READ, but should be refused") +
                      (loaderRead ? " (the loader reads it)" : " (so does the loader)");
        } else if (!bitmap) {
            verdict = loaderRead ? "REFUSED, but the loader reads it" : "REFUSED by both";
            ok = false;
        } else if (!loaderRead) {
            verdict = "read; the loader refuses it";
        } else {
            const std::string diff = Differences(bitmap, dump);
            ok = diff.empty();
            verdict = (ok ? "same pixels" : "DIFFERS: " + diff) + (twinned ? " (as its twin)" : "");
            same += ok;
        }
        failed += !ok;
        std::printf("%-44s %s\n", name.c_str(), verdict.c_str());
    }
    std::printf("bmp_oracle_compare: %zu files, %d with the loader's pixels, %d failed\n",
                files.size(), same, failed);
    return files.empty() || failed != 0 ? 1 : 0;
}
