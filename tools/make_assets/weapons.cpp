// Everything that flies: the repeater's slug, the laser bolt, the homing rocket in its 36 headings,
// the lock-on marker's 10 frames and the alien's plasma shot.

#include <algorithm>
#include <vector>

#include "draw.h"
#include "pictures.h"

namespace art {

raster::Bitmap DrawBullet() {
    Layer layer(7, 7);
    const Vec2 c = {3.5, 3.3};
    const auto slug = [c](Vec2 p) { return Ellipse(p, c, {1.85, 2.45}); };
    layer.Glow(
        [c](Vec2 p) {
            return Ellipse(p, {3.5, 3.8}, {1.6, 2.4});
        },
        C(255, 110, 10), 0.7, 0.85);
    layer.Fill(slug, [c](Vec2 p, double) {
        const double r = Length({(p.x - c.x) / 1.85, (p.y - c.y + 0.5) / 2.45});
        return Ramp({C(255, 255, 250), C(255, 248, 170), C(255, 200, 50), C(240, 110, 20)},
                    std::pow(r, 1.4));
    });
    return layer.ToBitmap();
}

raster::Bitmap DrawLaser() {
    Layer layer(5, 20);
    const auto beam = [](double halfWidth) {
        return [halfWidth](Vec2 p) { return Segment(p, {2.5, 2.2}, {2.5, 17.8}, halfWidth); };
    };
    layer.Glow(beam(1.0), C(20, 90, 255), 0.6, 0.85);
    layer.Fill(beam(1.55), [](Vec2 p, double) {
        // The head of the bolt burns brighter than its tail.
        return Mix(C(120, 255, 255), C(40, 170, 255), Clamp01((p.y - 3) / 15));
    });
    layer.Fill(beam(0.55), C(245, 255, 255));
    return layer.ToBitmap();
}

namespace {

// The rocket standing upright about its centre, in its own coordinates (y grows toward the tail).
double RocketBody(Vec2 q) {
    return Polygon(
        q,
        {{0, -9.2}, {1.0, -7.8}, {1.6, -5.6}, {1.6, 2.8}, {-1.6, 2.8}, {-1.6, -5.6}, {-1.0, -7.8}});
}
double RocketFins(Vec2 q) {
    const Vec2 m = {std::fabs(q.x), q.y};
    return Polygon(m, {{1.3, -0.6}, {3.7, 2.3}, {3.7, 4.1}, {1.3, 2.6}});
}
double RocketNozzle(Vec2 q) {
    return Box(q, {0, 3.3}, {1.1, 0.65}, 0.2);
}
double RocketFlame(Vec2 q) {
    return Ellipse(q, {0, 6.3}, {1.25, 3.1});
}

void DrawRocketFrame(Layer& layer, double degrees) {
    const Vec2 centre = {10.5, 11.0};
    // Frame pixels into the upright rocket's coordinates: the nose points along the heading.
    const auto local = [centre, degrees](Vec2 p) { return Rotate(p - centre, -degrees); };
    const auto body = [&](Vec2 p) { return RocketBody(local(p)); };
    const auto fins = [&](Vec2 p) { return RocketFins(local(p)); };
    const auto nozzle = [&](Vec2 p) { return RocketNozzle(local(p)); };
    const auto flame = [&](Vec2 p) { return RocketFlame(local(p)); };
    const auto hull = [&](Vec2 p) { return Union(Union(body(p), fins(p)), nozzle(p)); };

    layer.Glow(flame, C(255, 90, 20), 1.0, 0.75);
    layer.Fill(flame, [&](Vec2 p, double) {
        const double t = Clamp01((local(p).y - 3.4) / 6.0);
        return Ramp({C(255, 255, 220), C(255, 220, 90), C(255, 130, 30), C(220, 50, 20)}, t);
    });
    layer.Fill([&](Vec2 p) { return hull(p) - 0.7; }, C(16, 14, 26), 5);
    layer.Fill(
        fins,
        [&](Vec2 p, double) {
            const Vec2 q = local(p);
            return Mix(C(235, 60, 50), C(140, 20, 30), Clamp01((q.y + 0.6) / 4.7));
        },
        5);
    layer.Fill(nozzle, C(90, 90, 105), 5);
    layer.Fill(
        body,
        [&](Vec2 p, double) {
            const Vec2 q = local(p);
            // A lit cylinder: brightest a little left of the middle.
            const double across = std::clamp((q.x + 0.35) / 1.6, -1.0, 1.0);
            const double shade = 0.45 + 0.55 * std::sqrt(1 - across * across);
            Rgb c = C(240, 242, 250);
            if (q.y < -5.6) c = C(250, 70, 55);                // red nose cone
            if (q.y > -1.2 && q.y < -0.2) c = C(60, 70, 100);  // a dark band
            return c * shade;
        },
        5);
}

}  // namespace

raster::Bitmap DrawRocket() {
    constexpr int kFrames = 36;
    raster::Bitmap strip(21, 22 * kFrames);
    for (int i = 0; i < kFrames; ++i) {
        Layer layer(21, 22);
        DrawRocketFrame(layer, 10.0 * i);
        layer.WriteTo(strip, 22 * i);
    }
    return strip;
}

namespace {

// The marker is drawn over the alien and only the alien's erase box blanks it: that box leaves
// out the first row and the first and last columns of the 47 by 47 frame, so they stay empty.
void DrawTargetFrame(Layer& layer, int frame) {
    const Vec2 c = {23.5, 23.5};
    const double t = frame / 9.0;
    const double e = 1 - (1 - t) * (1 - t);  // fast at first, settling at the lock
    const bool locked = frame >= 8;

    const Rgb colour = Mix(C(255, 220, 60), C(255, 55, 45), SmoothStep(0.4, 0.85, t));
    const double strength = locked ? 1.0 : 0.9 + 0.1 * e;

    // Four chevrons that turn a quarter while closing in, ending above, below and beside the alien.
    const double radius = 21.3 - 2.8 * e;
    const double spin = 135.0 * (1 - e);
    const auto chevrons = [=](Vec2 p) {
        double d = 1e9;
        for (int k = 0; k < 4; ++k) {
            const double a = spin + 90.0 * k;
            const Vec2 out = Rotate({1, 0}, a);
            const Vec2 side = Rotate({0, 1}, a);
            const Vec2 tip = c + out * (radius - 4.2);
            const Vec2 b0 = c + out * radius + side * 2.8;
            const Vec2 b1 = c + out * radius - side * 2.8;
            const Vec2 notch = c + out * (radius - 1.5);
            d = std::min(d, Polygon(p, {tip, b0, notch, b1}));
        }
        return d;
    };
    // Corner brackets closing in on the alien's corners.
    const double half = 21.2 - 3.7 * e;
    const double arm = 3.5 + 3.5 * e;
    const double weight = locked ? 0.95 : 0.8;
    const auto brackets = [=](Vec2 p) {
        const Vec2 q = {std::fabs(p.x - c.x), std::fabs(p.y - c.y)};
        return Union(Segment(q, {half, half}, {half - arm, half}, weight),
                     Segment(q, {half, half}, {half, half - arm}, weight));
    };

    layer.Glow(brackets, colour, 0.7, 0.3 * strength);
    layer.Glow(chevrons, colour, 0.6, 0.25 * strength);
    layer.Fill(chevrons, colour * strength);
    layer.Fill(brackets, Mix(colour, C(255, 255, 255), locked ? 0.3 : 0.15) * strength);
}

}  // namespace

raster::Bitmap DrawTarget() {
    constexpr int kFrames = 10;
    raster::Bitmap strip(47, 47 * kFrames);
    for (int i = 0; i < kFrames; ++i) {
        Layer layer(47, 47);
        DrawTargetFrame(layer, i);
        layer.WriteTo(strip, 47 * i);
        for (int k = 0; k < 47; ++k) {
            strip.SetColor(0, 47 * i + k, 0);
            strip.SetColor(46, 47 * i + k, 0);
            strip.SetColor(k, 47 * i, 0);
        }
    }
    return strip;
}

raster::Bitmap DrawAlienShot() {
    Layer layer(8, 8);
    const Vec2 c = {4, 4};
    layer.Glow([c](Vec2 p) { return Circle(p, c, 1.6); }, C(190, 30, 255), 1.0, 0.9);
    layer.Fill([c](Vec2 p) { return Circle(p, c, 2.7); },
               [c](Vec2 p, double) {
                   return Ramp(
                       {C(255, 255, 255), C(255, 150, 240), C(240, 50, 200), C(150, 20, 200)},
                       Length(p - c) / 2.7);
               });
    layer.AddLight(
        [c](Vec2 p) {
            const Vec2 q = {std::fabs(p.x - c.x), std::fabs(p.y - c.y)};
            return std::min(q.x * 4 + q.y, q.x + q.y * 4) / 2.5 - 1.6;
        },
        C(255, 200, 255), 0.5, 0.6);
    return layer.ToBitmap();
}

}  // namespace art
