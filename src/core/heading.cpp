#include "core/heading.h"

#include <array>
#include <cmath>

namespace {
constexpr double kDegrees = 57.29577951308232;
constexpr double kRadians = 0.017453292519943295;

double D(double t) {
    return std::atan(t) * kDegrees;
}
int Trunc(double v) {
    return static_cast<int>(v);
}
}  // namespace

double Distance(float x1, float y1, float x2, float y2) {
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    return std::sqrt(dx * dx + dy * dy);
}

int HeadingTo(float x1, float y1, float x2, float y2) {
    // The same point has no heading; any fixed one will do for the one step taken with it, and
    // dividing zero by zero would give NaN, whose conversion to int is undefined.
    if (x1 == x2 && y1 == y2) return 180;
    const double ax = x1, ay = y1, bx = x2, by = y2;
    if (x2 > x1 && y2 < y1) return 90 - Trunc(D((ay - by) / (bx - ax)));
    if (x2 > x1) return Trunc(90 + D((by - ay) / (bx - ax)));
    // From here x2 <= x1; when they are equal the quotient is +infinity and D gives exactly 90.
    if (y2 < y1) return Trunc(270 + D((ay - by) / (ax - bx)));
    return 270 - Trunc(D((by - ay) / (ax - bx)));
}

namespace {

HeadingStep ComputeHeadingVector(int h) {
    double r;
    if (h <= 90) {
        r = (90 - h) * kRadians;
        return {static_cast<float>(std::cos(r)), static_cast<float>(-std::sin(r))};
    }
    if (h <= 180) {
        r = (h - 90) * kRadians;
        return {static_cast<float>(std::cos(r)), static_cast<float>(std::sin(r))};
    }
    if (h <= 270) {
        r = (270 - h) * kRadians;
        return {static_cast<float>(-std::cos(r)), static_cast<float>(std::sin(r))};
    }
    r = (h - 270) * kRadians;
    return {static_cast<float>(-std::cos(r)), static_cast<float>(-std::sin(r))};
}

}  // namespace

HeadingStep HeadingVector(int h) {
    // Every heading of the circle is worked out once, by the same formulas: the steps are the
    // same values, without a sine and cosine for each alien and missile in every frame.
    static const std::array<HeadingStep, 361> kCircle = [] {
        std::array<HeadingStep, 361> steps{};
        for (int d = 0; d <= 360; ++d) {
            // Worked out at run time, as each call was, never folded by the compiler.
            volatile int heading = d;
            steps[static_cast<std::size_t>(d)] = ComputeHeadingVector(heading);
        }
        return steps;
    }();
    if (h >= 0 && h <= 360) return kCircle[static_cast<std::size_t>(h)];
    return ComputeHeadingVector(h);
}
