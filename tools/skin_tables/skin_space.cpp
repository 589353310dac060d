/*
 * Places each 17-step grid colour relative to skin tones and measures how far it lies from a
 * skin-hue ellipsoid, with smoothstep and monotone-cubic helpers for the callers' curves.
 * skin_coordinates rotates a soft chroma plane onto the skin hue, skin_distance turns those
 * coordinates into a normalised ellipsoid distance, and transition_progress combines two such
 * distances, one always against skin_core.
 */
#include "skin_space.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace hv1::skin_tables {

namespace {

// cos and sin of 12.5 degrees, the skin hue in the a/b' plane, and
// sqrt(3) / 2, each the nearest double.
constexpr double axis_cos = 0.97629600711993336;
constexpr double axis_sin = 0.21643961393810288;
constexpr double half_sqrt3 = 0.8660254037844386;

// Dark colours count as less saturated: chromaticity / (value + softness).
constexpr double softness = 0.25;

} // namespace

const skin_ellipsoid skin_core = {
    .centre = 0.59,
    .inward = 0.365,
    .outward = 0.15,
    .across = 0.355,
    .dark_start = 0.76,
    .dark = 0.25,
};

double smoothstep(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

double monotone_cubic(std::span<const knot> knots, double x)
{
    const std::size_t n = knots.size();
    if (n < 2)
        throw std::invalid_argument("a curve needs at least two knots");
    // Outside the knot range the curve is flat, so x below the first knot gives the first knot's y
    // and x above the last gives the last knot's y.
    x = std::clamp(x, knots.front().x, knots.back().x);

    // Secants, then tangents: the mean of neighbouring secants, 0 at a local
    // extreme, limited so that each piece stays monotone.
    std::vector<double> secant(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        secant[i] = (knots[i + 1].y - knots[i].y) / (knots[i + 1].x - knots[i].x);
    std::vector<double> tangent(n);
    tangent.front() = secant.front();
    tangent.back() = secant.back();
    for (std::size_t i = 1; i + 1 < n; ++i)
        tangent[i] = secant[i - 1] * secant[i] <= 0.0 ? 0.0 : (secant[i - 1] + secant[i]) / 2.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (secant[i] == 0.0) {
            tangent[i] = 0.0;
            tangent[i + 1] = 0.0;
            continue;
        }
        const double a = tangent[i] / secant[i];
        const double b = tangent[i + 1] / secant[i];
        const double s = a * a + b * b;
        // Rescales by 3 / sqrt(s) so (a, b) lands on the circle of radius 3: a = b = 3 gives s =
        // 18, and both shrink to about 2.12.
        if (s > 9.0) {
            const double t = 3.0 / std::sqrt(s);
            tangent[i] = t * a * secant[i];
            tangent[i + 1] = t * b * secant[i];
        }
    }

    std::size_t i = 0;
    // Finds the piece holding x; with knots at quarters, x = 0.6 stops at i = 2 with t = 0.4, and
    // i never passes the last piece.
    while (i + 2 < n && x > knots[i + 1].x)
        ++i;
    const double h = knots[i + 1].x - knots[i].x;
    const double t = (x - knots[i].x) / h;
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2.0 * t3 - 3.0 * t2 + 1.0) * knots[i].y + (t3 - 2.0 * t2 + t) * h * tangent[i]
        + (-2.0 * t3 + 3.0 * t2) * knots[i + 1].y + (t3 - t2) * h * tangent[i + 1];
}

skin_coords skin_coordinates(int r, int g, int b)
{
    const double rf = r / 16.0;
    const double gf = g / 16.0;
    const double bf = b / 16.0;
    const double value = std::max(rf, std::max(gf, bf));
    const double low = std::min(rf, std::min(gf, bf));
    // For (16, 8, 4), x = 0.625 / 1.25 = 0.5 and y = 0.2165 / 1.25 = 0.1732; any grey gives x = y
    // = 0, so along and across are 0.
    const double x = (rf - (gf + bf) / 2.0) / (value + softness);
    const double y = ((gf - bf) * half_sqrt3) / (value + softness);
    return {x * axis_cos + y * axis_sin, -x * axis_sin + y * axis_cos, value, value - low};
}

double skin_distance(const skin_coords& c, const skin_ellipsoid& e)
{
    const double u = c.along - e.centre;
    // Negative u lies towards grey and uses the inward semi-axis, positive u lies towards full
    // chroma and uses the outward one.
    const double du = u / (u < 0.0 ? e.inward : e.outward);
    const double dw = c.across / e.across;
    const double dv = std::max(0.0, e.dark_start - c.value) / e.dark;
    return std::sqrt(du * du + dw * dw + dv * dv);
}

double transition_progress(const skin_coords& c, const skin_ellipsoid& widths)
{
    const double core = skin_distance(c, skin_core);
    // On the core's surface d_core = 1, so the factor and the result are 0.
    return skin_distance(c, widths) * (1.0 - 1.0 / core);
}

} // namespace hv1::skin_tables
