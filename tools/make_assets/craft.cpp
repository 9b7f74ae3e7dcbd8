// The two craft: the player's fighter pointing up, and the alien raider looking down at it.

#include <algorithm>
#include <vector>

#include "draw.h"
#include "pictures.h"

namespace art {
namespace {

constexpr Rgb kInk = C(14, 18, 34);  // the outline every craft wears, crisp on the black sky

}  // namespace

void PaintShip(Layer& layer) {
    constexpr double kAxis = 12.5;

    const std::vector<Vec2> fuselage = {
        {12.5, 1.4},  {13.5, 4},   {14.5, 9}, {15.2, 15}, {15.5, 24}, {15.1, 32.5}, {14.3, 35.6},
        {10.7, 35.6}, {9.9, 32.5}, {9.5, 24}, {9.8, 15},  {10.5, 9},  {11.5, 4}};
    const std::vector<Vec2> wing = {{10, 16.5},  {10, 32.5},  {1.2, 34.2},
                                    {0.8, 31.4}, {3.2, 26.5}, {8.2, 18.6}};
    auto fuselageD = [&](Vec2 p) { return Polygon(p, fuselage); };
    auto wingD = [&](Vec2 p) { return Polygon(MirrorX(p, kAxis), wing); };
    auto podD = [&](Vec2 p) {
        const Vec2 q = MirrorX(p, kAxis);
        return Union(Box(q, {4.5, 25}, {1.35, 7.5}, 1.2), Segment(q, {4.5, 13.6}, {4.5, 18}, 0.65));
    };
    auto nozzleD = [&](Vec2 p) { return Box(MirrorX(p, kAxis), {11.1, 35.7}, {1.25, 1.5}, 0.5); };
    auto finD = [&](Vec2 p) {
        return Polygon(MirrorX(p, kAxis), {{10.2, 27}, {10.2, 34}, {7.6, 35.4}, {8.2, 31}});
    };
    auto hullD = [&](Vec2 p) {
        return Union(Union(Union(fuselageD(p), wingD(p)), Union(podD(p), nozzleD(p))), finD(p));
    };

    // Engine glow first so the nozzles sit in it.
    for (double cx : {11.1, 13.9}) {
        layer.Glow(
            [cx](Vec2 p) {
                return Ellipse(p, {cx, 37.6}, {0.9, 0.9});
            },
            C(255, 120, 30), 0.7, 0.9);
    }
    layer.Fill([&](Vec2 p) { return hullD(p) - 0.85; }, kInk);

    // Wings: dark steel blue, lighter toward the leading edge, with a red stripe.
    layer.Fill(wingD, [&](Vec2 p, double d) {
        const Vec2 q = MirrorX(p, kAxis);
        Rgb c = Mix(C(64, 112, 210), C(28, 46, 112), Clamp01((q.y - 18) / 16));
        if (-d < 1.0 && q.y < 30) c = Mix(c, C(175, 215, 255), 0.7);
        return c;
    });
    layer.Fill(
        [&](Vec2 p) {
            return Intersect(wingD(p) + 0.6,
                             Segment(MirrorX(p, kAxis), {2.6, 31.2}, {8.4, 23.6}, 0.55));
        },
        C(225, 50, 45));
    layer.Fill(finD, [&](Vec2 p, double) {
        return Mix(C(120, 135, 170), C(60, 70, 100), Clamp01((p.y - 27) / 8));
    });

    // Cannon pods: bright metal with red-hot muzzles.
    layer.Fill(podD, [&](Vec2 p, double) {
        const Vec2 q = MirrorX(p, kAxis);
        const double across = (q.x - 4.5) / 1.35;  // -1 outer edge, +1 inner edge
        const double shade = 0.55 + 0.45 * (1 - std::pow(across + 0.3, 2));
        Rgb c = C(200, 208, 224) * std::clamp(shade, 0.35, 1.0);
        if (q.y < 15.2) c = Mix(C(255, 150, 90), C(255, 240, 200), Clamp01((15.2 - q.y) / 1.6));
        if (q.y > 30.5) c = c * 0.7;
        return c;
    });

    // Fuselage: a rounded silver body lit from the upper left.
    layer.Fill(fuselageD, [&](Vec2 p, double) {
        const double across = (p.x - kAxis) / 3.0;
        double shade = 1.0 - 0.65 * std::pow(std::clamp(across + 0.3, -1.0, 1.0), 2);
        shade *= 1.0 - 0.25 * Clamp01((p.y - 24) / 12);
        return C(215, 222, 238) * shade;
    });
    // A dark spine line behind the cockpit and the engine housings.
    layer.Fill(
        [&](Vec2 p) {
            return Segment(p, {kAxis, 17.5}, {kAxis, 31}, 0.35);
        },
        C(70, 80, 110));
    layer.Fill(nozzleD, [&](Vec2 p, double d) {
        const Vec2 q = MirrorX(p, kAxis);
        if (-d > 0.55 && q.y > 35.2) return C(255, 200, 90);  // the hot core seen from behind
        return C(80, 86, 104);
    });

    // Cockpit: deep blue glass with a bright reflection.
    const auto canopy = [](Vec2 p) { return Ellipse(p, {12.5, 11.2}, {1.75, 3.9}); };
    layer.Fill([&](Vec2 p) { return canopy(p) - 0.55; }, kInk);
    layer.Fill(canopy, [](Vec2 p, double) {
        const double t = Clamp01((p.y - 7.3) / 7.8);
        return Ramp({C(120, 230, 255), C(30, 120, 230), C(10, 30, 110)}, t);
    });
    layer.Fill([](Vec2 p) { return Ellipse(p, {11.95, 9.6}, {0.45, 1.3}); }, C(235, 250, 255));

    // Engine flames below the nozzles, added light so they blend with the glow.
    for (double cx : {11.1, 13.9}) {
        layer.AddLight(
            [cx](Vec2 p) {
                return Ellipse(p, {cx, 37.6}, {0.7, 0.9});
            },
            C(255, 235, 160), 0.5, 1.0);
    }
}

raster::Bitmap DrawShip() {
    Layer layer(25, 40);
    PaintShip(layer);
    raster::Bitmap bitmap = layer.ToBitmap();
    // Rows 0 and 39 stay empty: the player shows rows 1-39 and a wingman rows 0-38.
    for (int x = 0; x < 25; ++x) {
        bitmap.SetColor(x, 0, 0);
        bitmap.SetColor(x, 39, 0);
    }
    return bitmap;
}

raster::Bitmap DrawAlien() {
    Layer layer(41, 37);
    constexpr double kAxis = 20.5;

    auto domeD = [&](Vec2 p) {
        const Vec2 q = MirrorX(p, kAxis);
        double d = Ellipse(p, {kAxis, 13.5}, {14.2, 9.2});
        d = SmoothUnion(d, Polygon(q, {{18.3, 5}, {kAxis, 0.6}, {kAxis + 0.01, 5}}), 0.8);
        d = Union(d, Polygon(q, {{6.8, 13.5}, {2.6, 16.5}, {7.4, 17.2}}));  // rim spurs
        return d;
    };
    // Swept horns, bone-coloured, rising from the dome's shoulders.
    auto hornD = [&](Vec2 p) {
        return Polygon(MirrorX(p, kAxis), {{8.4, 10.2}, {2.2, 0.8}, {13.2, 6.0}});
    };
    auto clawD = [&](Vec2 p) {
        const Vec2 q = MirrorX(p, kAxis);
        double d = Segment(q, {10.0, 17.5}, {5.2, 22.0}, 2.1);
        d = SmoothUnion(d, Segment(q, {5.2, 22.0}, {4.4, 27.5}, 1.8), 1.0);
        // A pincer opening toward the middle: an outer hook and a shorter inner prong.
        d = Union(d, Polygon(q, {{2.4, 26.5}, {6.0, 26.5}, {6.3, 30}, {5.2, 36.0}, {2.6, 31.5}}));
        d = Union(d, Polygon(q, {{4.6, 25.8}, {7.6, 26.6}, {10.0, 31.8}, {6.4, 29.2}}));
        return d;
    };
    auto tentacleD = [&](Vec2 p) {
        const Vec2 q = MirrorX(p, kAxis);
        double d = Segment(q, {16.0, 26.0}, {14.6, 30.5}, 1.1);
        d = SmoothUnion(d, Segment(q, {14.6, 30.5}, {15.8, 34.6}, 0.7), 0.6);
        return d;
    };
    auto mawD = [&](Vec2 p) { return Ellipse(p, {kAxis, 21.8}, {8.6, 6.2}); };
    auto mouthD = [&](Vec2 p) { return Ellipse(p, {kAxis, 23.6}, {5.2, 2.3}); };
    auto fangD = [&](Vec2 p) {
        const Vec2 q = MirrorX(p, kAxis);
        return Polygon(q, {{15.0, 21.2}, {18.3, 21.2}, {17.0, 28.6}});
    };
    auto bodyD = [&](Vec2 p) {
        return Union(Union(Union(domeD(p), hornD(p)), Union(clawD(p), tentacleD(p))), mawD(p));
    };

    layer.Fill([&](Vec2 p) { return bodyD(p) - 0.85; }, C(12, 16, 14));

    const auto chitin = [&](const Sdf& shape, double top, double bottom) {
        return [&, shape, top, bottom](Vec2 p, double d) {
            const Vec2 q = MirrorX(p, kAxis);
            Rgb c = Mix(C(120, 40, 160), C(240, 120, 255), Clamp01((q.y - top) / (bottom - top)));
            const Vec2 n = Gradient(shape, p);
            if (-d < 1.0) c = Dot(n, {-0.5, -0.85}) > 0 ? Mix(c, C(255, 200, 255), 0.4) : c * 0.6;
            return c;
        };
    };
    layer.Fill(clawD, chitin(clawD, 17, 36));
    layer.Fill(tentacleD, chitin(tentacleD, 26, 35));
    layer.Fill(mawD, [](Vec2 p, double) {
        return Mix(C(100, 34, 120), C(40, 12, 56), Clamp01((p.y - 17) / 10));
    });
    layer.Glow(mouthD, C(255, 70, 20), 1.0, 0.8);
    layer.Fill(mouthD, [&](Vec2 p, double) {
        return Mix(C(255, 240, 140), C(230, 40, 20), Clamp01(std::fabs(p.x - kAxis) / 5.2));
    });
    layer.Fill([&](Vec2 p) { return fangD(p) - 0.5; }, C(30, 10, 30));
    layer.Fill(fangD, [](Vec2 p, double) {
        return Mix(C(255, 255, 240), C(200, 190, 160), Clamp01((p.y - 22) / 6));
    });

    layer.Fill(hornD, [&](Vec2 p, double) {
        const Vec2 q = MirrorX(p, kAxis);
        return Mix(C(255, 250, 225), C(150, 120, 90), Clamp01((q.y - 1) / 9));
    });

    // The dome: acid green armour lit from above, with plate seams and a shaded rim.
    layer.Fill(domeD, [&](Vec2 p, double d) {
        const double t = Clamp01((p.y - 1) / 22);
        Rgb c = Ramp({C(210, 255, 150), C(100, 220, 70), C(36, 130, 56), C(16, 60, 34)}, t);
        if (-d < 2.0) {
            const Vec2 n = Gradient(domeD, p);
            const double facing = Dot(n, {-0.45, -0.9});
            const double k = (1 - (-d) / 2.0) * 0.6;
            c = facing > 0 ? Mix(c, C(235, 255, 210), k * facing) : c * (1 + k * facing);
        }
        const double seam = std::fabs(Ellipse(p, {kAxis, 17.5}, {10.5, 9.0}));
        if (seam < 0.35 && p.y < 14) c = c * 0.55;
        if (std::fabs(p.x - kAxis) < 0.3 && p.y > 3 && p.y < 8.5) c = c * 0.6;
        return c;
    });

    // Eyes: angry slanted slits glowing red in dark sockets.
    auto socketD = [&](Vec2 p) {
        return Polygon(MirrorX(p, kAxis), {{10.2, 10.4}, {19.2, 13.8}, {18.8, 17.6}, {11.0, 15.4}});
    };
    auto eyeD = [&](Vec2 p) {
        return Polygon(MirrorX(p, kAxis), {{11.8, 12.0}, {18.4, 14.6}, {18.1, 16.6}, {12.4, 14.4}});
    };
    layer.Fill(socketD, C(12, 28, 16));
    layer.Glow(eyeD, C(255, 40, 20), 1.0, 0.7);
    layer.Fill(eyeD, [](Vec2, double d) {
        return Mix(C(255, 235, 130), C(255, 50, 20), Clamp01(1 + d / 0.9));
    });
    layer.Fill(
        [&](Vec2 p) {
            return Segment(MirrorX(p, kAxis), {14.8, 13.9}, {17.4, 15.0}, 0.35);
        },
        C(255, 255, 225));
    return layer.ToBitmap();
}

}  // namespace art
