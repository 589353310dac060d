#include "editor_art/wheels.h"

#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace hv1::editor_art {

namespace {

constexpr double degrees = 180.0 / std::numbers::pi;

// Disc radii in points: 50 on the 104-point pads, 53 on the 110-point ones.
constexpr double tone_radius = 50.0;
constexpr double direction_radius = 53.0;

const rgba rim_colour = grey8(22);

// The pad's angle of a point: 0 straight up, 90 to the left, 180 down, as
// the pad reads it (u to the right, v upwards).
double pad_angle(double u, double v) noexcept
{
    const double a = std::atan2(-u, v) * degrees;
    return a < 0.0 ? a + 360.0 : a;
}

// How much of a pixel lies inside the ring r0 <= r <= r1 (r in points).
double band_cover(const canvas& c, double r, double r0, double r1) noexcept
{
    return unit((r - r0) * c.scale + 0.5) * unit((r1 - r) * c.scale + 0.5);
}

// Paints the disc of `radius` centred in the image with colour(u, v, r),
// (u, v) the offset from the centre in units of the radius (v upwards) and
// r the distance in points; a dark rim closes the edge, outside is clear.
void disc(const canvas& c, double radius, const std::function<rgba(double u, double v, double r)>& colour)
{
    const double cx = c.width / 2.0;
    const double cy = c.height / 2.0;
    paint_pixels(c, [&](double x, double y) {
        const double dx = x - cx;
        const double dy = cy - y;
        const double r = std::hypot(dx, dy);
        const double cover = unit((radius - r) * c.scale + 0.5);
        if (cover <= 0.0) // a soft shadow just outside the rim lifts the disc off the panel
            return grey8(0, 0.4 * (1.0 - smooth(radius, radius + 2.0, r)));
        rgba p = colour(dx / radius, dy / radius, r);
        p = mix(p, rim_colour, band_cover(c, r, radius - 1.0, radius + 1.0));
        // Over the shadow's darkest tone where the edge pixel is partly covered.
        return mix(grey8(0, 0.4), p, cover);
    });
}

// Fine guides over a disc: a cross through the centre, a small centre ring
// and, where a pad has four meanings, ticks at the four directions.
void guides(const canvas& c, double radius, double alpha, bool direction_ticks)
{
    cairo_t* cr = c.cr;
    const double cx = c.width / 2.0;
    const double cy = c.height / 2.0;
    const double x = snap(c, cx, 1);
    const double y = snap(c, cy, 1);
    const rgba line = grey8(255, alpha);
    cairo_move_to(cr, x, cy - radius + 4.0);
    cairo_line_to(cr, x, cy - 3.0);
    cairo_move_to(cr, x, cy + 3.0);
    cairo_line_to(cr, x, cy + radius - 4.0);
    cairo_move_to(cr, cx - radius + 4.0, y);
    cairo_line_to(cr, cx - 3.0, y);
    cairo_move_to(cr, cx + 3.0, y);
    cairo_line_to(cr, cx + radius - 4.0, y);
    stroke_pixels(c, 1, line);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, 2.0, 0.0, 2.0 * std::numbers::pi);
    stroke_pixels(c, 2, grey8(255, alpha * 1.6));
    if (direction_ticks) {
        for (int k = 0; k < 4; ++k) {
            const double a = k * std::numbers::pi / 2.0;
            const double s = std::sin(a);
            const double co = std::cos(a);
            cairo_move_to(cr, cx + co * (radius - 6.0), cy + s * (radius - 6.0));
            cairo_line_to(cr, cx + co * (radius - 2.0), cy + s * (radius - 2.0));
        }
        stroke_pixels(c, 3, grey8(255, 0.55));
    }
}

// A hue wheel at HSL lightness `l`: the inner disc goes from neutral grey
// at the centre to a moderate saturation and darkens a little towards its
// edge; a thin outer ring shows the hues at full strength.
void hue_wheel(const canvas& c, double l)
{
    constexpr double ring = 45.5; // inner edge of the hue ring, points
    disc(c, tone_radius, [&](double u, double v, double r) {
        const double hue = pad_angle(u, v);
        const double t = unit(r / (ring - 1.0));
        const rgba inner = mix(hsl(hue, 0.58 * t, l), grey8(0), 0.16 * t * t);
        const rgba outer = hsl(hue, 0.8, l + (0.5 - l) * 0.25);
        const double in_ring = unit((r - ring) * c.scale + 0.5);
        const rgba p = mix(inner, outer, in_ring);
        // A dark hairline between disc and ring.
        return mix(p, grey8(18), 0.8 * band_cover(c, r, ring - 1.0, ring));
    });
    guides(c, tone_radius, l > 0.55 ? 0.24 : 0.15, false);
}

