/*
 * Shapes here are functions giving a signed distance from a point: negative inside, zero on the
 * outline, positive outside. The primitives and unions build such distances, and a Layer samples
 * them pixel by pixel to turn them into coverage, halos or added light. Painting accumulates in
 * two arrays, colour already multiplied by its coverage and the coverage itself, so later calls
 * land on top of earlier ones. The result leaves either as bitmap pixels over black or as RGBA
 * bytes with the multiplication undone.
 */
#include "draw.h"

#include <algorithm>
#include <numbers>

namespace art {
namespace {

// Halos end here rather than fading for ever: a sprite keeps its shape instead of filling its
// box with barely visible pixels that would hide the stars behind it.
constexpr double kFaintest = 0.06;

}  // namespace

// With y growing downward, positive degrees turn clockwise on screen: (1, 0) by 90 becomes (0, 1),
// which points down.
Vec2 Rotate(Vec2 v, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// t is not clamped, so values outside 0 to 1 extrapolate past the two colours.
Rgb Mix(Rgb a, Rgb b, double t) {
    return a * (1 - t) + b * t;
}

Rgb Ramp(const std::vector<Rgb>& stops, double t) {
    if (stops.empty()) return {};
    if (stops.size() == 1) return stops[0];
    const double f = Clamp01(t) * static_cast<double>(stops.size() - 1);
    // With four stops, t = 0.5 gives f = 1.5 and mixes stops 1 and 2 equally. At t = 1, f is 3,
    // and the cap holds i at 2 so that i + 1 is still the last stop.
    const std::size_t i = std::min(static_cast<std::size_t>(f), stops.size() - 2);
    return Mix(stops[i], stops[i + 1], f - static_cast<double>(i));
}

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

double SmoothStep(double e0, double e1, double v) {
    const double t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// The arithmetic is unsigned, so negative coordinates and overflow wrap predictably and the same
// inputs repeat the same value. Keeping 24 bits and dividing by 2^24 puts the result in 0 to just
// under 1.
double Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<double>(h & 0xFFFFFFu) / 16777216.0;
}

double Circle(Vec2 p, Vec2 centre, double radius) {
    return Length(p - centre) - radius;
}

double Ellipse(Vec2 p, Vec2 centre, Vec2 radii) {
    // The implicit function divided by its gradient: a first-order distance.
    const Vec2 q = p - centre;
    const double k0 = Length({q.x / radii.x, q.y / radii.y});
    const double k1 = Length({q.x / (radii.x * radii.x), q.y / (radii.y * radii.y)});
    // At the exact centre both lengths are zero and the quotient below would be 0/0; the smaller
    // radius is the depth there.
    if (k1 == 0) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1) / k1;
}

double Box(Vec2 p, Vec2 centre, Vec2 half, double rounding) {
    const Vec2 q = {std::fabs(p.x - centre.x) - half.x + rounding,
                    std::fabs(p.y - centre.y) - half.y + rounding};
    const Vec2 outside = {std::fmax(q.x, 0), std::fmax(q.y, 0)};
    return Length(outside) + std::fmin(std::fmax(q.x, q.y), 0) - rounding;
}

double Segment(Vec2 p, Vec2 a, Vec2 b, double halfWidth) {
    const Vec2 pa = p - a;
    const Vec2 ba = b - a;
    const double len2 = Dot(ba, ba);
    // Clamping to the ends gives the stroke round caps; a segment of zero length becomes a circle.
    const double h = len2 > 0 ? std::clamp(Dot(pa, ba) / len2, 0.0, 1.0) : 0.0;
    return Length(pa - ba * h) - halfWidth;
}

// Tracks the squared distance to the nearest edge and flips the sign at each edge crossed, so
// vertices may run in either direction. Fewer than three vertices count as far outside everywhere.
double Polygon(Vec2 p, const std::vector<Vec2>& v) {
    const std::size_t n = v.size();
    if (n < 3) return 1e9;
    double d = Dot(p - v[0], p - v[0]);
    double s = 1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const Vec2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0, 1.0);
        d = std::fmin(d, Dot(b, b));
        // One comparison includes equality and the other does not, so a vertex level with p is not
        // counted for both of its edges.
        const bool c1 = p.y >= v[i].y;
        const bool c2 = p.y < v[j].y;
        const bool c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

// Once a and b differ by k or more this is the plain minimum. Where they are equal it dips k / 4
// below them, which fills the crease; k must not be zero.
double SmoothUnion(double a, double b, double k) {
    const double h = Clamp01(0.5 + 0.5 * (b - a) / k);
    return b * (1 - h) + a * h - k * h * (1 - h);
}

// Central differences, scaled to unit length, point outward from the shape. Where they cancel, as
// at the centre of a circle, straight up stands in so callers still get a unit vector.
Vec2 Gradient(const Sdf& sdf, Vec2 p) {
    constexpr double e = 0.25;
    const Vec2 g = {sdf({p.x + e, p.y}) - sdf({p.x - e, p.y}),
                    sdf({p.x, p.y + e}) - sdf({p.x, p.y - e})};
    const double len = Length(g);
    return len > 1e-9 ? g * (1 / len) : Vec2{0, -1};
}

// The extra column and row put samples on both borders: 10 pixels at 4 per pixel need 41 columns.
// The array is sized from columns_ and rows_, so those must be declared before it.
SampledField::SampledField(const Sdf& sdf, int width, int height, int perPixel)
    : columns_(width * perPixel + 1),
      rows_(height * perPixel + 1),
      scale_(perPixel),
      values_(static_cast<std::size_t>(columns_ * rows_)) {
    for (int j = 0; j < rows_; ++j) {
        for (int i = 0; i < columns_; ++i) {
            values_[static_cast<std::size_t>(j * columns_ + i)] =
                static_cast<float>(sdf({i / scale_, j / scale_}));
        }
    }
}

double SampledField::operator()(Vec2 p) const {
    const double fx = std::clamp(p.x * scale_, 0.0, columns_ - 1.0);
    const double fy = std::clamp(p.y * scale_, 0.0, rows_ - 1.0);
    // A point on the far border uses the last cell with a weight of 1, so reading i + 1 stays
    // within the grid.
    const int i = std::min(static_cast<int>(fx), columns_ - 2);
    const int j = std::min(static_cast<int>(fy), rows_ - 2);
    const double tx = fx - i;
    const double ty = fy - j;
    const auto at = [this](int x, int y) {
        return static_cast<double>(values_[static_cast<std::size_t>(y * columns_ + x)]);
    };
    const double top = at(i, j) * (1 - tx) + at(i + 1, j) * tx;
    const double bottom = at(i, j + 1) * (1 - tx) + at(i + 1, j + 1) * tx;
    // Beyond the grid the distance keeps growing, so nothing outside looks like part of the shape.
    const double beyond = Length({p.x - fx / scale_, p.y - fy / scale_});
    return top * (1 - ty) + bottom * ty + beyond;
}

Layer::Layer(int width, int height)
    : width_(width),
      height_(height),
      colour_(static_cast<std::size_t>(width * height)),
      alpha_(static_cast<std::size_t>(width * height), 0.0) {}

void Layer::SetView(Vec2 origin, double scale) {
    origin_ = origin;
    scale_ = scale;
}

// Stored colour is premultiplied: white at alpha 0.5 over an empty pixel leaves 0.5 in both
// arrays, and a second coat leaves 0.75.
void Layer::Over(int x, int y, Rgb colour, double alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    alpha = std::min(alpha, 1.0);
    const std::size_t i = static_cast<std::size_t>(y * width_ + x);
    colour_[i] = colour_[i] * (1 - alpha) + colour * alpha;
    alpha_[i] = alpha_[i] * (1 - alpha) + alpha;
}

// Nothing underneath is dimmed, so colour may pass 1 while alpha stops there; the exports clamp
// it.
void Layer::Add(int x, int y, Rgb colour, double alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    const std::size_t i = static_cast<std::size_t>(y * width_ + x);
    colour_[i] = colour_[i] + colour * alpha;
    alpha_[i] = std::min(1.0, alpha_[i] + alpha);
}

// Tests ss * ss points per pixel. The shader gets the negative distance at each point inside, so
// -d is the depth below the outline.
void Layer::Fill(const Sdf& sdf, const Shader& shader, int ss) {
    const double step = 1.0 / ss;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // A pixel whose centre lies more than a half-diagonal outside cannot be touched.
            if (ToPixels(sdf(ToDrawing({x + 0.5, y + 0.5}))) > 0.75) continue;
            Rgb sum;
            int inside = 0;
            for (int j = 0; j < ss; ++j) {
                for (int i = 0; i < ss; ++i) {
                    const Vec2 p = ToDrawing({x + (i + 0.5) * step, y + (j + 0.5) * step});
                    const double d = sdf(p);
                    if (d < 0) {
                        sum = sum + shader(p, d);
                        ++inside;
                    }
                }
            }
            // Colour is averaged over the inside samples only, and their share becomes alpha, so
            // edges fade without darkening twice.
            if (inside > 0) Over(x, y, sum * (1.0 / inside), inside / double(ss * ss));
        }
    }
}

