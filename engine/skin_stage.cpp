/*
 * Implements the skin-tone stage. skin_tone_axes turns the angle and strength settings into the
 * two axis weights kx and ky, and the skin_tone_pass constructor uses them to pick the hue and
 * brightness target lattices. run then builds u from the identity, adding up to three deltas:
 * chroma, hue and brightness. It adds u into composed and, when protection is on, pulls skin
 * points of composed towards u. The helpers fill only the given rows of u and the shared axis
 * lattice, and chroma_axis and hue_axis refill axis before each use.
 */
#include <cmath>

#include "engine/hsl_model.h"
#include "engine/look_model.h"
#include "engine/scratch_lattice.h"
#include "engine/skin_stage.h"
#include "engine/skin_tone_data.h"

namespace hv1 {

namespace {

// The single-precision value nearest to 100 / 45: one side of the skin square per 45 degrees.
constexpr float side_per_degree = 2.22222233f;

// A point on the border of the skin square, each coordinate in -100..100.
struct square_point {
    float x;
    float y;
};

// The angle's point on the border of the square -100..100.
square_point skin_square(float a) noexcept
{
    // The border is walked in eight 45-degree legs. For example, 60 degrees falls in the second
    // leg and gives (-100, 66.67).
    const float c = side_per_degree;
    if (a <= 45.0f)
        return {a * (-c), 100.0f};
    if (a <= 90.0f)
        return {-100.0f, (a - 45.0f) * (-c) + 100.0f};
    if (a <= 135.0f)
        return {-100.0f, (a - 90.0f) * (-c)};
    if (a <= 180.0f)
        return {(a - 135.0f) * c - 100.0f, -100.0f};
    if (a <= 225.0f)
        return {(a - 180.0f) * c, -100.0f};
    if (a <= 270.0f)
        return {100.0f, (a - 225.0f) * c - 100.0f};
    if (a <= 315.0f)
        return {100.0f, (a - 270.0f) * c};
    return {(a - 315.0f) * (-c) + 100.0f, 100.0f};
}

// Nearest integer, halves away from zero, as trunc(v +/- 0.49999997).
float nearest(float v) noexcept
{
    // Adding just under a half keeps values just below .5 from being carried up by the float
    // addition; for example, 0.49999997 gives 0.
    return std::trunc(v + std::copysign(0.49999997f, v));
}

} // namespace

skin_axes skin_tone_axes(float angle, float strength) noexcept
{
    // Each coordinate becomes one of 2001 integer steps times 0.00001. At angle 90, x = -100 gives
    // kx = strength * 0.01, so a strength of 100 gives kx = 1.
    const square_point direction = skin_square(angle);
    return {strength * ((nearest(10.0f * direction.x) * (-0.001f)) * 0.01f),
            strength * ((nearest(10.0f * direction.y) * 0.001f) * 0.01f)};
}

skin_tone_pass::skin_tone_pass(const look_settings& settings, const look_resources& resources, lattice& u,
                               lattice& axis)
    : u_(&u), axis_(&axis)
{
    const auto [kx, ky] = skin_tone_axes(settings.skin_angle.value, settings.skin_tone_strength.value);
    kx_ = kx;
    ky_ = ky;
    brightness_ = settings.skin_tone_brightness.value * 0.01f;
    protection_ = settings.protect_skin_tones.value * 0.01f;
    // kx of exactly 0 picks the yellow lattice, but run then skips the hue axis because |kx| is
    // below 0.001.
    hue_target_ = kx < 0.0f ? resources.skin_sonnenbrand : resources.skin_gelbsucht;
    brightness_target_ = brightness_ < 0.0f ? resources.skin_haut_dunkler : resources.skin_haut_heller;
}

// Raises or lowers the chroma of skin colours by h percentage points.
void skin_tone_pass::chroma_axis(lattice_rows rows) const
{
    const auto& m_ext = lut_masks::select_skintones_extreme;
    // This caps the shift at 40 chroma points either way; for example, ky = 0.5 gives 20.
    const float h = std::trunc(ky_ * 40.0f);
    lattice& v = *axis_;
    fill_identity(v, rows);
    const std::size_t end = static_cast<std::size_t>(rows.last) * lattice_edge;
    for (std::size_t i = static_cast<std::size_t>(rows.first) * lattice_edge; i < end; ++i) {
        const argb_float entry = v[i];
        const float r = entry.r * 255.0f;
        const float g = entry.g * 255.0f;
        const float b = entry.b * 255.0f;
        const hsl_reading hsl = rgb_to_hsl(r, g, b);
        // Near-grey colours are left alone. The ramp is 0 up to chroma 1, rises linearly to 1 at
        // chroma 7, and is 1 beyond; chroma 4 gives 0.5.
        float ramp = 1.0f;
        if (hsl.chroma <= 1.0)
            ramp = 0.0f;
        else if (hsl.chroma <= 7.0)
            ramp = (static_cast<float>(hsl.chroma) - 1.0f) / 6.0f;
        const float shift = ((1.0f - m_ext[i]) * h) * ramp;
        // The new chroma is held in 0..100, with 100 written as 100000 thousandths.
        const double chroma = std::max(0.0, hsl.chroma + static_cast<double>(shift));
        const std::int64_t c = chroma > 100.0 ? 100000 : hsl_units(chroma * 1000.0);
        const std::int64_t lt = hsl_units(hsl.lightness * 1000.0);
        const rgb_fraction rgb = hsl_to_rgb(hue_back(hsl.hue), lt, c);
        v[i] = {entry.a, rgb.r, rgb.g, rgb.b};
    }
    add_lut_delta(*u_, v, 1, 1.0f, rows);
}

// Blends skin colours towards yellow (kx > 0) or red (kx < 0).
void skin_tone_pass::hue_axis(lattice_rows rows) const
{
    const auto& m_ext = lut_masks::select_skintones_extreme;
    const lattice& k = *hue_target_;
    require_lattice(k);
    lattice& w = *axis_;
    fill_identity(w, rows);
    const std::size_t end = static_cast<std::size_t>(rows.last) * lattice_edge;
    for (std::size_t i = static_cast<std::size_t>(rows.first) * lattice_edge; i < end; ++i)
        w[i] = (k[i] - w[i]) * (1.0f - m_ext[i]) + w[i];
    add_lut_delta(*u_, w, 1, std::fabs(kx_), rows);
}

void skin_tone_pass::run(lattice& composed, lattice_rows rows) const
{
    lattice& u = *u_;
    fill_identity(u, rows);
    if (std::fabs(ky_) >= 0.001f)
        chroma_axis(rows);
    if (std::fabs(kx_) >= 0.001f)
        hue_axis(rows);
    if (std::fabs(brightness_) >= 0.001f)
        add_lut_delta(u, *brightness_target_, 1, std::fabs(brightness_), rows);

    add_lut_delta(composed, u, 1, 1.0f, rows);

    const float p = protection_;
    // A NaN protection also returns here, because the comparison is false.
    if (!(p >= 0.001f))
        return;
    // The protection mask runs from all ones near 0 through the skin mask at
    // 0.5 to the extreme skin mask at 1.
    const auto& m_skin = lut_masks::select_skintones;
    const auto& m_ext = lut_masks::select_skintones_extreme;
    const bool lower_half = p <= 0.5f;
    // q rescales each half of 0..1 to 0..1. For example, p = 0.75 gives q = 0.5, so m averages the
    // skin mask and the extreme mask.
    const float q = lower_half ? p + p : (p - 0.5f) + (p - 0.5f);
    const std::size_t end = static_cast<std::size_t>(rows.last) * lattice_edge;
    for (std::size_t i = static_cast<std::size_t>(rows.first) * lattice_edge; i < end; ++i) {
        const float m = lower_half ? 1.0f * (1.0f - q) + m_skin[i] * q : m_skin[i] * (1.0f - q) + m_ext[i] * q;
        // Where m is 1, composed is kept; where m is 0, it becomes u, the identity plus this
        // stage's deltas alone.
        composed[i] = (u[i] - composed[i]) * (1.0f - m) + composed[i];
    }
}

void apply_skin_tones(const look_settings& settings, const look_resources& resources, lattice& composed)
{
    // Both working lattices come from the scratch pool; the pass runs over every row in one call
    // on the calling thread.
    scratch_lattice u;
    scratch_lattice axis;
    skin_tone_pass(settings, resources, *u, *axis).run(composed, every_lattice_row);
}

} // namespace hv1
