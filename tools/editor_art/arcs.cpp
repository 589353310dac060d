#include "editor_art/arcs.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace hv1::editor_art {

namespace {

constexpr double radians = std::numbers::pi / 180.0;

// The band lies 55..63 points from the pivot; the arrow, 63 points long,
// ends at its outer edge.
constexpr double band_inner = 55.0;
constexpr double band_outer = 63.0;

// Half the sweep in degrees: on a 66 x 120 point arc the arrow covers
// asin((60 - m) / 66) on either side of the horizontal, 58.1 for a handle
// margin of 4 and 50.6 for 9. The top end, marks included, stays below the
// zone caption 59 points above the pad centre.
constexpr double wide_sweep = 58.0;
constexpr double narrow_sweep = 50.6;

enum class side { left, right };

// Paints the band with colour(t), t going from 0 at the bottom end to 1 at
// the top end, with rounded ends, a dark edge and small marks outside the
// band at both ends and in the middle.
void arc_band(const canvas& c, side s, double sweep_degrees, const std::function<rgba(double t)>& colour)
{
    const double px = s == side::left ? c.width : 0.0;
    const double py = c.height / 2.0;
    const double sweep = sweep_degrees * radians;
    const double mid = (band_inner + band_outer) / 2.0;
    const double half = (band_outer - band_inner) / 2.0;
    paint_pixels(c, [&](double x, double y) {
        const double dx = s == side::left ? px - x : x - px; // away from the pad
        const double dy = py - y;                              // upwards
        const double r = std::hypot(dx, dy);
        const double a = std::atan2(dy, dx);
        // Signed distance to the band in points (negative inside).
        double d = 0.0;
        if (std::fabs(a) <= sweep) {
            d = std::fabs(r - mid) - half;
        } else {
            const double end = std::copysign(sweep, a);
            d = std::hypot(dx - mid * std::cos(end), dy - mid * std::sin(end)) - half;
        }
        const double cover = unit(0.5 - d * c.scale);
        if (cover <= 0.0)
            return rgba{0.0, 0.0, 0.0, 0.0};
        rgba p = colour(unit((a / sweep + 1.0) / 2.0));
        p = mix(p, grey8(16), 0.8 * unit(d * c.scale + 1.5));
        p.a *= cover;
        return p;
    });

    // Marks at both ends and at the middle, just outside the band.
    cairo_t* cr = c.cr;
    const double sign = s == side::left ? -1.0 : 1.0;
    for (const double a : {-sweep, 0.0, sweep}) {
        cairo_move_to(cr, px + sign * (band_outer + 0.8) * std::cos(a), py - (band_outer + 0.8) * std::sin(a));
        cairo_line_to(cr, px + sign * (band_outer + 2.6) * std::cos(a), py - (band_outer + 2.6) * std::sin(a));
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    stroke_pixels(c, 2, grey8(150));
}

rgba greys(double t)
{
    return grey8(static_cast<int>(std::lround(14.0 + 226.0 * t)));
}

} // namespace

// Grey at the bottom to full colour at the top, the hues running along.
void draw_global_saturation_arc(const canvas& c)
{
    arc_band(c, side::left, wide_sweep, [](double t) {
        return hsl(340.0 - 320.0 * t, std::pow(t, 0.8), 0.5);
    });
}

// The zone's range, from the shadows at the bottom to the highlights.
void draw_gray_arc_left(const canvas& c)
{
    arc_band(c, side::left, narrow_sweep, greys);
}

// Lightness, dark at the bottom to light at the top.
void draw_gray_arc_right(const canvas& c)
{
    arc_band(c, side::right, wide_sweep, greys);
}

// Skin tones from muted (no protection) to their natural colour (protected).
void draw_skin_protection_arc(const canvas& c)
{
    arc_band(c, side::left, narrow_sweep, [](double t) {
        return mix(rgb8(128, 118, 112), rgb8(226, 160, 118), t);
    });
}

// Skin tones from dark to light.
void draw_skin_brightness_arc(const canvas& c)
{
    arc_band(c, side::right, wide_sweep, [](double t) {
        return t < 0.5 ? mix(rgb8(70, 40, 26), rgb8(186, 124, 86), t * 2.0)
                       : mix(rgb8(186, 124, 86), rgb8(250, 218, 196), t * 2.0 - 1.0);
    });
}

} // namespace hv1::editor_art
