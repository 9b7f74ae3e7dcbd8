// The title logo: "ZENTRIX!" in our own angular letters, leaning forward, chrome faced with a
// bevel, a dark outline, a deep extrusion and a violet glow.

#include <algorithm>
#include <vector>

#include "draw.h"
#include "pictures.h"

namespace art {
namespace {

using Poly = std::vector<Vec2>;

// A letter on a design grid 10 units high, y growing downwards.
struct Glyph {
    double width = 0;
    std::vector<Poly> solids;
    std::vector<Poly> holes;
};

constexpr double kStem = 2.5;  // vertical strokes
constexpr double kBar = 2.7;   // horizontal strokes, a touch heavier as the letters are wide

Poly Rect(double l, double t, double r, double b) {
    return {{l, t}, {r, t}, {r, b}, {l, b}};
}

std::vector<Glyph> Letters() {
    std::vector<Glyph> g;
    {  // Z: the diagonal meets the bars with full width so the joins stay crisp
        const double w = 7.4;
        g.push_back({w,
                     {Rect(0, 0, w, kBar),
                      Rect(0, 10 - kBar, w, 10),
                      {{w - 3.3, kBar - 0.01},
                       {w, kBar - 0.01},
                       {3.3, 10 - kBar + 0.01},
                       {0, 10 - kBar + 0.01}}},
                     {}});
    }
    {  // E: the middle arm is shorter
        const double w = 6.6;
        g.push_back({w,
                     {Rect(0, 0, kStem, 10), Rect(0, 0, w, kBar),
                      Rect(0, 5 - kBar / 2, w - 1.2, 5 + kBar / 2), Rect(0, 10 - kBar, w, 10)},
                     {}});
    }
    {  // N
        const double w = 7.6;
        g.push_back({w,
                     {Rect(0, 0, kStem, 10),
                      Rect(w - kStem, 0, w, 10),
                      {{0, 0}, {3.1, 0}, {w, 10}, {w - 3.1, 10}}},
                     {}});
    }
    {  // T
        const double w = 7.4;
        g.push_back(
            {w, {Rect(0, 0, w, kBar), Rect(w / 2 - kStem / 2, 0, w / 2 + kStem / 2, 10)}, {}});
    }
    {  // R: a chamfered bowl with a counter cut out, and a kicked leg
        const double w = 7.4;
        const double bowlBottom = 6.0;
        g.push_back(
            {w,
             {Rect(0, 0, kStem, 10),
              {{0, 0},
               {w - 1.6, 0},
               {w, 1.6},
               {w, bowlBottom - 1.6},
               {w - 1.6, bowlBottom},
               {0, bowlBottom}},
              {{2.6, bowlBottom - 0.6}, {5.3, bowlBottom - 0.6}, {w + 0.2, 10}, {w - 2.9, 10}}},
             {Rect(kStem, kBar, w - kStem, bowlBottom - kBar + 0.55)}});
    }
    g.push_back({kStem, {Rect(0, 0, kStem, 10)}, {}});  // I
    {                                                   // X
        const double w = 7.8;
        g.push_back({w,
                     {{{0, 0}, {3.2, 0}, {w, 10}, {w - 3.2, 10}},
                      {{w - 3.2, 0}, {w, 0}, {3.2, 10}, {0, 10}}},
                     {}});
    }
    {  // !: a tapering stroke and a square dot
        const double w = kStem + 0.2;
        g.push_back(
            {w, {{{0, 0}, {w, 0}, {w - 0.45, 7.0}, {0.45, 7.0}}, Rect(0.1, 7.9, w - 0.1, 10)}, {}});
    }
    return g;
}

struct PlacedPoly {
    Poly points;
    double left, top, right, bottom;  // bounding box in pixels
};

struct PlacedGlyph {
    std::vector<PlacedPoly> solids;
    std::vector<PlacedPoly> holes;
    double left, top, right, bottom;
};

double BoxDistance(Vec2 p, double l, double t, double r, double b) {
    const double dx = std::max({l - p.x, 0.0, p.x - r});
    const double dy = std::max({t - p.y, 0.0, p.y - b});
    return std::sqrt(dx * dx + dy * dy);
}

class Logo {
public:
    Logo(double top, double height, double canvasWidth, double margin)
        : top_(top), sy_(height / 10) {
        const std::vector<Glyph> letters = Letters();
        double units = 0;
        for (const Glyph& g : letters) units += g.width;
        units += kGap * static_cast<double>(letters.size() - 1);
        // Fill the width left after the lean, the extrusion and the outline.
        const double slack = kLean * height + kDepth + 2 * kOutline;
        sx_ = (canvasWidth - 2 * margin - slack) / units;
        double u = (canvasWidth - (units * sx_ + slack)) / 2 / sx_ + kOutline / sx_;
        for (const Glyph& g : letters) {
            PlacedGlyph placed{{}, {}, 1e9, 1e9, -1e9, -1e9};
            for (const Poly& poly : g.solids) placed.solids.push_back(Place(poly, u, placed));
            for (const Poly& poly : g.holes) placed.holes.push_back(Place(poly, u, placed));
            glyphs_.push_back(std::move(placed));
            u += g.width + kGap;
        }
    }