// The look model's weights of the four directions (0 up, 90 left, 180
// down, 270 right) for an angle in degrees.
std::array<double, 4> direction_weights(double a) noexcept
{
    std::array<double, 4> w{};
    const int k = static_cast<int>(a / 90.0) % 4;
    const double f = (a - 90.0 * k) / 90.0;
    w[static_cast<std::size_t>(k)] = 1.0 - f;
    w[static_cast<std::size_t>((k + 1) % 4)] = f;
    return w;
}

// A disc whose colour moves from `centre` towards the blend of the four
// direction colours, as far as the point is from the centre.
void direction_wheel(const canvas& c, const rgba& centre, const std::array<rgba, 4>& directions)
{
    disc(c, direction_radius, [&](double u, double v, double) {
        const auto w = direction_weights(pad_angle(u, v));
        rgba edge{0.0, 0.0, 0.0, 1.0};
        for (std::size_t k = 0; k < 4; ++k) {
            edge.r += w[k] * directions[k].r;
            edge.g += w[k] * directions[k].g;
            edge.b += w[k] * directions[k].b;
        }
        return mix(centre, edge, std::pow(unit(std::hypot(u, v)), 0.85));
    });
    guides(c, direction_radius, 0.16, true);
}

} // namespace

void draw_master_wheel(const canvas& c)
{
    hue_wheel(c, 0.50);
}

void draw_shadows_wheel(const canvas& c)
{
    hue_wheel(c, 0.30);
}

void draw_mids_wheel(const canvas& c)
{
    hue_wheel(c, 0.44);
}

void draw_highlights_wheel(const canvas& c)
{
    hue_wheel(c, 0.66);
}

// Up: towards turquoise and darker; left: a deeper blue; down: towards
// purple and lighter; right: a paler sky.
void draw_sky_wheel(const canvas& c)
{
    direction_wheel(c, rgb8(96, 138, 186),
                    {rgb8(18, 128, 140), rgb8(24, 70, 200), rgb8(160, 128, 235), rgb8(176, 190, 206)});
}

// Up: a yellow green; left: lighter and vivid; down: a rich emerald;
// right: olive.
void draw_greenery_wheel(const canvas& c)
{
    direction_wheel(c, rgb8(100, 140, 84),
                    {rgb8(190, 200, 60), rgb8(110, 220, 80), rgb8(10, 120, 70), rgb8(116, 116, 56)});
}

// Up: more saturated skin; left: towards yellow; down: paler; right:
// towards red.
void draw_skin_wheel(const canvas& c)
{
    direction_wheel(c, rgb8(200, 152, 124),
                    {rgb8(222, 126, 78), rgb8(222, 190, 100), rgb8(196, 178, 168), rgb8(222, 104, 100)});
}

// Up: contrast in the highlights; left: a flatter picture; down: contrast
// in the shadows; right: more contrast (a hard split of dark and light).
void draw_film_contrast_wheel(const canvas& c)
{
    disc(c, tone_radius, [&](double u, double v, double) {
        const auto w = direction_weights(pad_angle(u, v));
        const double ramp = std::tanh(v * 3.0); // dark below the middle, light above
        const rgba highlights = mix(grey8(150), rgb8(236, 226, 206), unit(0.5 + ramp));
        const rgba flat = grey8(118);
        const rgba shadows = mix(rgb8(18, 24, 34), grey8(100), unit(0.5 + ramp));
        const rgba hard = mix(grey8(12), grey8(238), unit(0.5 + 0.5 * std::tanh(v * 3.0)));
        const std::array<rgba, 4> looks = {highlights, flat, shadows, hard};
        rgba edge{0.0, 0.0, 0.0, 1.0};
        for (std::size_t k = 0; k < 4; ++k) {
            edge.r += w[k] * looks[k].r;
            edge.g += w[k] * looks[k].g;
            edge.b += w[k] * looks[k].b;
        }
        return mix(grey8(112), edge, std::pow(unit(std::hypot(u, v)), 0.8));
    });
    guides(c, tone_radius, 0.16, true);
}

} // namespace hv1::editor_art
