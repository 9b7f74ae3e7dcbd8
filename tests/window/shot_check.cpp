// Reads screenshots of the game's window, the Linux build's or the Windows build's under Wine,
// and says whether they show what they should. W and H are the client area's size; CX and CY its
// top-left corner on the screen. Where the corner is left out, it is found on the screenshot.
//
//   shot_check title <shot.bmp> <title.bmp> W H [CX CY]
//       The title screen: the title picture at its place, the yellow "Press Attack to begin!"
//       at (247, 250), stars, and a menu bar above the client area with two names.
//       Prints "client X Y" and, for the Game and Help menus, "game X Y LEFT" and
//       "help X Y LEFT": a point on the name and the name's left edge.
//   shot_check frame <shot.bmp> W H [CX CY]
//       The host probe's frame, every pixel as presented, filling the client area exactly, under
//       the menu bar; prints what the title check prints.
//   shot_check scaled <shot.bmp> W H S
//       The host probe's frame enlarged S times on a HiDPI screen, pixel for pixel: each of its
//       pixels an S by S square of exactly its own colour, with no smoothing between them.
//   shot_check squares <shot.bmp> CX CY W H S <out.bmp>
//       A client area of W by H enlarged S times at (CX, CY): every one of its pixels an S by S
//       square of one colour. Writes the W by H picture the squares make to out.bmp.
//   shot_check title-client <client.bmp> <title.bmp> W H
//       The title screen as the title check sees it, on a picture of the client area alone (as
//       squares writes it): no menu bar to look for.
//   shot_check menu <shot.bmp> CX CY LEFT
//       A menu hangs open below the bar under the name whose left edge is at LEFT: prints
//       "item N X Y" for each of its items, top to bottom.
//   shot_check playing <shot.bmp> <title.bmp> CX CY W H
//       Play has begun: neither the title picture nor its text is left, and the status line reads
//       "Shields: 30" in green, a full LimitBreak bar, "Weapon: Power Repeater" and "Score: 0".
//   shot_check combat <shot.bmp> <alien.bmp> CX CY W H
//       An alien is in the client area with its health bar under it, and the status line's
//       score is no longer "0". Prints "alien X Y" in client coordinates.
//   shot_check ship <shot.bmp> <ship.bmp> CX CY W H [FROMX FROMY]
//       Prints "ship X Y", where the player's ship is in client coordinates. With a place it
//       came from, nothing of it may be left there.
//   shot_check differing <a.bmp> <b.bmp> AX AY BX BY W H
//       Compares the W by H rectangle at (AX, AY) of one shot with the one at (BX, BY) of the
//       other, as a dialog or box of one program against the same of another: prints
//       "differing N", the number of pixels that are not the same.
// Exit status 0 when the picture is as expected, 1 (with the reason on stderr) when not.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "raster/bmp.h"
#include "raster/text.h"

namespace {

using raster::Bitmap;
using raster::Pixel;

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

constexpr Rgb kCyan{0, 255, 255};
constexpr Rgb kGreen{0, 255, 0};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kMagenta{255, 0, 255};

Rgb At(const Bitmap& shot, int x, int y) {
    const Pixel p = shot.Contains(x, y) ? shot.Row(y)[x] : 0;
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}

bool IsLight(Rgb c) {
    return c.r >= 0xB0 && c.g >= 0xB0 && c.b >= 0xB0;
}
// Menu text, also where its edges blend into the light background.
bool IsDark(Rgb c) {
    return c.r < 0x70 && c.g < 0x70 && c.b < 0x70;
}
// A menu's background, borders and separators: light or middle grey.
bool IsMenuPaint(Rgb c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) <= 0x10 && c.r >= 0x60 &&
           c.g >= 0x60 && c.b >= 0x60;
}
// The title text's yellow, also where its edges blend into the black.
bool IsYellowish(Rgb c) {
    return c.r >= 0x80 && c.g >= 0x80 && c.b < 0x50 && std::abs(c.r - c.g) < 0x30;
}
// The stars are shades of grey from 105 to 255.
bool IsStar(Rgb c) {
    return c.r == c.g && c.g == c.b && c.r >= 100;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "shot_check: %s\n", why.c_str());
    return 1;
}

