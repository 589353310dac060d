#include "engine/look_model.h"

#include <cmath>

#include "engine/hsl_model.h"
#include "engine/resource_luts.h"
#include "engine/scratch_lattice.h"
#include "engine/skin_tone_data.h"
#include "engine/velmora_parameters.h"

namespace hv1 {

namespace {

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
    scratch_identity scratch;
    lattice& t = *scratch;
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

const look_tables& look_tables::shared()
{
    static const look_tables tables;
    return tables;
}

look_settings default_look_settings()
{
    look_settings settings;
    for (const velmora_parameter_spec& spec : velmora_parameters) {
        if (look_setting* setting = look_setting_of(settings, spec))
            *setting = {spec.default_value, spec.max};
        else
            settings.bypass = spec.default_value != 0.0f;
    }
    return settings;
}

bool set_look_setting(look_settings& settings, const char* name, float value)
{
    const velmora_parameter_spec* spec = find_velmora_parameter(name);
    if (spec == nullptr)
        return false;
    if (look_setting* setting = look_setting_of(settings, *spec))
        setting->value = value;
    else
        settings.bypass = value != 0.0f;
    return true;
}

double zone_centre_lightness(std::size_t zone, look_setting range) noexcept
{
    return zone_base_lightness[zone] + (static_cast<double>(range.value) * 10.0) / range.max;
}

double zone_lightness_percent(std::size_t zone, look_setting range, look_setting lightness) noexcept
{
    return (static_cast<double>(lightness.value) * 20.0) / lightness.max + zone_centre_lightness(zone, range);
}

double zone_lightness_value(std::size_t zone, double percent, look_setting range, float lightness_max) noexcept
{
    const double range_shift = (static_cast<double>(range.value) * 10.0) / range.max;
    return (static_cast<double>(lightness_max) * ((percent - zone_base_lightness[zone]) - range_shift)) / 20.0;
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
        const double ch = zone.chroma.value;
        const double s = zone.smoothness.value;

        const std::int64_t source_l = hsl_units(zone_centre_lightness(z, zone.range) * 1000.0);
        const float grey = hsl_level_fraction(source_l) * 65535.0f;
        const std::int64_t lightness = hsl_units(zone_lightness_percent(z, zone.range, zone.lightness) * 1000.0);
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
