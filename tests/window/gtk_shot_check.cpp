// Reads screenshots of the Linux program and says whether they show what they should. The
// client area's top-left corner on the screen is given; it is 634 by 436 pixels.
//
//   gtk_shot_check title <shot.bmp> <title.bmp> <clientX> <clientY>
//       The title screen: the title picture at its place, the yellow "Press Attack to begin!"
//       at (247, 250), stars, and a menu bar above the client area with the names Game and
//       Help. Prints "game X Y" and "help X Y": a point on each menu's name.
//   gtk_shot_check playing <shot.bmp> <title.bmp> <clientX> <clientY>
//       Play has begun: neither the title picture nor its text is left, the status line is up.
//   gtk_shot_check frame <shot.bmp> <clientX> <clientY>
//       The host probe's frame, every pixel as presented, under the menu bar; prints the
//       names' points as the title check does.
//   gtk_shot_check menu <shot.bmp> <clientX> <clientY> <nameX>
//       A menu hangs open below the bar under the name at nameX: prints "item N X Y" for each
//       of its items, top to bottom.
// Exit status 0 when the picture is as expected, 1 (with the reason on stderr) when not.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "raster/bmp.h"

namespace {

using raster::Bitmap;
using raster::Pixel;

constexpr int kClientWidth = 634;
constexpr int kClientHeight = 436;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

Rgb At(const Bitmap& shot, int x, int y) {
    const Pixel p = shot.Contains(x, y) ? shot.Row(y)[x] : 0;
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}

bool IsBlack(Rgb c) {
    return c.r == 0 && c.g == 0 && c.b == 0;
}
bool IsLight(Rgb c) {
    return c.r >= 0xC0 && c.g >= 0xC0 && c.b >= 0xC0;
}
bool IsInk(Rgb c) {
    return c.r < 0x80 && c.g < 0x80 && c.b < 0x80;
}
bool IsYellow(Rgb c) {
    return c.r >= 0x80 && c.g >= 0x80 && c.b < 0x50;
}
bool IsCyan(Rgb c) {
    return c.r < 0x50 && c.g >= 0x80 && c.b >= 0x80;
}
// The stars are shades of grey from 105 to 255.
bool IsStar(Rgb c) {
    return c.r == c.g && c.g == c.b && c.r >= 100;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "gtk_shot_check: %s\n", why.c_str());
    return 1;
}

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0;
    bool Has(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Of the title picture's opaque pixels, the share the screenshot shows unchanged with its
// corner at (x, y): sprites are copied exactly where they are not black.
double TitleShown(const Bitmap& shot, const Bitmap& title, int x, int y) {
    long opaque = 0;
    long same = 0;
    for (int ty = 0; ty < title.Height(); ++ty) {
        for (int tx = 0; tx < title.Width(); ++tx) {
            const Pixel p = title.Row(ty)[tx] & 0xFFFFFFu;
            if (p == 0) continue;
            ++opaque;
            const Pixel s = shot.Contains(x + tx, y + ty) ? shot.Row(y + ty)[x + tx] : 0;
            if ((s & 0xFFFFFFu) == p) ++same;
        }
    }
    return opaque == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(opaque);
}

template <typename Test>
int Count(const Bitmap& shot, const Box& box, Test test) {
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) n += test(At(shot, x, y)) ? 1 : 0;
    return n;
}

// Runs of columns with ink between two rows, joined across gaps narrower than minGap: one run
// per word group.
std::vector<std::pair<int, int>> InkRuns(const Bitmap& shot, const Box& box, int minGap) {
    std::vector<std::pair<int, int>> runs;
    int gap = minGap;
    for (int x = box.left; x < box.right; ++x) {
        bool ink = false;
        for (int y = box.top; y < box.bottom && !ink; ++y) ink = IsInk(At(shot, x, y));
        if (!ink) {
            ++gap;
            continue;
        }
        if (runs.empty() || gap >= minGap) {
            runs.push_back({x, x});
        } else {
            runs.back().second = x;
        }
        gap = 0;
    }
    return runs;
}

// The title text's place: where its first yellow column and row are.
Box TextBox(int cx, int cy) {
    return {cx + 240, cy + 244, cx + 480, cy + 272};
}

// The menu bar: a light band right above the client area, with two names on it.
int CheckMenuBar(const Bitmap& shot, int cx, int cy) {
    int barTop = cy;
    while (barTop > 0 && IsLight(At(shot, cx + kClientWidth - 20, barTop - 1))) --barTop;
    if (cy - barTop < 15) return Fail("no menu bar above the client area");
    const auto names = InkRuns(shot, {cx, barTop, cx + kClientWidth, cy}, 8);
    if (names.size() != 2) {
        return Fail("the menu bar shows " + std::to_string(names.size()) + " names, not 2");
    }
    const char* labels[] = {"game", "help"};
    for (int i = 0; i < 2; ++i) {
        std::printf("%s %d %d\n", labels[i], (names[i].first + names[i].second) / 2,
                    (barTop + cy) / 2);
    }
    return 0;
}

// The host probe's frame: each pixel holds its own client x and y, so any shift, cut or swap
// of colour channels on the way to the screen shows.
int CheckFrame(const Bitmap& shot, int cx, int cy) {
    int wrong = 0;
    for (int y = 0; y < kClientHeight; ++y) {
        for (int x = 0; x < kClientWidth; ++x) {
            const Rgb c = At(shot, cx + x, cy + y);
            if (c.r != (x & 0xFF) || c.g != (y & 0xFF) || c.b != (0x80 | (x >> 8))) ++wrong;
        }
    }
    if (wrong > 0) return Fail(std::to_string(wrong) + " pixels of the frame are not as presented");
    return CheckMenuBar(shot, cx, cy);
}