struct Point {
    int x = -1;
    int y = -1;
};

struct Box {
    int left = 0;
    int top = 0;
    int right = 0;  // exclusive
    int bottom = 0;
    bool Has(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The client area on the screen.
struct Client {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

template <typename Test>
int Count(const Bitmap& shot, const Box& box, Test test) {
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) n += test(At(shot, x, y)) ? 1 : 0;
    return n;
}

// A picture's opaque (not pure black) pixels, as sprites are copied exactly where they are not
// black: the share of them the screenshot shows unchanged with the picture's corner at (x, y).
class Sprite {
public:
    // Rows first to last (exclusive) of the picture.
    Sprite(const Bitmap& picture, int first, int last) : height_(last - first) {
        for (int y = first; y < last; ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                const Pixel p = picture.Row(y)[x] & 0xFFFFFFu;
                if (p != 0) opaque_.push_back({x, y - first, p});
            }
        }
        width_ = picture.Width();
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

    double Shown(const Bitmap& shot, int x, int y) const {
        if (opaque_.empty()) return 0.0;
        long same = 0;
        for (const Dot& d : opaque_) {
            const Pixel s = shot.Contains(x + d.x, y + d.y) ? shot.Row(y + d.y)[x + d.x] : 0;
            if ((s & 0xFFFFFFu) == d.p) ++same;
        }
        return static_cast<double>(same) / static_cast<double>(opaque_.size());
    }

    // The corner inside the box that shows the most of the picture, tried wherever one of a few
    // anchor pixels of it appears. One anchor is not enough: a missile's lock-on marker covers an
    // alien's top-left corner, where its first opaque pixel lies, from the marker's second frame
    // on, and an alien seen only there is not seen at all while any missile aims at it.
    Point Find(const Bitmap& shot, const Box& box, double& best) const {
        best = 0.0;
        Point where;
        if (opaque_.empty()) return where;
        std::vector<const Dot*> anchors;
        for (std::size_t k = 0; k < kAnchors; ++k) {
            anchors.push_back(&opaque_[k * (opaque_.size() - 1) / (kAnchors - 1)]);
        }
        for (int y = box.top; y + height_ <= box.bottom; ++y) {
            for (int x = box.left; x + width_ <= box.right; ++x) {
                bool anchored = false;
                for (const Dot* a : anchors) {
                    if (shot.Contains(x + a->x, y + a->y) &&
                        (shot.Row(y + a->y)[x + a->x] & 0xFFFFFFu) == a->p) {
                        anchored = true;
                        break;
                    }
                }
                if (!anchored) continue;
                const double shown = Shown(shot, x, y);
                if (shown > best) {
                    best = shown;
                    where = {x, y};
                }
            }
        }
        return where;
    }

private:
    // Spread over the picture in row order, first and last opaque pixels included.
    static constexpr std::size_t kAnchors = 9;
    struct Dot {
        int x;
        int y;
        Pixel p;
    };
    std::vector<Dot> opaque_;
    int width_ = 0;
    int height_ = 0;
};

// Runs of columns with dark pixels inside the box, joined across gaps narrower than minGap: one
// run per word group.
std::vector<std::pair<int, int>> DarkRuns(const Bitmap& shot, const Box& box, int minGap) {
    std::vector<std::pair<int, int>> runs;
    int gap = minGap;
    for (int x = box.left; x < box.right; ++x) {
        bool dark = false;
        for (int y = box.top; y < box.bottom && !dark; ++y) dark = IsDark(At(shot, x, y));
        if (!dark) {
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
Box TextBox(const Client& c) {
    return {c.x + 240, c.y + 244, c.x + 480, c.y + 272};
}

// The menu bar: a light band right above the client area, with two names on it. The band is
// measured far right of the names, over a border row or two if the window has them.
int CheckMenuBar(const Bitmap& shot, const Client& c) {
    const int probeX = c.x + c.w - 20;
    int top = c.y - 1;
    for (int skip = 0; skip < 2 && top > 0 && !IsLight(At(shot, probeX, top)); ++skip) --top;
    const int bottom = top + 1;
    while (top > 0 && IsLight(At(shot, probeX, top - 1))) --top;
    if (bottom - top < 15) {
        return Fail("no menu bar above the client area (a light band of " +
                    std::to_string(bottom - top) + " rows)");
    }
    const auto names = DarkRuns(shot, {c.x, top, c.x + c.w, bottom}, 8);
    if (names.size() != 2) {
        return Fail("the menu bar shows " + std::to_string(names.size()) + " names, not 2");
    }
    std::printf("client %d %d\n", c.x, c.y);
    const char* labels[] = {"game", "help"};
    for (int i = 0; i < 2; ++i) {
        std::printf("%s %d %d %d\n", labels[i], (names[i].first + names[i].second) / 2,
                    (top + bottom) / 2, names[i].first);
    }
    return 0;
}

// The client area's left edge when only the title picture shows where it is: the picture stands
// at client row 90, and the client area begins right of the window's left border, the last
// column left of the picture that is lit almost all the way down (stars light single pixels).
int ClientLeft(const Bitmap& shot, Point title, int clientY) {
    for (int x = title.x - 1; x >= 0; --x) {
        int lit = 0;
        for (int y = clientY; y < title.y; ++y) lit += IsDark(At(shot, x, y)) ? 0 : 1;
        if (lit * 10 >= 9 * (title.y - clientY)) return x + 1;
    }
    return 0;
}

int CheckTitle(const Bitmap& shot, const Bitmap& titleBmp, Client c, bool found,
               bool withMenuBar = true) {
    const Sprite title(titleBmp, 0, titleBmp.Height());
    if (!found) {
        double match = 0.0;
        const Point t = title.Find(shot, {0, 0, shot.Width(), shot.Height()}, match);
        if (match < 0.9)
            return Fail("title picture not found (best match " + std::to_string(match) + ")");
        c.y = t.y - 90;
        if (c.y < 1) return Fail("the title picture stands too high for a menu bar above it");
        c.x = ClientLeft(shot, t, c.y);
    }
    const int titleX = c.x + c.w / 2 - 243;
    const int titleY = c.y + 90;
    const double shown = title.Shown(shot, titleX, titleY);
    if (shown < 0.95) {
        return Fail("the title picture is not at client (" + std::to_string(titleX - c.x) +
                    ", 90): " + std::to_string(shown) + " of it shown");
    }

    const Box text = TextBox(c);
    int left = text.right;
    int top = text.bottom;
    int yellow = 0;
    for (int y = text.top; y < text.bottom; ++y) {
        for (int x = text.left; x < text.right; ++x) {
            if (!IsYellowish(At(shot, x, y))) continue;
            ++yellow;
            left = std::min(left, x);
            top = std::min(top, y);
        }
    }
    if (yellow < 150) return Fail("title text missing: " + std::to_string(yellow) + " yellow");
    // The text's cell starts at (247, 250); its ink starts a pixel or two in.
    if (left - c.x < 247 || left - c.x > 251 || top - c.y < 250 || top - c.y > 254) {
        return Fail("title text starts at client (" + std::to_string(left - c.x) + ", " +
                    std::to_string(top - c.y) + "), not near (247, 250)");
    }

    // Stars everywhere but under the picture, the text and the ship.
    const Box picture{titleX, titleY, titleX + title.Width(), titleY + title.Height()};
    const Box ship{c.x + 310, c.y + 360, c.x + 335, c.y + 400};
    int stars = 0;
    for (int y = c.y; y < c.y + c.h; ++y) {
        for (int x = c.x; x < c.x + c.w; ++x) {
            if (picture.Has(x, y) || text.Has(x, y) || ship.Has(x, y)) continue;
            stars += IsStar(At(shot, x, y)) ? 1 : 0;
        }
    }
    if (stars < 60) return Fail("only " + std::to_string(stars) + " star pixels");

    if (!withMenuBar) {
        std::printf("client %d %d\n", c.x, c.y);
        return 0;
    }
    return CheckMenuBar(shot, c);
}

// The host probe's frame: each pixel holds its own client x and y, so any shift, cut or swap of
// colour channels on the way to the screen shows.
Rgb ProbeColour(int x, int y) {
    return {x & 0xFF, y & 0xFF, 0x80 | (x >> 8)};
}

int CheckFrame(const Bitmap& shot, Client c, bool found) {
    if (!found) {
        // The first pixel of the frame's top-left colour with its right and lower neighbours.
        c.y = -1;
        for (int y = 0; y < shot.Height() && c.y < 0; ++y) {
            for (int x = 0; x < shot.Width(); ++x) {
                if (At(shot, x, y) == ProbeColour(0, 0) &&
                    At(shot, x + 1, y) == ProbeColour(1, 0) &&
                    At(shot, x, y + 1) == ProbeColour(0, 1)) {
                    c.x = x;
                    c.y = y;
                    break;
                }
            }
        }
        if (c.y < 0) return Fail("no presented frame on the screen");
    }
    int wrong = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            wrong += At(shot, c.x + x, c.y + y) == ProbeColour(x, y) ? 0 : 1;
    if (wrong > 0) return Fail(std::to_string(wrong) + " pixels of the frame are not as presented");
    // Nothing of it spills past the client area.
    if (At(shot, c.x + c.w, c.y) == ProbeColour(c.w, 0) ||
        At(shot, c.x, c.y + c.h) == ProbeColour(0, c.h)) {
        return Fail("the frame reaches past the client area");
    }
    return CheckMenuBar(shot, c);
}

int CheckScaledFrame(const Bitmap& shot, int w, int h, int s) {
    if (s < 1) return Fail("no scale");
    Point corner;
    for (int y = 0; y < shot.Height() && corner.y < 0; ++y) {
        for (int x = 0; x < shot.Width(); ++x) {
            if (At(shot, x, y) == ProbeColour(0, 0) && At(shot, x + s, y) == ProbeColour(1, 0) &&
                At(shot, x, y + s) == ProbeColour(0, 1)) {
                corner = {x, y};
                break;
            }
        }
    }
    if (corner.y < 0)
        return Fail("no frame enlarged " + std::to_string(s) + " times on the screen");
    int wrong = 0;
    for (int y = 0; y < h * s; ++y)
        for (int x = 0; x < w * s; ++x)
            wrong += At(shot, corner.x + x, corner.y + y) == ProbeColour(x / s, y / s) ? 0 : 1;
    if (wrong > 0) {
        return Fail(std::to_string(wrong) + " pixels of the frame enlarged " + std::to_string(s) +
                    " times are not their pixel's colour");
    }
    std::printf("client %d %d\n", corner.x, corner.y);
    return 0;
}

int CheckSquares(const Bitmap& shot, Point corner, int w, int h, int s, const char* out) {
    if (w < 1 || h < 1 || s < 1) return Fail("no client size or scale");
    if (corner.x < 0 || corner.y < 0 || corner.x + w * s > shot.Width() ||
        corner.y + h * s > shot.Height()) {
        return Fail("the enlarged client area does not fit on the screen");
    }
    Bitmap client(w, h);
    int mixed = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Pixel p = shot.Row(corner.y + y * s)[corner.x + x * s];
            bool same = true;
            for (int dy = 0; dy < s; ++dy)
                for (int dx = 0; dx < s; ++dx)
                    same = same && shot.Row(corner.y + y * s + dy)[corner.x + x * s + dx] == p;
            mixed += same ? 0 : 1;
            client.Row(y)[x] = p;
        }
    }
    if (mixed > 0) {
        return Fail(std::to_string(mixed) + " pixels of the client area are not " +
                    std::to_string(s) + " by " + std::to_string(s) + " squares of one colour");
    }
    if (!raster::SaveBmp(out, client)) return Fail(std::string("cannot write ") + out);
    return 0;
}

int ListMenu(const Bitmap& shot, int cx, int cy, int nameLeft) {
    // The open menu is light and hangs over the client area below the name; left of the item
    // texts lies a plain margin, which shows how far down it reaches: separators and borders
    // cross it in grey, and what lies below is the client area's, black or coloured.
    const int marginX = nameLeft - 2;
    if (marginX < cx) return Fail("the name's left edge lies outside the client area's columns");
    int top = cy;
    while (top < cy + 8 && !IsLight(At(shot, marginX, top))) ++top;
    int bottom = top;
    while (bottom < shot.Height() && IsMenuPaint(At(shot, marginX, bottom))) ++bottom;
    if (bottom - top < 30) return Fail("no open menu below the name");
    int right = marginX;
    while (right < shot.Width() && IsMenuPaint(At(shot, right, top + 4))) ++right;

    // Item texts are rows with dark ink; separators are thin rows at most.
    std::vector<std::pair<int, int>> rows;
    bool inText = false;
    for (int y = top; y < bottom; ++y) {
        bool ink = false;
        for (int x = marginX + 2; x < right - 2 && !ink; ++x) ink = IsDark(At(shot, x, y));
        if (ink && !inText) rows.push_back({y, y});
        if (ink) rows.back().second = y;
        inText = ink;
    }
    int n = 0;
    for (const auto& [first, last] : rows) {
        if (last - first < 4) continue;
        const auto words = DarkRuns(shot, {marginX + 2, first, right - 2, last + 1}, 8);
        if (words.empty()) continue;
        std::printf("item %d %d %d\n", n++, (words[0].first + words[0].second) / 2,
                    (first + last) / 2);
    }
    if (n == 0) return Fail("the open menu shows no items");
    return 0;
}

// A pixel the text's ink can give over black: the colour scaled down, as its anti-aliased edges
// blend toward it.
bool IsShadeOf(Rgb c, Rgb ink) {
    const int channels[] = {c.r, c.g, c.b};
    const int wanted[] = {ink.r, ink.g, ink.b};
    int lit = -1;
    for (int i = 0; i < 3; ++i) {
        if (wanted[i] == 0) {
            if (channels[i] != 0) return false;
        } else if (lit < 0) {
            lit = channels[i];
        } else if (channels[i] != lit) {
            return false;
        }
    }
    return lit > 0;
}

// One text of the status line: its exact colour in its box, and the ink's shape that of this
// text in the game's font, with nothing of its colour in a margin to its right, where a longer
// text would go on. A star under the ink spoils a pixel or two. Empty when it matches, else why.
std::string TextMismatch(const Bitmap& shot, const Client& c, std::string_view text, int x,
                         Rgb ink) {
    const int top = c.y + c.h - 18;
    const int width = raster::TextWidth(text) + 12;
    Bitmap expected(width, raster::kFontCellHeight);
    raster::DrawText(expected, text, 0, 0, raster::Rgb(ink.r, ink.g, ink.b), true,
                     raster::Rgb(0, 0, 0));
    int exact = 0;
    int wrong = 0;
    for (int y = 0; y < raster::kFontCellHeight; ++y) {
        for (int dx = 0; dx < width; ++dx) {
            const Rgb got = At(shot, c.x + x + dx, top + y);
            exact += got == ink ? 1 : 0;
            const bool inked = At(expected, dx, y) != Rgb{};
            wrong += inked == IsShadeOf(got, ink) ? 0 : 1;
        }
    }
    const std::string what = "'" + std::string(text) + "' at client x " + std::to_string(x);
    if (exact < 5) return what + ": " + std::to_string(exact) + " pixels of its colour";
    if (wrong > 3) return what + ": " + std::to_string(wrong) + " pixels unlike the text";
    return "";
}

int CheckText(const Bitmap& shot, const Client& c, std::string_view text, int x, Rgb ink) {
    const std::string why = TextMismatch(shot, c, text, x, ink);
    return why.empty() ? 0 : Fail(why);
}

// The LimitBreak bar, full: a yellow frame around nine magenta rows.
int CheckBar(const Bitmap& shot, const Client& c) {
    const int bottom = c.y + c.h;
    const Box frame{c.x + 181, bottom - 15, c.x + 260, bottom - 4};
    int wrong = 0;
    for (int y = frame.top; y < frame.bottom; ++y) {
        for (int x = frame.left; x < frame.right; ++x) {
            const bool edge =
                x == frame.left || x == frame.right - 1 || y == frame.top || y == frame.bottom - 1;
            wrong += At(shot, x, y) == (edge ? kYellow : kMagenta) ? 0 : 1;
        }
    }
    if (wrong > 0) return Fail(std::to_string(wrong) + " pixels of the LimitBreak bar are wrong");
    return 0;
}

int CheckPlaying(const Bitmap& shot, const Bitmap& titleBmp, const Client& c) {
    // Nowhere along the title picture's row.
    const Sprite title(titleBmp, 0, titleBmp.Height());
    double shown = 0.0;
    for (int x = c.x - title.Width() / 2; x < c.x + c.w; ++x) {
        shown = std::max(shown, title.Shown(shot, x, c.y + 90));
    }
    if (shown > 0.2) return Fail("the title picture is still up: " + std::to_string(shown));
    if (Count(shot, TextBox(c), IsYellowish) >= 50) return Fail("the title text is still up");

    struct Text {
        const char* text;
        int x;
        Rgb ink;
    };
    const Text texts[] = {
        {"Shields:", 5, kCyan},
        {"30", 63, kGreen},
        {"LimitBreak:", 99, kCyan},
        {"Weapon:", 285, kCyan},
        {"Power Repeater", 349, kYellow},
        {"Score:", 530, kCyan},
        {"0", 576, kYellow},
    };
    for (const Text& t : texts) {
        if (CheckText(shot, c, t.text, t.x, t.ink) != 0) return 1;
    }
    return CheckBar(shot, c);
}

int CheckCombat(const Bitmap& shot, const Bitmap& alienBmp, const Client& c) {
    // Missiles' lock-on markers may cover an alien's edges.
    const Sprite alien(alienBmp, 0, alienBmp.Height());
    double match = 0.0;
    const Point at = alien.Find(shot, {c.x, c.y, c.x + c.w, c.y + c.h - 20}, match);
    if (match < 0.8)
        return Fail("no alien in the client area (best match " + std::to_string(match) + ")");
    std::printf("alien %d %d\n", at.x - c.x, at.y - c.y);
    // Its health bar runs from its left edge, seven rows under the picture.
    const Rgb barColours[] = {{0, 255, 0}, {255, 175, 0}, {255, 0, 0}};
    int bar = 0;
    for (int x = at.x; x < at.x + alienBmp.Width(); ++x) {
        const Rgb p = At(shot, x, at.y + alienBmp.Height() + 7);
        if (std::find(std::begin(barColours), std::end(barColours), p) != std::end(barColours))
            ++bar;
    }
    if (bar < 3) return Fail("no health bar under the alien");
    if (CheckText(shot, c, "Score:", 530, kCyan) != 0) return 1;
    if (Count(shot, {c.x + 576, c.y + c.h - 18, c.x + c.w, c.y + c.h - 2},
              [](Rgb p) { return p == kYellow; }) < 5)
        return Fail("no score on the status line");
    if (TextMismatch(shot, c, "0", 576, kYellow).empty()) return Fail("the score is still 0");
    return 0;
}

int FindShip(const Bitmap& shot, const Bitmap& shipBmp, const Client& c, const Point* from) {
    // The player is drawn from rows 1 to 39 of the picture.
    const Sprite ship(shipBmp, 1, 40);
    double match = 0.0;
    const Point at = ship.Find(shot, {c.x, c.y, c.x + c.w, c.y + c.h}, match);
    if (match < 0.9)
        return Fail("no ship in the client area (best match " + std::to_string(match) + ")");
    const Point p{at.x - c.x, at.y - c.y};
    std::printf("ship %d %d\n", p.x, p.y);
    if (from == nullptr) return 0;
    if (std::abs(p.x - from->x) < ship.Width() && std::abs(p.y - from->y) < ship.Height()) {
        return Fail("the ship has not left its box at (" + std::to_string(from->x) + ", " +
                    std::to_string(from->y) + ")");
    }
    const double left = ship.Shown(shot, c.x + from->x, c.y + from->y);
    if (left > 0.02) {
        return Fail("the ship left a trail at (" + std::to_string(from->x) + ", " +
                    std::to_string(from->y) + "): " + std::to_string(left) + " of it");
    }
    return 0;
}

Bitmap Load(const char* path) {
    Bitmap b = raster::LoadBmp(path);
    if (!b) std::fprintf(stderr, "shot_check: cannot read %s\n", path);
    return b;
}

int Arg(char** argv, int i) {
    return std::atoi(argv[i]);
}

int CountDiffering(const Bitmap& a, const Bitmap& b, Point atA, Point atB, int w, int h) {
    if (w <= 0 || h <= 0 || !a.Contains(atA.x, atA.y) ||
        !a.Contains(atA.x + w - 1, atA.y + h - 1) || !b.Contains(atB.x, atB.y) ||
        !b.Contains(atB.x + w - 1, atB.y + h - 1)) {
        return Fail("the rectangles do not lie inside the shots");
    }
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (At(a, atA.x + x, atA.y + y) != At(b, atB.x + x, atB.y + y)) ++differing;
    std::printf("differing %d\n", differing);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    const Bitmap shot = argc > 2 ? Load(argv[2]) : Bitmap();
    if (argc > 2 && !shot) return 1;
    if (what == "title" && (argc == 6 || argc == 8)) {
        const Bitmap title = Load(argv[3]);
        if (!title) return 1;
        const bool given = argc == 8;
        const Client c{given ? Arg(argv, 6) : 0, given ? Arg(argv, 7) : 0, Arg(argv, 4),
                       Arg(argv, 5)};
        return CheckTitle(shot, title, c, given);
    }
    if (what == "frame" && (argc == 5 || argc == 7)) {
        const bool given = argc == 7;
        const Client c{given ? Arg(argv, 5) : 0, given ? Arg(argv, 6) : 0, Arg(argv, 3),
                       Arg(argv, 4)};
        return CheckFrame(shot, c, given);
    }
    if (what == "scaled" && argc == 6)
        return CheckScaledFrame(shot, Arg(argv, 3), Arg(argv, 4), Arg(argv, 5));
    if (what == "squares" && argc == 9) {
        return CheckSquares(shot, {Arg(argv, 3), Arg(argv, 4)}, Arg(argv, 5), Arg(argv, 6),
                            Arg(argv, 7), argv[8]);
    }
    if (what == "title-client" && argc == 6) {
        const Bitmap title = Load(argv[3]);
        if (!title) return 1;
        return CheckTitle(shot, title, {0, 0, Arg(argv, 4), Arg(argv, 5)}, true, false);
    }
    if (what == "menu" && argc == 6)
        return ListMenu(shot, Arg(argv, 3), Arg(argv, 4), Arg(argv, 5));
    if (what == "playing" && argc == 8) {
        const Bitmap title = Load(argv[3]);
        if (!title) return 1;
        return CheckPlaying(shot, title, {Arg(argv, 4), Arg(argv, 5), Arg(argv, 6), Arg(argv, 7)});
    }
    if (what == "combat" && argc == 8) {
        const Bitmap alien = Load(argv[3]);
        if (!alien) return 1;
        return CheckCombat(shot, alien, {Arg(argv, 4), Arg(argv, 5), Arg(argv, 6), Arg(argv, 7)});
    }
    if (what == "ship" && (argc == 8 || argc == 10)) {
        const Bitmap ship = Load(argv[3]);
        if (!ship) return 1;
        const Client c{Arg(argv, 4), Arg(argv, 5), Arg(argv, 6), Arg(argv, 7)};
        const Point from{argc == 10 ? Arg(argv, 8) : 0, argc == 10 ? Arg(argv, 9) : 0};
        return FindShip(shot, ship, c, argc == 10 ? &from : nullptr);
    }
    if (what == "differing" && argc == 10) {
        const Bitmap other = Load(argv[3]);
        if (!other) return 1;
        return CountDiffering(shot, other, {Arg(argv, 4), Arg(argv, 5)},
                              {Arg(argv, 6), Arg(argv, 7)}, Arg(argv, 8), Arg(argv, 9));
    }
    std::fprintf(stderr,
                 "usage: shot_check title SHOT TITLE W H [CX CY] | frame SHOT W H [CX CY] | "
                 "scaled SHOT W H S | squares SHOT CX CY W H S OUT | "
                 "title-client CLIENT TITLE W H | "
                 "menu SHOT CX CY LEFT | playing SHOT TITLE CX CY W H | "
                 "combat SHOT ALIEN CX CY W H | "
                 "ship SHOT SHIP CX CY W H [FROMX FROMY] | differing A B AX AY BX BY W H\n");
    return 2;
}
