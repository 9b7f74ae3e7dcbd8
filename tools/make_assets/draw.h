#pragma once
// The picture maker's drawing kit: shapes are signed distance functions in pixel units (negative
// inside), painted with supersampling into a floating-point layer that is finally quantised into a
// raster::Bitmap. Everything is deterministic: the same program always writes the same pictures.

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "raster/bitmap.h"

namespace art {

struct Vec2 {
    double x = 0;
    double y = 0;
};
inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double s) {
    return {a.x * s, a.y * s};
}
inline double Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline double Length(Vec2 a) {
    return std::sqrt(Dot(a, a));
}
// Turns a vector clockwise on screen (y grows downwards) by the angle in degrees.
Vec2 Rotate(Vec2 v, double degrees);

struct Rgb {
    double r = 0;
    double g = 0;
    double b = 0;
};
inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator*(Rgb a, double s) {
    return {a.r * s, a.g * s, a.b * s};
}
inline Rgb operator*(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
// A colour from 0-255 components.
constexpr Rgb C(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0};
}
Rgb Mix(Rgb a, Rgb b, double t);
// A colour along a ramp of evenly spaced stops, t from 0 to 1.
Rgb Ramp(const std::vector<Rgb>& stops, double t);

double Clamp01(double v);
double SmoothStep(double e0, double e1, double v);
// A repeatable pseudo-random value in [0, 1) for integer coordinates: texture without a clock.
double Hash(int x, int y, int seed);

// Signed distance in pixels, negative inside.
using Sdf = std::function<double(Vec2)>;
// Colour of a shape at a sample point; d is the shape's distance there (negative inside).
using Shader = std::function<Rgb(Vec2 p, double d)>;

double Circle(Vec2 p, Vec2 centre, double radius);
// Close to the true distance near the outline, which is all that painting needs.
double Ellipse(Vec2 p, Vec2 centre, Vec2 radii);
double Box(Vec2 p, Vec2 centre, Vec2 half, double rounding = 0);
// A stroke of the given half-width with round ends.
double Segment(Vec2 p, Vec2 a, Vec2 b, double halfWidth);
// Any simple polygon, either winding.
double Polygon(Vec2 p, const std::vector<Vec2>& points);
inline double Union(double a, double b) {
    return std::fmin(a, b);
}
inline double Subtract(double a, double b) {
    return std::fmax(a, -b);
}
inline double Intersect(double a, double b) {
    return std::fmax(a, b);
}
double SmoothUnion(double a, double b, double k);
// Mirrors a point across the vertical line x = axis: left and right halves of symmetric shapes.
inline Vec2 MirrorX(Vec2 p, double axis) {
    return {axis - std::fabs(p.x - axis), p.y};
}
// The direction in which the distance grows, unit length.
Vec2 Gradient(const Sdf& sdf, Vec2 p);

// A shape's distance sampled once on a fine grid over a width x height area and read back with
// bilinear interpolation: costly shapes looked up many times (sweeps, bevels) stay fast.
class SampledField {
public:
    SampledField(const Sdf& sdf, int width, int height, int perPixel);
    double operator()(Vec2 p) const;

private:
    int columns_;
    int rows_;
    double scale_;
    std::vector<float> values_;
};

// Premultiplied colour and coverage over a transparent (black) background.
class Layer {
public:
    Layer(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Where later shapes land: the drawing's point p falls on pixel origin + p * scale, and
    // shapes, shaders and glows keep working in the drawing's own units. The same drawing so
    // paints at any size; the default view is the pixel grid itself.
    void SetView(Vec2 origin, double scale);

    // Paints the shape over what is there, sampling each pixel on a grid of ss by ss points.
    void Fill(const Sdf& sdf, const Shader& shader, int ss = 4);
    void Fill(const Sdf& sdf, Rgb colour, int ss = 4);
    // A soft halo behind later paint: strength inside the shape, falling off over radius outside.
    void Glow(const Sdf& sdf, Rgb colour, double radius, double strength);
    // Light added on top (flames, sparks): brightens without hiding.
    void AddLight(const Sdf& sdf, Rgb colour, double radius, double strength);

    void Over(int x, int y, Rgb colour, double alpha);
    void Add(int x, int y, Rgb colour, double alpha);

    // Writes the layer into the bitmap with its top-left corner at (0, top). Black stays only
    // where the layer is (nearly) empty: opaque pixels that would round to pure black, the
    // transparent colour, are lifted to a near-black.
    void WriteTo(raster::Bitmap& bitmap, int top) const;
    raster::Bitmap ToBitmap() const;
    // Straight (not premultiplied) red, green, blue and alpha bytes, row by row from the top:
    // pictures that carry their own transparency, such as the desktop icon.
    std::vector<std::uint8_t> ToRgba() const;

private:
    // A pixel-grid point in the drawing's units, and a drawing distance in pixels.
    Vec2 ToDrawing(Vec2 pixel) const { return (pixel - origin_) * (1 / scale_); }
    double ToPixels(double distance) const { return distance * scale_; }

    int width_;
    int height_;
    Vec2 origin_;
    double scale_ = 1;
    std::vector<Rgb> colour_;
    std::vector<double> alpha_;
};

}  // namespace art