void Layer::Fill(const Sdf& sdf, Rgb colour, int ss) {
    Fill(
        sdf, [colour](Vec2, double) { return colour; }, ss);
}

// Inside the shape the glow has full strength; outside it falls by a factor of e per radius,
// measured in drawing units. Strength 0.9 with radius 0.7 reaches the cut-off about 1.9 units out.
void Layer::Glow(const Sdf& sdf, Rgb colour, double radius, double strength) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const double d = sdf(ToDrawing({x + 0.5, y + 0.5}));
            const double a = strength * std::exp(-std::fmax(d, 0) / radius);
            if (a > kFaintest) Over(x, y, colour, a);
        }
    }
}

// Falls off as Glow does but adds to the pixels, so overlapping lights brighten each other.
void Layer::AddLight(const Sdf& sdf, Rgb colour, double radius, double strength) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const double d = sdf(ToDrawing({x + 0.5, y + 0.5}));
            const double a = strength * std::exp(-std::fmax(d, 0) / radius);
            if (a > kFaintest) Add(x, y, colour, a);
        }
    }
}

// Every pixel of the layer is written, empty ones as black, so the target rows starting at top are
// overwritten. Alpha is not stored; premultiplied colour already looks blended over black.
void Layer::WriteTo(raster::Bitmap& bitmap, int top) const {
    auto quantise = [](double v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * width_ + x);
            int r = quantise(colour_[i].r);
            int g = quantise(colour_[i].g);
            int b = quantise(colour_[i].b);
            // Solid black is lifted to a near black so it stays distinct from the 0 written for
            // empty pixels.
            if (r == 0 && g == 0 && b == 0 && alpha_[i] >= 0.5) {
                r = 8;
                g = 8;
                b = 12;
            }
            bitmap.SetColor(x, y + top, raster::Rgb(r, g, b));
        }
    }
}

raster::Bitmap Layer::ToBitmap() const {
    raster::Bitmap bitmap(width_, height_);
    WriteTo(bitmap, 0);
    return bitmap;
}

// Divides the coverage back out: colour 0.5 at alpha 0.5 becomes 255 with alpha 128. Unpainted
// pixels skip the division by zero.
std::vector<std::uint8_t> Layer::ToRgba() const {
    auto quantise = [](double v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
    };
    std::vector<std::uint8_t> rgba;
    rgba.reserve(colour_.size() * 4);
    for (std::size_t i = 0; i < colour_.size(); ++i) {
        const double a = alpha_[i];
        // Added light can outshine the coverage under it; the clamp keeps it a colour.
        const Rgb c = a > 0 ? colour_[i] * (1 / a) : Rgb{};
        rgba.push_back(quantise(c.r));
        rgba.push_back(quantise(c.g));
        rgba.push_back(quantise(c.b));
        rgba.push_back(quantise(a));
    }
    return rgba;
}

}  // namespace art