int CheckTitle(const Bitmap& shot, const Bitmap& title, int cx, int cy) {
    const int titleX = cx + kClientWidth / 2 - 243;
    const int titleY = cy + 90;
    const double shown = TitleShown(shot, title, titleX, titleY);
    if (shown < 0.95) {
        return Fail("the title picture is not at client (" + std::to_string(titleX - cx) +
                    ", 90): " + std::to_string(shown) + " of it shown");
    }

    const Box text = TextBox(cx, cy);
    int left = text.right;
    int top = text.bottom;
    int yellow = 0;
    for (int y = text.top; y < text.bottom; ++y) {
        for (int x = text.left; x < text.right; ++x) {
            if (!IsYellow(At(shot, x, y))) continue;
            ++yellow;
            left = std::min(left, x);
            top = std::min(top, y);
        }
    }
    if (yellow < 150) return Fail("title text missing: " + std::to_string(yellow) + " yellow");
    // The text's cell starts at (247, 250); its ink starts a pixel or two in.
    if (left - cx < 247 || left - cx > 251 || top - cy < 250 || top - cy > 254) {
        return Fail("title text starts at client (" + std::to_string(left - cx) + ", " +
                    std::to_string(top - cy) + "), not near (247, 250)");
    }

    // Stars everywhere but under the picture, the text and the ship.
    const Box picture{titleX, titleY, titleX + title.Width(), titleY + title.Height()};
    const Box ship{cx + 310, cy + 360, cx + 335, cy + 400};
    int stars = 0;
    for (int y = cy; y < cy + kClientHeight; ++y) {
        for (int x = cx; x < cx + kClientWidth; ++x) {
            if (picture.Has(x, y) || text.Has(x, y) || ship.Has(x, y)) continue;
            stars += IsStar(At(shot, x, y)) ? 1 : 0;
        }
    }
    if (stars < 60) return Fail("only " + std::to_string(stars) + " star pixels");

    return CheckMenuBar(shot, cx, cy);
}

int CheckPlaying(const Bitmap& shot, const Bitmap& title, int cx, int cy) {
    const double shown = TitleShown(shot, title, cx + kClientWidth / 2 - 243, cy + 90);
    if (shown > 0.2) return Fail("the title picture is still up: " + std::to_string(shown));
    const int yellow = Count(shot, TextBox(cx, cy), IsYellow);
    if (yellow >= 50) return Fail("the title text is still up");
    // The labels of the status line are cyan, along the bottom.
    const int cyan =
        Count(shot, {cx, cy + kClientHeight - 20, cx + kClientWidth, cy + kClientHeight}, IsCyan);
    if (cyan < 100) return Fail("no status line: " + std::to_string(cyan) + " cyan pixels");
    return 0;
}

int ListMenu(const Bitmap& shot, int cx, int cy, int nameX) {
    // The open menu is light and hangs over the black client area below the name.
    int top = cy;
    while (top < cy + 8 && !IsLight(At(shot, nameX, top))) ++top;
    int bottom = top;
    while (bottom < cy + kClientHeight && !IsBlack(At(shot, nameX, bottom))) ++bottom;
    if (bottom - top < 30) return Fail("no open menu below the name");
    int left = nameX;
    while (left > cx && !IsBlack(At(shot, left - 1, top + 4))) --left;
    int right = nameX;
    while (right < shot.Width() && !IsBlack(At(shot, right, top + 4))) ++right;

    // Item texts are rows with ink; a separator is a thin light-grey line, not ink.
    std::vector<std::pair<int, int>> rows;
    bool inText = false;
    for (int y = top; y < bottom; ++y) {
        bool ink = false;
        for (int x = left + 2; x < right - 2 && !ink; ++x) ink = IsInk(At(shot, x, y));
        if (ink && !inText) rows.push_back({y, y});
        if (ink) rows.back().second = y;
        inText = ink;
    }
    if (rows.empty()) return Fail("the open menu shows no items");
    int n = 0;
    for (const auto& [first, last] : rows) {
        const auto words = InkRuns(shot, {left + 2, first, right - 2, last + 1}, 8);
        if (words.empty()) continue;
        std::printf("item %d %d %d\n", n++, (words[0].first + words[0].second) / 2,
                    (first + last) / 2);
    }
    return 0;
}

Bitmap Load(const char* path) {
    Bitmap b = raster::LoadBmp(path);
    if (!b) std::fprintf(stderr, "gtk_shot_check: cannot read %s\n", path);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if ((what == "title" || what == "playing") && argc == 6) {
        const Bitmap shot = Load(argv[2]);
        const Bitmap title = Load(argv[3]);
        if (!shot || !title) return 1;
        const int cx = std::atoi(argv[4]);
        const int cy = std::atoi(argv[5]);
        return what == "title" ? CheckTitle(shot, title, cx, cy)
                               : CheckPlaying(shot, title, cx, cy);
    }
    if (what == "frame" && argc == 5) {
        const Bitmap shot = Load(argv[2]);
        if (!shot) return 1;
        return CheckFrame(shot, std::atoi(argv[3]), std::atoi(argv[4]));
    }
    if (what == "menu" && argc == 6) {
        const Bitmap shot = Load(argv[2]);
        if (!shot) return 1;
        return ListMenu(shot, std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    }
    std::fprintf(stderr,
                 "usage: gtk_shot_check title|playing SHOT TITLE CX CY | frame SHOT CX CY | "
                 "menu SHOT CX CY NAMEX\n");
    return 2;
}