    double Distance(Vec2 p) const {
        double best = 1e9;
        for (const PlacedGlyph& g : glyphs_) {
            // Outside a box, nothing in it is nearer than the box; inside, it must be looked at.
            const double box = BoxDistance(p, g.left, g.top, g.right, g.bottom);
            if (box > 0 && box > best) continue;
            double solid = 1e9;
            for (const PlacedPoly& s : g.solids) {
                const double near = BoxDistance(p, s.left, s.top, s.right, s.bottom);
                if (near > 0 && near > solid) continue;
                solid = std::min(solid, Polygon(p, s.points));
            }
            for (const PlacedPoly& h : g.holes) solid = Subtract(solid, Polygon(p, h.points));
            best = std::min(best, solid);
        }
        return best;
    }

    // A corner of a letter's stroke, in pixels: where the sparkles sit.
    Vec2 Corner(std::size_t glyph, std::size_t solid, std::size_t vertex) const {
        return glyphs_[glyph].solids[solid].points[vertex];
    }
    double Top() const { return top_; }
    double Height() const { return sy_ * 10; }

    static constexpr double kGap = 1.25;     // units between letters
    static constexpr double kLean = 0.22;    // forward lean, pixels across per pixel up
    static constexpr double kDepth = 5.0;    // extrusion, pixels down and right
    static constexpr double kOutline = 2.2;  // dark outline, pixels

private:
    PlacedPoly Place(const Poly& poly, double u0, PlacedGlyph& glyph) const {
        PlacedPoly out{{}, 1e9, 1e9, -1e9, -1e9};
        for (const Vec2& v : poly) {
            const double y = top_ + v.y * sy_;
            const double x = (u0 + v.x) * sx_ + kLean * (10 - v.y) * sy_;
            out.points.push_back({x, y});
            out.left = std::min(out.left, x);
            out.right = std::max(out.right, x);
            out.top = std::min(out.top, y);
            out.bottom = std::max(out.bottom, y);
        }
        glyph.left = std::min(glyph.left, out.left);
        glyph.right = std::max(glyph.right, out.right);
        glyph.top = std::min(glyph.top, out.top);
        glyph.bottom = std::max(glyph.bottom, out.bottom);
        return out;
    }

