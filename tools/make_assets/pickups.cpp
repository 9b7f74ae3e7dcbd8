// The pickups: the weapon icons that pair up into combination upgrades, the free LimitBreak gem and
// the shields crest.

#include <algorithm>
#include <numbers>
#include <vector>

#include "draw.h"
#include "pictures.h"

namespace art {
namespace {

constexpr int kIconW = 10;
constexpr int kIconH = 16;

// The three slots inside the shared frame, top to bottom: repeater, lasers, missiles. Each is
// 8 by 4 pixels with a blank row between, so a pair shows two lit slots and one dark.
constexpr int kSlotTop[3] = {1, 6, 11};
constexpr int kSlotLeft = 1;

// At 8 by 4 pixels smooth shapes blur into blobs, so the slots are laid out pixel by pixel.
struct Ink {
    char key;
    raster::Color colour;
};
constexpr Ink kInks[] = {
    {'Y', raster::Rgb(255, 248, 200)},  // bullet tip
    {'G', raster::Rgb(255, 214, 60)},   // bullet body
    {'O', raster::Rgb(240, 140, 24)},   // bullet base
    {'t', raster::Rgb(120, 48, 12)},    // bullet trail
    {'C', raster::Rgb(190, 252, 255)},  // laser core
    {'B', raster::Rgb(40, 170, 255)},   // laser edge
    {'c', raster::Rgb(30, 80, 170)},    // laser tail
    {'b', raster::Rgb(70, 130, 230)},   // the link between linked bolts
    {'R', raster::Rgb(255, 72, 52)},    // rocket nose
    {'W', raster::Rgb(236, 240, 250)},  // rocket body
    {'w', raster::Rgb(150, 156, 176)},  // rocket body in shade
    {'f', raster::Rgb(190, 36, 36)},    // rocket fins
    {'F', raster::Rgb(255, 190, 60)},   // rocket flame
};

void PutSlot(raster::Bitmap& bitmap, int slot, const char* const (&rows)[4]) {
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            for (const Ink& ink : kInks) {
                if (rows[y][x] == ink.key) {
                    bitmap.SetColor(kSlotLeft + x, kSlotTop[slot] + y, ink.colour);
                }
            }
        }
    }
}

// The frame every weapon icon shares, pixel for pixel, so laying one over another changes only
// the slots: a one-pixel rim with cut corners in power-up green, light at the top and darker below.
raster::Bitmap IconFrame() {
    raster::Bitmap frame(kIconW, kIconH);
    const auto shade = [](int y) {
        const Rgb c = Mix(C(190, 255, 210), C(30, 150, 90), y / 15.0);
        return raster::Rgb(static_cast<int>(c.r * 255), static_cast<int>(c.g * 255),
                           static_cast<int>(c.b * 255));
    };
    for (int x = 1; x < kIconW - 1; ++x) {
        frame.SetColor(x, 0, shade(0));
        frame.SetColor(x, kIconH - 1, shade(kIconH - 1));
    }
    for (int y = 1; y < kIconH - 1; ++y) {
        frame.SetColor(0, y, shade(y));
        frame.SetColor(kIconW - 1, y, shade(y));
    }
    return frame;
}

}  // namespace

raster::Bitmap DrawWeaponIcon(WeaponIcon icon) {
    raster::Bitmap bitmap = IconFrame();
    switch (icon) {
        case WeaponIcon::kRepeater: {  // a rapid row of slugs
            const char* const rows[4] = {"YY.YY.YY", "GG.GG.GG", "OO.OO.OO", "tt.tt.tt"};
            PutSlot(bitmap, 0, rows);
            break;
        }
        case WeaponIcon::kLaserChained: {  // the cannons take turns: staggered bolts
            const char* const rows[4] = {".CB.....", ".CB..CB.", ".cc..CB.", ".....cc."};
            PutSlot(bitmap, 1, rows);
            break;
        }
        case WeaponIcon::kLaserLinked: {  // both cannons at once: level bolts tied together
            const char* const rows[4] = {".CB..CB.", ".CBbbCB.", ".CBbbCB.", ".cc..cc."};
            PutSlot(bitmap, 1, rows);
            break;
        }
        case WeaponIcon::kMissiles: {  // a pair of rockets
            const char* const rows[4] = {".RR..RR.", ".Ww..Ww.", "fWwffWwf", ".FF..FF."};
            PutSlot(bitmap, 2, rows);
            break;
        }
    }
    return bitmap;
}

