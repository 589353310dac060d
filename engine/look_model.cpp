#include "engine/look_model.h"

#include <cmath>
#include <cstring>

#include "engine/hsl_model.h"
#include "engine/resource_luts.h"
#include "engine/skin_tone_data.h"
#include "engine/velmora_parameters.h"

namespace hv1 {

namespace {

struct named_setting {
    const char* name;
    look_setting look_settings::*member;
};

struct named_zone_setting {
    const char* suffix;
    look_setting zone_look::*member;
};

constexpr named_setting global_settings[] = {
    {"Master Hue", &look_settings::master_hue},
    {"Master Chroma", &look_settings::master_chroma},
    {"Global Chroma", &look_settings::global_chroma},
    {"Global Luminance", &look_settings::global_luminance},
    {"Sky Angle", &look_settings::sky_angle},
    {"Sky Strength", &look_settings::sky_strength},
    {"Greenery Angle", &look_settings::greenery_angle},
    {"Greenery Strength", &look_settings::greenery_strength},
    {"Film Contrast Angle", &look_settings::film_contrast_angle},
    {"Film Contrast Strength", &look_settings::film_contrast_strength},
    {"Skin Angle", &look_settings::skin_angle},
    {"Skin Tone Strength", &look_settings::skin_tone_strength},
    {"Skin Tone Brightness", &look_settings::skin_tone_brightness},
    {"Protect Skin Tones", &look_settings::protect_skin_tones},
};

constexpr const char* zone_names[] = {"Shadows ", "Mids ", "Highlights "};

constexpr named_zone_setting zone_settings[] = {
    {"Hue", &zone_look::hue},
    {"Chroma", &zone_look::chroma},
    {"Range", &zone_look::range},
    {"Lightness", &zone_look::lightness},
    {"Smoothness", &zone_look::smoothness},
    {"Saturation", &zone_look::saturation},
};

look_setting* find_setting(look_settings& settings, const char* name)
{
    for (const auto& entry : global_settings)
        if (std::strcmp(entry.name, name) == 0)
            return &(settings.*entry.member);
    for (std::size_t z = 0; z < 3; ++z) {
        const std::size_t prefix = std::strlen(zone_names[z]);
        if (std::strncmp(name, zone_names[z], prefix) != 0)
            continue;
        for (const auto& entry : zone_settings)
            if (std::strcmp(name + prefix, entry.suffix) == 0)
                return &(settings.zones[z].*entry.member);
    }
    return nullptr;
}

// The colour of a control point: (65535, c * 65535) per channel, single precision.
argb_float warp_colour(const rgb_fraction& c)
{
    return {65535.0f, c.r * 65535.0f, c.g * 65535.0f, c.b * 65535.0f};
}

void blend_directions(lattice& target, float strength, float angle, const std::array<const lattice*, 4>& directions)
{
    if (strength == 0.0f)
        return;
    const std::array<float, 4> weights = angle_weights(angle);
    for (std::size_t k = 0; k < 4; ++k)
        if (weights[k] > 0.0f)
            add_lut_delta(target, *directions[k], 0, (strength * weights[k]) * 0.01f);
}

void apply_wheels(const look_settings& settings, const look_resources& resources, lattice& composed)
{
    std::array<control_point, 4> points = wheel_control_points(settings);
    warp_lattice(composed, resources.falloff_table, points.data(), points.data() + points.size());
}

void apply_sky_and_greenery(const look_settings& settings, const velmora_luts& luts, lattice& composed)
{
    lattice t = identity_lattice();
    blend_directions(t, settings.sky_strength.value, settings.sky_angle.value,
                     {&luts.sky_dark_turquoise, &luts.sky_100, &luts.sky_bright_purple, &luts.sky_minus100});
    blend_directions(t, settings.greenery_strength.value, settings.greenery_angle.value,
                     {&luts.greenery_yellow, &luts.greenery_bright, &luts.greenery_irish, &luts.greenery_olive});
    add_lut_delta(composed, t, 1, 1.0f);
}

void apply_zone_saturation(const look_settings& settings, const velmora_luts& luts, lattice& composed)
{
    const std::array<const lattice*, 3> raise = {&luts.saturation100_schatten, &luts.saturation100_mitten,
                                                 &luts.saturation100_lichter};
    const std::array<const lattice*, 3> lower = {&luts.saturation_minus100_schatten,
                                                 &luts.saturation_minus100_mitten,
                                                 &luts.saturation_minus100_lichter};
    for (std::size_t z = 0; z < 3; ++z) {
        const float v = settings.zones[z].saturation.value;
        if (v != 0.0f)
            compose_lut(composed, v > 0.0f ? *raise[z] : *lower[z], std::fabs(v * 0.01f));
    }
}

void apply_film_contrast(const look_settings& settings, const velmora_luts& luts, lattice& composed)
{
    const float strength = settings.film_contrast_strength.value;
    if (strength == 0.0f)
        return;
    const std::array<float, 4> weights = angle_weights(settings.film_contrast_angle.value);
    const std::array<const lattice*, 4> directions = {&luts.film_contrast_highlights_north,
                                                      &luts.filmkontrast_minus100,
                                                      &luts.film_contrast_shadows_south, &luts.filmkontrast_100};
    // Unlike sky and greenery, each direction is limited to 0..1 right away.
    for (std::size_t k = 0; k < 4; ++k)
        if (weights[k] != 0.0f)
            add_lut_delta(composed, *directions[k], 1, (strength * weights[k]) * 0.01f);
}

} // namespace

look_tables::look_tables()
    : falloff(falloff_entries),
      sonnenbrand(skintone_lut_sonnenbrand_data.begin(), skintone_lut_sonnenbrand_data.end()),
      gelbsucht(skintone_lut_gelbsucht_data.begin(), skintone_lut_gelbsucht_data.end()),
      haut_dunkler(skintone_lut_haut_dunkler_data.begin(), skintone_lut_haut_dunkler_data.end()),
      haut_heller(skintone_lut_haut_heller_data.begin(), skintone_lut_haut_heller_data.end())
{
    fill_falloff_table(falloff.data());
}

look_settings default_look_settings()
{
    look_settings settings;
    for (const auto& spec : velmora_parameters) {
        look_setting* setting = find_setting(settings, spec.name);
        if (setting != nullptr)
            *setting = {spec.default_value, spec.max};
    }
    return settings;
}

bool set_look_setting(look_settings& settings, const char* name, float value)
{
    if (std::strcmp(name, "Global Bypass") == 0) {
        settings.bypass = value != 0.0f;
        return true;
    }
    look_setting* setting = find_setting(settings, name);
    if (setting == nullptr)
        return false;
    setting->value = value;
    return true;
}

std::array<float, 4> angle_weights(float a) noexcept
{
    std::array<float, 4> w{0.0f, 0.0f, 0.0f, 0.0f};
    if (a < 90.0f) {
        w[0] = (90.0f - a) / 90.0f;
        w[1] = a / 90.0f;
    } else if (a < 180.0f) {
        w[1] = (180.0f - a) / 90.0f;
        w[2] = (a - 90.0f) / 90.0f;
    } else if (a < 270.0f) {
        w[2] = (270.0f - a) / 90.0f;
        w[3] = (a - 180.0f) / 90.0f;
    } else {
        w[3] = (360.0f - a) / 90.0f;
        w[0] = (a - 270.0f) / 90.0f;
    }
    return w;
}

std::array<control_point, 4> wheel_control_points(const look_settings& settings)
{
    std::array<control_point, 4> points{};

    const double c = settings.master_chroma.value;
    const std::int64_t master_c = hsl_units(((c * 50.0) / settings.master_chroma.max) * 1000.0);
    const rgb_fraction master = hsl_to_rgb(hue_md(settings.master_hue.value), 50000, master_c);
    points[0] = {{65535.0f, 32896.0f, 32896.0f, 32896.0f}, warp_colour(master), 140.0f, 1.0f};

    for (std::size_t z = 0; z < 3; ++z) {
        const zone_look& zone = settings.zones[z];
        const double r = zone.range.value;
        const double l = zone.lightness.value;
        const double ch = zone.chroma.value;
        const double s = zone.smoothness.value;
        const double range_shift = (r * 10.0) / zone.range.max;

        const std::int64_t source_l = hsl_units((range_shift + zone_base_lightness[z]) * 1000.0);
        const float grey = hsl_level_fraction(source_l) * 65535.0f;
        const std::int64_t lightness =
            hsl_units((((l * 20.0) / zone.lightness.max) + (zone_base_lightness[z] + range_shift)) * 1000.0);
        const std::int64_t chroma = hsl_units(((zone_chroma_scale[z] * ch) / zone.chroma.max) * 1000.0);
        const rgb_fraction colour = hsl_to_rgb(hue_md(zone.hue.value), lightness, chroma);
        const float size = static_cast<float>(((s * 20.0) / zone.smoothness.max) + zone_size[z]);
        points[z + 1] = {{65535.0f, grey, grey, grey}, warp_colour(colour), size, 1.0f};
    }
    return points;
}

void apply_global_chroma_luminance(const look_settings& settings, lattice& composed)
{
    const float gc = settings.global_chroma.value / 100.0f;
    const double gl = settings.global_luminance.value;
    for (argb_float& entry : composed) {
        const hsl_reading hsl = rgb_to_hsl(static_cast<double>(entry.r) * 255.0, static_cast<double>(entry.g) * 255.0,
                                           static_cast<double>(entry.b) * 255.0);
        const std::int64_t chroma = hsl_units((hsl.chroma * gc + hsl.chroma) * 1000.0);
        const std::int64_t lightness = hsl_units((hsl.lightness + gl) * 1000.0);
        const rgb_fraction rgb = hsl_to_rgb(hue_back(hsl.hue), lightness, chroma);
        entry = {entry.a, rgb.r, rgb.g, rgb.b};
    }
}

void rebuild_look(const look_settings& settings, const look_resources& resources, lattice& composed)
{
    fill_identity(composed.begin(), composed.end());
    if (settings.bypass)
        return;
    apply_wheels(settings, resources, composed);
    apply_sky_and_greenery(settings, *resources.luts, composed);
    apply_skin_tones(settings, resources, composed);
    apply_global_chroma_luminance(settings, composed);
    apply_zone_saturation(settings, *resources.luts, composed);
    apply_film_contrast(settings, *resources.luts, composed);
}

} // namespace hv1
