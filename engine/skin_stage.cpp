#include <cmath>

#include "engine/hsl_model.h"
#include "engine/look_model.h"
#include "engine/scratch_lattice.h"
#include "engine/skin_tone_data.h"

namespace hv1 {

namespace {

// The single-precision value nearest to 100 / 45: one side of the skin square per 45 degrees.
constexpr float side_per_degree = 2.22222233f;

struct square_point {
    float x;
    float y;
};

// The angle's point on the border of the square -100..100.
square_point skin_square(float a) noexcept
{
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
    return std::trunc(v + std::copysign(0.49999997f, v));
}

// Raises or lowers the chroma of skin colours by h percentage points.
void chroma_axis(float ky, lattice& u)
{
    const auto& m_ext = lut_masks::select_skintones_extreme;
    const float h = std::trunc(ky * 40.0f);
    scratch_identity scratch;
    lattice& v = *scratch;
    for (std::size_t i = 0; i < lattice_size; ++i) {
        const argb_float entry = v[i];
        const float r = entry.r * 255.0f;
        const float g = entry.g * 255.0f;
        const float b = entry.b * 255.0f;
        const hsl_reading hsl = rgb_to_hsl(r, g, b);
        float ramp = 1.0f;
        if (hsl.chroma <= 1.0)
            ramp = 0.0f;
        else if (hsl.chroma <= 7.0)
            ramp = (static_cast<float>(hsl.chroma) - 1.0f) / 6.0f;
        const float shift = ((1.0f - m_ext[i]) * h) * ramp;
        const double chroma = std::max(0.0, hsl.chroma + static_cast<double>(shift));
        const std::int64_t c = chroma > 100.0 ? 100000 : hsl_units(chroma * 1000.0);
        const std::int64_t lt = hsl_units(hsl.lightness * 1000.0);
        const rgb_fraction rgb = hsl_to_rgb(hue_back(hsl.hue), lt, c);
        v[i] = {entry.a, rgb.r, rgb.g, rgb.b};
    }
    add_lut_delta(u, v, 1, 1.0f);
}

// Blends skin colours towards yellow (kx > 0) or red (kx < 0).
void hue_axis(float kx, const look_resources& resources, lattice& u)
{
    const auto& m_ext = lut_masks::select_skintones_extreme;
    const lattice& k = kx < 0.0f ? *resources.skin_sonnenbrand : *resources.skin_gelbsucht;
    scratch_identity scratch;
    lattice& w = *scratch;
    for (std::size_t i = 0; i < lattice_size; ++i)
        w[i] = (k.at(i) - w[i]) * (1.0f - m_ext[i]) + w[i];
    add_lut_delta(u, w, 1, std::fabs(kx));
}

// The mask that protection applies: all ones near 0, the skin mask at 0.5
// and the extreme skin mask at 1.
void protection_mask(float p, std::vector<float>& m)
{
    const auto& m_skin = lut_masks::select_skintones;
    const auto& m_ext = lut_masks::select_skintones_extreme;
    m.resize(lattice_size);
    if (p <= 0.5f) {
        const float q = p + p;
        for (std::size_t i = 0; i < lattice_size; ++i)
            m[i] = 1.0f * (1.0f - q) + m_skin[i] * q;
    } else {
        const float q = (p - 0.5f) + (p - 0.5f);
        for (std::size_t i = 0; i < lattice_size; ++i)
            m[i] = m_skin[i] * (1.0f - q) + m_ext[i] * q;
    }
}

} // namespace

skin_axes skin_tone_axes(float angle, float strength) noexcept
{
    const square_point direction = skin_square(angle);
    return {strength * ((nearest(10.0f * direction.x) * (-0.001f)) * 0.01f),
            strength * ((nearest(10.0f * direction.y) * 0.001f) * 0.01f)};
}

void apply_skin_tones(const look_settings& settings, const look_resources& resources, lattice& composed)
{
    const auto [kx, ky] = skin_tone_axes(settings.skin_angle.value, settings.skin_tone_strength.value);
    const float b = settings.skin_tone_brightness.value * 0.01f;
    const float p = settings.protect_skin_tones.value * 0.01f;

    scratch_identity scratch;
    lattice& u = *scratch;
    if (std::fabs(ky) >= 0.001f)
        chroma_axis(ky, u);
    if (std::fabs(kx) >= 0.001f)
        hue_axis(kx, resources, u);
    if (std::fabs(b) >= 0.001f)
        add_lut_delta(u, b < 0.0f ? *resources.skin_haut_dunkler : *resources.skin_haut_heller, 1, std::fabs(b));

    add_lut_delta(composed, u, 1, 1.0f);

    if (p >= 0.001f) {
        std::vector<float> m;
        protection_mask(p, m);
        for (std::size_t i = 0; i < lattice_size; ++i)
            composed[i] = (u[i] - composed[i]) * (1.0f - m[i]) + composed[i];
    }
}

} // namespace hv1