raster::Bitmap DrawFreeLimitBreak() {
    Layer layer(21, 23);
    const Vec2 c = {10.5, 11.5};
    std::vector<Vec2> hexagon;
    for (int k = 0; k < 6; ++k) hexagon.push_back(c + Rotate({0, -11.0}, 60.0 * k));
    const auto gem = [hexagon](Vec2 p) { return Polygon(p, hexagon); };
    const auto inner = [&](Vec2 p) { return gem(p) + 1.9; };

    layer.Fill(gem, [&](Vec2 p, double) {  // gold rim, bright at the top
        return Mix(C(255, 240, 150), C(190, 120, 20), Clamp01((p.y - 1) / 21));
    });
    layer.Fill(inner, [&](Vec2 p, double d) {
        const double r = Length(p - Vec2{9.0, 8.0}) / 12.0;
        Rgb col = Ramp({C(255, 150, 255), C(220, 40, 220), C(110, 10, 150), C(50, 6, 80)}, r);
        if (-d < 0.9) col = col * 0.7;
        return col;
    });
    // Facets: lines from the centre to the corners.
    for (const Vec2& v : hexagon) {
        const Vec2 end = c + (v - c) * 0.8;
        layer.Fill([=](Vec2 p) { return Segment(p, c, end, 0.3); }, C(255, 140, 255));
    }
    // The lightning bolt of a LimitBreak.
    const std::vector<Vec2> bolt = {{12.6, 3.6}, {6.6, 12.6}, {10.2, 12.6},
                                    {8.2, 19.4}, {14.6, 9.8}, {11.0, 9.8}};
    const auto boltD = [bolt](Vec2 p) { return Polygon(p, bolt); };
    layer.Glow(boltD, C(255, 230, 80), 0.9, 0.8);
    layer.Fill([&](Vec2 p) { return boltD(p) - 0.5; }, C(90, 40, 0));
    layer.Fill(boltD, [](Vec2 p, double) {
        return Mix(C(255, 255, 230), C(255, 210, 40), Clamp01((p.y - 4) / 15));
    });
    return layer.ToBitmap();
}

raster::Bitmap DrawShields() {
    Layer layer(23, 28);
    // The crest: a slightly dipped top, straight sides, curving down to a point.
    std::vector<Vec2> outline;
    for (int i = 0; i <= 10; ++i) {  // top edge, left to right
        const double u = i / 10.0;
        const double x = 1.0 + 21.0 * u;
        outline.push_back({x, 1.2 + 1.3 * std::sin(u * std::numbers::pi)});
    }
    for (int i = 0; i <= 12; ++i) {  // right side down to the point
        const double u = i / 12.0;
        const Vec2 a = {22.0, 1.4}, b = {22.0, 17.0}, e = {11.5, 27.0};
        const Vec2 q = a * ((1 - u) * (1 - u)) + b * (2 * u * (1 - u)) + e * (u * u);
        outline.push_back(q);
    }
    for (int i = 11; i >= 1; --i) {  // mirrored back up the left side
        const Vec2 q = outline[11 + static_cast<std::size_t>(i)];
        outline.push_back({23.0 - q.x, q.y});
    }
    const auto crest = [outline](Vec2 p) { return Polygon(p, outline); };
    const auto field = [&](Vec2 p) { return crest(p) + 1.8; };

    layer.Fill(crest, [](Vec2 p, double) {
        return Mix(C(230, 250, 255), C(90, 140, 190), Clamp01((p.y - 1) / 26));
    });
    layer.Fill(field, [](Vec2 p, double) {
        const double t = Clamp01((p.y - 3) / 22);
        Rgb c = Ramp({C(90, 190, 255), C(30, 110, 230), C(12, 40, 140)}, t);
        // A diagonal sheen across the left half.
        const double s = p.x + p.y * 0.6;
        if (s > 6.5 && s < 10.5) c = Mix(c, C(200, 240, 255), 0.35);
        return c;
    });
    // The plus of an added shield.
    const auto plus = [](Vec2 p) {
        return Union(Box(p, {11.5, 12.5}, {5.2, 1.6}, 0.4), Box(p, {11.5, 12.5}, {1.6, 5.2}, 0.4));
    };
    layer.Glow(plus, C(120, 255, 160), 0.9, 0.6);
    layer.Fill([&](Vec2 p) { return plus(p) - 0.6; }, C(10, 50, 30));
    layer.Fill(plus, [](Vec2 p, double) {
        return Mix(C(230, 255, 235), C(80, 230, 110), Clamp01((p.y - 7) / 11));
    });
    return layer.ToBitmap();
}

}  // namespace art
