#pragma once

// Where a grid colour lies relative to skin tones. The skin masks and the
// skin-tone looks share these coordinates so that both agree on what "skin"
// is. Only +, -, *, / and sqrt are used, so results are the same on every
// IEEE-754 platform.

#include <span>

namespace hv1::skin_tables {

// Cubic ease 3t^2 - 2t^3 from 0 to 1 over [0, 1], clamped outside.
double smoothstep(double t);

// One control value of a curve.
struct knot {
    double x;
    double y;
};

// Monotone cubic (Fritsch-Carlson) through knots sorted by x. It never
// overshoots between knots, so a curve's extremes are knot values. x is
// clamped to the first and the last knot.
double monotone_cubic(std::span<const knot> knots, double x);

// A grid colour (each channel 0..16) in skin coordinates. The chroma plane
// is spanned by a = r - (g + b) / 2 and b' = (g - b) * sqrt(3) / 2; both are
// divided by max(r, g, b) + 1/4, a soft chromaticity that grows like HSV
// saturation for bright colours but shrinks towards grey for dark ones, so
// neighbouring dark grid colours stay close together.
struct skin_coords {
    double along;  // soft chromaticity along the skin hue (12.5 degrees)
    double across; // soft chromaticity perpendicular to it
    double value;  // max(r, g, b)
    double chroma; // max(r, g, b) - min(r, g, b)
};

skin_coords skin_coordinates(int r, int g, int b);

// An ellipsoid around a point on the skin hue axis. Its semi-axes differ
// towards grey (inward), towards full chroma (outward) and across the hue;
// a colour darker than dark_start is farther away by (dark_start - value)
// measured against the dark semi-axis.
struct skin_ellipsoid {
    double centre;
    double inward;
    double outward;
    double across;
    double dark_start;
    double dark;
};

// Normalised distance from the ellipsoid's centre; 1 on its surface.
double skin_distance(const skin_coords& c, const skin_ellipsoid& e);

// The skin core. Exactly 643 grid colours lie inside or on it, all of them
// skin-like: HSV hue from 330 degrees through red to below 50, HSV
// saturation and value at least 3/16.
extern const skin_ellipsoid skin_core;

// How far a colour outside the core has come through a transition zone:
// (1 - 1 / d_core) * d_widths, where d_core is its distance in the core's
// metric and d_widths its distance from the core's centre measured with the
// transition widths as semi-axes (centre and dark_start as the core's). This
// is the excess over the core's surface along the ray from the centre,
// divided by the zone's width in that direction: 0 on the surface, 1 at the
// zone's outer edge. Only meaningful outside the core (d_core > 1).
double transition_progress(const skin_coords& c, const skin_ellipsoid& widths);

} // namespace hv1::skin_tables
