// Reads screenshots of the Windows build running under Wine and says what is on them: where the
// title picture stands, whether the title text and the menu bar are there, and where to click.
//
//   wine_shot_check title <shot.bmp> <title.bmp>
//       The title screen: the title picture, the yellow "Press Attack" text below it and a menu
//       bar with two menus above the client area. Prints "client X Y" and "game X Y LEFT BOTTOM"
//       (a point on the Game menu's name, the name's left edge and the bar's bottom row).
//   wine_shot_check playing <shot.bmp> <title.bmp> <clientX> <clientY>
//       Play has begun: no title picture at its place and no title text.
//   wine_shot_check exit-item <shot.bmp> <LEFT> <BOTTOM>
//       The Game menu is open below the bar: prints "exit X Y", a point on its last item.
//   wine_shot_check present <shot.bmp> <W> <H>
//       The host probe's frame of W by H fills the client area exactly: prints "client X Y".
// Exit status 0 when the picture is as expected, 1 (with the reason on stderr) when it is not.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "raster/bmp.h"

namespace {

using raster::Bitmap;
using raster::Pixel;

int R(Pixel p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
int G(Pixel p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
int B(Pixel p) {
    return static_cast<int>(p & 0xFF);
}

Pixel At(const Bitmap& b, int x, int y) {
    return b.Contains(x, y) ? b.Row(y)[x] : 0;
}

bool IsLight(Pixel p) {
    return R(p) >= 0xB0 && G(p) >= 0xB0 && B(p) >= 0xB0;
}
bool IsDark(Pixel p) {
    return R(p) < 0x70 && G(p) < 0x70 && B(p) < 0x70;
}
// The title text's yellow, also where its edges blend into the black.
bool IsYellow(Pixel p) {
    return R(p) >= 0x80 && G(p) >= 0x80 && B(p) < 0x50 && std::abs(R(p) - G(p)) < 0x30;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "wine_shot_check: %s\n", why.c_str());
    return 1;
}

struct Point {
    int x = -1;
    int y = -1;
};

// The share of the title picture's opaque (not pure black) pixels that the screenshot shows
// unchanged with the picture's top-left corner at (x, y).
double TitleMatch(const Bitmap& shot, const Bitmap& title, int x, int y) {
    long opaque = 0;
    long same = 0;
    for (int ty = 0; ty < title.Height(); ++ty) {
        for (int tx = 0; tx < title.Width(); ++tx) {
            const Pixel p = title.Row(ty)[tx] & 0xFFFFFFu;
            if (p == 0) continue;
            ++opaque;
            if ((At(shot, x + tx, y + ty) & 0xFFFFFFu) == p) ++same;
        }
    }
    return opaque == 0 ? 0.0 : static_cast<double>(same) / static_cast<double>(opaque);
}

// Where the title picture stands in the screenshot: the place that shows the most of it, tried
// wherever its first opaque pixel appears.
Point FindTitle(const Bitmap& shot, const Bitmap& title, double& best) {
    int fx = -1;
    int fy = -1;
    for (int y = 0; y < title.Height() && fy < 0; ++y) {
        for (int x = 0; x < title.Width(); ++x) {
            if ((title.Row(y)[x] & 0xFFFFFFu) != 0) {
                fx = x;
                fy = y;
                break;
            }
        }
    }
    best = 0.0;
    Point where;
    if (fy < 0) return where;
    const Pixel first = title.Row(fy)[fx] & 0xFFFFFFu;
    for (int y = 0; y + title.Height() <= shot.Height(); ++y) {
        for (int x = 0; x + title.Width() <= shot.Width(); ++x) {
            if ((At(shot, x + fx, y + fy) & 0xFFFFFFu) != first) continue;
            const double m = TitleMatch(shot, title, x, y);
            if (m > best) {
                best = m;
                where = {x, y};
            }
        }
    }
    return where;
}

int CountYellow(const Bitmap& shot, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += IsYellow(At(shot, x, y)) ? 1 : 0;
    return n;
}

// Runs of columns holding dark pixels between rows top and bottom (exclusive), merged across
// gaps narrower than minGap: one run per word group.
std::vector<std::pair<int, int>> DarkColumnRuns(const Bitmap& shot, int left, int right, int top,
                                                int bottom, int minGap) {
    std::vector<std::pair<int, int>> runs;
    int gap = minGap;
    for (int x = left; x < right; ++x) {
        bool dark = false;
        for (int y = top; y < bottom && !dark; ++y) dark = IsDark(At(shot, x, y));
        if (dark) {
            if (gap >= minGap || runs.empty())
                runs.push_back({x, x});
            else
                runs.back().second = x;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return runs;
}

// The client area's top-left corner on the screen: the title picture stands at client row 90,
// and the client area begins right of the window's left border, the last column left of the
// picture that is lit almost all the way down (stars light single pixels only).
Point ClientOrigin(const Bitmap& shot, Point title) {
    Point origin{0, title.y - 90};
    for (int x = title.x - 1; x >= 0; --x) {
        int lit = 0;
        for (int y = origin.y; y < title.y; ++y) lit += IsDark(At(shot, x, y)) ? 0 : 1;
        if (lit * 10 >= 9 * (title.y - origin.y)) {
            origin.x = x + 1;
            break;
        }
    }
    return origin;
}

int CheckTitle(const Bitmap& shot, const Bitmap& title) {
    double match = 0.0;
    const Point t = FindTitle(shot, title, match);
    if (match < 0.9)
        return Fail("title picture not found (best match " + std::to_string(match) + ")");
    const Point client = ClientOrigin(shot, t);
    if (client.y < 1) return Fail("the title picture stands too high for a menu bar above it");

    // "Press Attack to begin!" at client (247, 250), one line of the 16-pixel font.
    const int yellow =
        CountYellow(shot, client.x + 240, client.y + 246, client.x + 460, client.y + 270);
    if (yellow < 150)
        return Fail("title text missing: " + std::to_string(yellow) + " yellow pixels");

    // The menu bar: light rows right above the client area, far right of the menu names.
    const int probeX = client.x + 400;
    int top = client.y - 1;
    while (top > 0 && !IsLight(At(shot, probeX, top))) --top;  // the client's border, if any
    const int bottom = top + 1;
    while (top > 0 && IsLight(At(shot, probeX, top - 1))) --top;
    if (bottom - top < 12)
        return Fail("no menu bar above the client area (light band of " +
                    std::to_string(bottom - top) + " rows)");
    const auto names = DarkColumnRuns(shot, client.x, client.x + 300, top, bottom, 8);
    if (names.size() != 2)
        return Fail("the menu bar shows " + std::to_string(names.size()) +
                    " names, not Game and Help");

    std::printf("client %d %d\n", client.x, client.y);
    // Where to click, then the name's left edge and the bar's bottom for finding the open menu.
    std::printf("game %d %d %d %d\n", (names[0].first + names[0].second) / 2, (top + bottom) / 2,
                names[0].first, bottom);
    return 0;
}

int CheckPlaying(const Bitmap& shot, const Bitmap& title, Point client) {
    // The title picture's place is computed from the client width, which this does not know;
    // look along its whole row instead.
    double best = 0.0;
    for (int x = client.x; x + title.Width() <= shot.Width(); ++x) {
        const double m = TitleMatch(shot, title, x, client.y + 90);
        if (m > best) best = m;
    }
    if (best > 0.2) return Fail("the title picture is still shown (" + std::to_string(best) + ")");
    const int yellow =
        CountYellow(shot, client.x + 240, client.y + 246, client.x + 460, client.y + 270);
    if (yellow >= 150) return Fail("the title text is still shown");
    return 0;
}

int FindExitItem(const Bitmap& shot, Point name, int barBottom) {
    // The open menu hangs below the bar from about the name's left edge; left of the item texts
    // lies a plain margin, which shows how far down the menu reaches.
    const int marginX = name.x - 2;
    int y = barBottom;
    for (int skip = 0; skip < 4 && !IsLight(At(shot, marginX, y)); ++skip) ++y;
    const int top = y;
    // Separators cross the margin in grey; the game's black below ends the menu.
    while (y < shot.Height() && !IsDark(At(shot, marginX, y))) ++y;
    const int bottom = y;
    if (bottom - top < 30) return Fail("no open menu below Game");
    // Its width: its first row is plain up to its right border.
    int right = marginX;
    while (right < shot.Width() && IsLight(At(shot, right, top))) ++right;

    // Text lines: runs of rows holding dark pixels right of the margin.
    std::vector<std::pair<int, int>> lines;
    bool inLine = false;
    for (int row = top; row < bottom; ++row) {
        bool dark = false;
        for (int x = name.x + 4; x < right && !dark; ++x) dark = IsDark(At(shot, x, row));
        if (dark && !inLine) lines.push_back({row, row});
        if (dark) lines.back().second = row;
        inLine = dark;
    }
    // Separators are thin rows; item texts are taller.
    std::vector<std::pair<int, int>> items;
    for (const auto& l : lines)
        if (l.second - l.first >= 4) items.push_back(l);
    if (items.size() != 3)
        return Fail("the Game menu shows " + std::to_string(items.size()) + " items, not 3");
    const auto& last = items.back();
    const auto words = DarkColumnRuns(shot, name.x + 4, right, last.first, last.second + 1, 8);
    if (words.empty()) return Fail("no text on the last item");
    std::printf("exit %d %d\n", (words[0].first + words[0].second) / 2,
                (last.first + last.second) / 2);
    return 0;
}

// The host probe's frame: red, green, blue and white quadrants of the client size. It must fill
// the client area exactly, the right way up, with its colours unchanged.
int CheckPresent(const Bitmap& shot, int w, int h) {
    const Pixel red = 0xFF0000;
    const Pixel green = 0x00FF00;
    const Pixel blue = 0x0000FF;
    const Pixel white = 0xFFFFFF;
    Point o;
    for (int y = 0; y < shot.Height() && o.y < 0; ++y) {
        for (int x = 0; x < shot.Width(); ++x) {
            if ((At(shot, x, y) & 0xFFFFFFu) == red) {
                o = {x, y};
                break;
            }
        }
    }
    if (o.y < 0) return Fail("no presented frame on the screen");
    struct Probe {
        int x;
        int y;
        Pixel want;
        const char* what;
    };
    const Probe probes[] = {
        {0, 0, red, "top-left corner"},
        {w / 2 - 1, h / 2 - 1, red, "end of the top-left quadrant"},
        {w / 2, 0, green, "start of the top-right quadrant"},
        {w - 1, 0, green, "top-right corner"},
        {0, h / 2, blue, "start of the bottom-left quadrant"},
        {0, h - 1, blue, "bottom-left corner"},
        {w / 2, h / 2, white, "start of the bottom-right quadrant"},
        {w - 1, h - 1, white, "bottom-right corner"},
    };
    for (const Probe& p : probes) {
        const Pixel got = At(shot, o.x + p.x, o.y + p.y) & 0xFFFFFFu;
        if (got != p.want) {
            char buf[160];
            std::snprintf(buf, sizeof buf, "%s at client (%d, %d): %06X, not %06X", p.what, p.x,
                          p.y, static_cast<unsigned>(got), static_cast<unsigned>(p.want));
            return Fail(buf);
        }
    }
    // Nothing of the frame spills past the client area.
    if ((At(shot, o.x + w, o.y) & 0xFFFFFFu) == green ||
        (At(shot, o.x, o.y + h) & 0xFFFFFFu) == blue)
        return Fail("the frame reaches past the client area");
    std::printf("client %d %d\n", o.x, o.y);
    return 0;
}

Bitmap Load(const char* path) {
    Bitmap b = raster::LoadBmp(path);
    if (!b) std::fprintf(stderr, "wine_shot_check: cannot read %s\n", path);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "title" && argc == 4) {
        const Bitmap shot = Load(argv[2]);
        const Bitmap title = Load(argv[3]);
        if (!shot || !title) return 1;
        return CheckTitle(shot, title);
    }
    if (what == "playing" && argc == 6) {
        const Bitmap shot = Load(argv[2]);
        const Bitmap title = Load(argv[3]);
        if (!shot || !title) return 1;
        return CheckPlaying(shot, title, {std::atoi(argv[4]), std::atoi(argv[5])});
    }
    if (what == "exit-item" && argc == 5) {
        const Bitmap shot = Load(argv[2]);
        if (!shot) return 1;
        return FindExitItem(shot, {std::atoi(argv[3]), 0}, std::atoi(argv[4]));
    }
    if (what == "present" && argc == 5) {
        const Bitmap shot = Load(argv[2]);
        if (!shot) return 1;
        return CheckPresent(shot, std::atoi(argv[3]), std::atoi(argv[4]));
    }
    std::fprintf(stderr,
                 "usage: wine_shot_check title SHOT TITLE | playing SHOT TITLE CX CY | "
                 "exit-item SHOT LEFT BOTTOM | present SHOT W H\n");
    return 2;
}