    double top_;
    double sy_;
    double sx_ = 1;
    std::vector<PlacedGlyph> glyphs_;
};

// A four-pointed sparkle centred on c.
double Sparkle(Vec2 p, Vec2 c, double size) {
    const Vec2 q = {std::fabs(p.x - c.x), std::fabs(p.y - c.y)};
    return std::min(q.x * 5 + q.y, q.x + q.y * 5) / 3 - size;
}

}  // namespace

raster::Bitmap DrawTitle() {
    constexpr int kWidth = 486;
    constexpr int kHeight = 71;
    const Logo logo(8, 50, kWidth, 8);
    const SampledField field([&logo](Vec2 p) { return logo.Distance(p); }, kWidth, kHeight, 4);
    const Sdf face = [&field](Vec2 p) { return field(p); };
    const double top = logo.Top();
    const double height = logo.Height();

    Layer layer(kWidth, kHeight);

    // The extrusion: the face's shape swept down and to the right, with its own outline.
    const Sdf extrusion = [&field](Vec2 p) {
        double d = 1e9;
        for (double k = 0; k <= Logo::kDepth; k += 0.5)
            d = std::min(d, field({p.x - k * 0.75, p.y - k}));
        return d;
    };
    const Sdf extrusionOutline = [&](Vec2 p) { return extrusion(p) - Logo::kOutline; };

    // The glow fades out before the picture's edges, so no halo is cut off square.
    const Sdf glow = [&](Vec2 p) {
        const double inside = -Box(p, {kWidth / 2.0, kHeight / 2.0}, {kWidth / 2.0, kHeight / 2.0});
        return std::max(extrusionOutline(p), 10 - 2 * inside);
    };
    layer.Glow(glow, C(170, 40, 255), 3.2, 0.85);
    layer.Fill(extrusionOutline, C(14, 6, 30));
    layer.Fill(extrusion, [&](Vec2 p, double) {
        // Darker further down the side, like a lit-from-above block.
        const double t = Clamp01((p.y - top) / (height + Logo::kDepth));
        return Mix(C(120, 40, 190), C(40, 10, 80), t);
    });

    // The face's own outline separates it from the extrusion.
    layer.Fill([&](Vec2 p) { return face(p) - 1.2; }, C(20, 10, 44));

    layer.Fill(face, [&](Vec2 p, double d) {
        const double t = Clamp01((p.y - top) / height);
        // Chrome: bright sky above a sharp horizon, dark ground rising to a warm glow below.
        Rgb c = t < 0.52
                    ? Ramp({C(255, 255, 255), C(200, 240, 255), C(110, 190, 255)}, t / 0.52)
                    : Ramp({C(22, 30, 110), C(70, 60, 190), C(190, 110, 240), C(255, 190, 250)},
                           (t - 0.52) / 0.48);
        // Bevel: the rim catches light from the top left and falls into shade at the bottom right.
        const double rim = 3.0;
        if (-d < rim) {
            const Vec2 n = Gradient(face, p);
            const double facing = Dot(n, {-0.6, -0.8});
            const double k = (1 - (-d) / rim) * 0.75;
            c = facing > 0 ? Mix(c, C(255, 255, 255), k * facing) : c * (1 + k * facing * 0.9);
        }
        return c;
    });

    // A thin line under the horizon and a couple of sparkles give the chrome its shine.
    const double horizon = top + height * 0.52;
    layer.Fill([&](Vec2 p) { return Intersect(face(p) + 1.0, std::fabs(p.y - horizon) - 0.5); },
               C(255, 255, 255));
    // On the top left corners of Z and I and the top right of the exclamation mark.
    const Vec2 glints[] = {logo.Corner(0, 0, 0) + Vec2{3.5, 2.5},
                           logo.Corner(5, 0, 0) + Vec2{3.5, 2.5},
                           logo.Corner(7, 0, 1) + Vec2{-3.0, 2.5}};
    for (const Vec2& g : glints) {
        layer.AddLight([&](Vec2 p) { return Sparkle(p, g, 1.2); }, C(255, 255, 255), 1.4, 0.9);
        layer.AddLight([&](Vec2 p) { return Circle(p, g, 0.6); }, C(200, 230, 255), 2.0, 0.5);
    }
    return layer.ToBitmap();
}

}  // namespace art
