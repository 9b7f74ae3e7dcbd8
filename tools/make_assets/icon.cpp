// The desktop icon: the player's fighter, painted by the very code that paints ship.bmp, flying
// up a rounded tile of night sky with a few stars falling past it. The tile keeps the dark-inked
// ship readable on light and dark desktops alike.

#include <cmath>
#include <vector>

#include "draw.h"
#include "pictures.h"

namespace art {
namespace {

// The icon is laid out on a 64-unit grid whatever its size in pixels.
constexpr double kGrid = 64;
constexpr double kCentre = kGrid / 2;

double Tile(Vec2 p) {
    return Box(p, {kCentre, kCentre}, {29.5, 29.5}, 11);
}

struct Star {
    Vec2 at;
    double radius;
};
// Placed by eye: clear of the ship's wings and away from the tile's rim.
constexpr Star kStars[] = {{{10, 13}, 1.0},  {{52, 10}, 0.85},  {{14, 45}, 0.8}, {{51, 41}, 0.95},
                           {{7.5, 29}, 0.7}, {{56.5, 25}, 0.7}, {{22, 7}, 0.7},  {{44, 56}, 0.8},
                           {{11, 55}, 0.85}, {{55, 52}, 0.7}};

// Falling stars, head at the bottom: the game's starfield streams down past the ship.
struct Streak {
    Vec2 tail;
    Vec2 head;
};
constexpr Streak kStreaks[] = {{{17, 17}, {17, 25}}, {{48, 20}, {48, 30}}};

}  // namespace

std::vector<std::uint8_t> DrawIcon(int size) {
    Layer layer(size, size);
    const double pixelsPerUnit = size / kGrid;
    layer.SetView({0, 0}, pixelsPerUnit);

    // The sky: deep blue fading to black, a soft light behind the ship, a bevelled rim.
    layer.Fill(Tile, [](Vec2 p, double d) {
        Rgb c = Ramp({C(34, 46, 118), C(14, 18, 58), C(4, 5, 18)}, Clamp01((p.y - 2.5) / 59));
        const double r = Length({(p.x - kCentre) / 17, (p.y - 31) / 23});
        c = c + C(44, 76, 180) * (0.6 * std::exp(-2 * r * r));
        if (-d < 1.6) {
            const double facing = Dot(Gradient(Tile, p), {0, -1});
            const double k = 0.55 * (1 - (-d) / 1.6);
            c = facing > 0 ? Mix(c, C(140, 170, 255), k * facing) : c * (1 + k * facing);
        }
        return c;
    });

    for (const Streak& s : kStreaks) {
        layer.Fill([&s](Vec2 p) { return Segment(p, s.tail, s.head, 0.45); },
                   [&s](Vec2 p, double) {
                       return Mix(C(30, 40, 90), C(200, 220, 255),
                                  Clamp01((p.y - s.tail.y) / (s.head.y - s.tail.y)));
                   });
    }
    for (const Star& s : kStars) {
        const auto dot = [&s](Vec2 p) { return Circle(p, s.at, s.radius); };
        layer.AddLight(dot, C(120, 150, 255), 0.5, 0.5);
        layer.Fill(dot, C(235, 242, 255));
    }

    // The ship's art spans rows 1.4 to 38.5 of its 25 x 40 box: 1.25 times that fills the tile
    // with the nose and the flames clear of the rim.
    constexpr double kShipScale = 1.25;
    constexpr Vec2 kShipOrigin = {kCentre - 12.5 * kShipScale, kCentre - 20 * kShipScale};
    layer.SetView(kShipOrigin * pixelsPerUnit, kShipScale * pixelsPerUnit);
    PaintShip(layer);
    return layer.ToRgba();
}

}  // namespace art
