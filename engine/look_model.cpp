/*
 * Builds the composed colour lattice of a look from its settings, and holds the settings helpers
 * that feed it. rebuild_look fills identity when the look is bypassed; otherwise it builds one
 * look_pass, which works out the wheel control points, three angle blends, the zone saturation
 * choices and the skin pass once. It then runs the stages over every row on the calling thread, or
 * over rebuild_runs row runs handed to dispatch_apply. The pass shares three scratch lattices
 * across all runs. The zone lightness functions convert between setting values and lightness
 * percents in both directions.
 */
#include "engine/look_model.h"

#include <cmath>

#include "engine/hsl_model.h"
#include "engine/resource_luts.h"
#include "engine/scratch_lattice.h"
#include "engine/skin_stage.h"
#include "engine/skin_tone_data.h"
#include "engine/velmora_parameters.h"
#include "shared/dispatch.h"

namespace hv1 {

namespace {

// The colour of a control point: (65535, c * 65535) per channel, single precision.
argb_float warp_colour(const rgb_fraction& c)
{
    // Example: c = (0.5, 0.25, 1) gives (65535, 32767.5, 16383.75, 65535).
    return {65535.0f, c.r * 65535.0f, c.g * 65535.0f, c.b * 65535.0f};
}

// How many runs of rows a rebuild on the worker pool is split into: enough
// for the threads to even out, few enough that claiming a run stays cheap
// next to working it.
constexpr int rebuild_runs = 34;

// Integer division makes run k end exactly where run k + 1 starts, so the runs cover rows 0 to
// lattice_row_count with no gap or overlap. With 100 rows, run 0 is [0, 2) and run 1 is [2, 5);
// sizes differ by at most one.
lattice_rows rebuild_run(std::size_t k) noexcept
{
    const int n = static_cast<int>(k);
    return {n * lattice_row_count / rebuild_runs, (n + 1) * lattice_row_count / rebuild_runs};
}

// Up to four lattices blended by an angle, as sky, greenery and film contrast do.
class direction_blend {
public:
    // At strength 0 the weights stay all zero, angle_weights is not called, and both add methods
    // return at once.
    direction_blend(float strength, float angle, const std::array<const lattice*, 4>& directions) noexcept
        : strength_(strength), directions_(directions)
    {
        if (strength != 0.0f)
            weights_ = angle_weights(angle);
    }

    // Adds the directions of positive weight (sky and greenery).
    void add_positive(lattice& target, lattice_rows rows) const
    {
        if (strength_ == 0.0f)
            return;
        // The scale is (strength times weight) times 0.01, in that order, so rounding is the same
        // for every direction.
        for (std::size_t k = 0; k < 4; ++k)
            if (weights_[k] > 0.0f)
                add_lut_delta(target, *directions_[k], 0, (strength_ * weights_[k]) * 0.01f, rows);
    }

    // Adds the directions of non-zero weight, each limited to 0..1 right away (film contrast).
    void add_limited(lattice& target, lattice_rows rows) const
    {
        if (strength_ == 0.0f)
            return;
        for (std::size_t k = 0; k < 4; ++k)
            if (weights_[k] != 0.0f)
                add_lut_delta(target, *directions_[k], 1, (strength_ * weights_[k]) * 0.01f, rows);
    }

private:
    float strength_;
    std::array<float, 4> weights_{};
    std::array<const lattice*, 4> directions_;
};

// The stages after the reset, worked out once for a look; run() applies them
// in their order to a run of rows. The scratch lattices are shared by all
// runs, each of which writes only its own rows there.
class look_pass {
public:
    // Direction k of each blend goes with weight k of angle_weights: index 0 peaks at angle 0, 1
    // at 90, 2 at 180 and 3 at 270.
    look_pass(const look_settings& settings, const look_resources& resources, lattice& sky_scratch,
              lattice& skin_scratch, lattice& axis_scratch)
        : settings_(settings),
          falloff_(resources.falloff_table),
          points_(wheel_control_points(settings)),
          sky_(settings.sky_strength.value, settings.sky_angle.value,
               {&resources.luts->sky_dark_turquoise, &resources.luts->sky_100, &resources.luts->sky_bright_purple,
                &resources.luts->sky_minus100}),
          greenery_(settings.greenery_strength.value, settings.greenery_angle.value,
                    {&resources.luts->greenery_yellow, &resources.luts->greenery_bright,
                     &resources.luts->greenery_irish, &resources.luts->greenery_olive}),
          film_contrast_(settings.film_contrast_strength.value, settings.film_contrast_angle.value,
                         {&resources.luts->film_contrast_highlights_north, &resources.luts->filmkontrast_minus100,
                          &resources.luts->film_contrast_shadows_south, &resources.luts->filmkontrast_100}),
          skin_(settings, resources, skin_scratch, axis_scratch),
          sky_scratch_(&sky_scratch)
    {
        // Prepared once here so that every run can call warp_prepared on the same points without
        // preparing them again.
        prepare_control_points(points_.data(), points_.data() + points_.size());
        const velmora_luts& luts = *resources.luts;
        const std::array<const lattice*, 3> raise = {&luts.saturation100_schatten, &luts.saturation100_mitten,
                                                     &luts.saturation100_lichter};
        const std::array<const lattice*, 3> lower = {&luts.saturation_minus100_schatten,
                                                     &luts.saturation_minus100_mitten,
                                                     &luts.saturation_minus100_lichter};
        // A positive value picks the raising lattice and anything else the lowering one, at
        // strength |v| / 100. For example, v = -40 gives the lowering lattice at 0.4, and v = 0
        // gives strength 0.
        for (std::size_t z = 0; z < 3; ++z) {
            const float v = settings.zones[z].saturation.value;
            saturation_[z] = {v > 0.0f ? raise[z] : lower[z], v != 0.0f ? std::fabs(v * 0.01f) : 0.0f};
        }
    }

    // The stage order below is the order the look applies them; reordering changes the result, as
    // each stage reads what the previous one wrote to these rows.
    void run(lattice& composed, lattice_rows rows) const
    {
        warp_prepared(composed, falloff_, points_.data(), points_.data() + points_.size(), rows);

        // Sky and greenery are summed in the scratch rows, starting from identity, and then reach
        // composed through a single add_lut_delta call.
        lattice& t = *sky_scratch_;
        fill_identity(t, rows);
        sky_.add_positive(t, rows);
        greenery_.add_positive(t, rows);
        add_lut_delta(composed, t, 1, 1.0f, rows);

        skin_.run(composed, rows);
        apply_global_chroma_luminance(settings_, composed, rows);

        // compose_lut leaves the lattice alone at strength 0.
        for (const zone_saturation& zone : saturation_)
            compose_lut(composed, *zone.lut, zone.strength, rows);

        film_contrast_.add_limited(composed, rows);
    }

private:
    struct zone_saturation {
        const lattice* lut;
        float strength;
    };

    const look_settings& settings_;
    const float* falloff_;
    std::array<control_point, 4> points_;
    direction_blend sky_;
    direction_blend greenery_;
    direction_blend film_contrast_;
    std::array<zone_saturation, 3> saturation_{};
    skin_tone_pass skin_;
    lattice* sky_scratch_;
};

} // namespace

// Each skin table is copied from its data array, and the falloff table is sized first and then
// filled.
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
    // A function-local static: built on the first call only, with initialisation synchronised by
    // the language.
    static const look_tables tables;
    return tables;
}

// A spec with a matching setting gets its default and max. Any spec without one sets bypass from
// its default, and when there are several such specs, the last one in the list wins.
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

// Returns false only for an unknown name. The value is stored as given, with no check against the
// spec's range.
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

// Example: range.value equal to range.max moves the centre 10 above the zone's base lightness.
double zone_centre_lightness(std::size_t zone, look_setting range) noexcept
{
    return zone_base_lightness[zone] + (static_cast<double>(range.value) * 10.0) / range.max;
}

double zone_lightness_percent(std::size_t zone, look_setting range, look_setting lightness) noexcept
{
    return (static_cast<double>(lightness.value) * 20.0) / lightness.max + zone_centre_lightness(zone, range);
}

// The inverse of zone_lightness_percent for a given range: a percent of base + range shift + 20
// gives lightness_max, and the base plus the shift alone gives 0.
double zone_lightness_value(std::size_t zone, double percent, look_setting range, float lightness_max) noexcept
{
    const double range_shift = (static_cast<double>(range.value) * 10.0) / range.max;
    return (static_cast<double>(lightness_max) * ((percent - zone_base_lightness[zone]) - range_shift)) / 20.0;
}

// Two neighbouring directions share the weight linearly. For example, a = 45 gives w0 = w1 = 0.5,
// and a = 300 gives w3 = 60/90 and w0 = 30/90. NaN, and angles of 360 or more, fall to the last
// branch; angles outside 0..360 give weights outside 0..1.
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

// Point 0 moves mid grey (32896) toward the master colour, which is built at lightness 50000 (50
// times 1000) with radius 140. Points 1 to 3 move each zone's centre grey toward the zone colour,
// with a radius of the zone size plus up to 20 from smoothness.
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
    apply_global_chroma_luminance(settings, composed, every_lattice_row);
}

void apply_global_chroma_luminance(const look_settings& settings, lattice& composed, lattice_rows rows)
{
    require_lattice(composed);
    const float gc = settings.global_chroma.value / 100.0f;
    const double gl = settings.global_luminance.value;
    const std::size_t end = static_cast<std::size_t>(rows.last) * lattice_edge;
    for (std::size_t i = static_cast<std::size_t>(rows.first) * lattice_edge; i < end; ++i) {
        argb_float& entry = composed[i];
        const hsl_reading hsl = rgb_to_hsl(static_cast<double>(entry.r) * 255.0, static_cast<double>(entry.g) * 255.0,
                                           static_cast<double>(entry.b) * 255.0);
        const std::int64_t chroma = hsl_units((hsl.chroma * gc + hsl.chroma) * 1000.0);
        const std::int64_t lightness = hsl_units((hsl.lightness + gl) * 1000.0);
        const rgb_fraction rgb = hsl_to_rgb(hue_back(hsl.hue), lightness, chroma);
        entry = {entry.a, rgb.r, rgb.g, rgb.b};
    }
}

// Bypass fills the whole lattice and returns before require_lattice, ignoring threads. Otherwise
// the scratch lattices and the pass live on this frame, and the lambda holds references to them
// and to composed.
void rebuild_look(const look_settings& settings, const look_resources& resources, lattice& composed,
                  rebuild_threads threads)
{
    if (settings.bypass) {
        fill_identity(composed.begin(), composed.end());
        return;
    }
    require_lattice(composed);
    scratch_lattice sky;
    scratch_lattice skin;
    scratch_lattice axis;
    const look_pass pass(settings, resources, *sky, *skin, *axis);
    if (threads == rebuild_threads::calling) {
        pass.run(composed, every_lattice_row);
        return;
    }
    // Two references: small enough for std::function to hold without allocating.
    dispatch_apply(rebuild_runs, [&pass, &composed](std::size_t k) { pass.run(composed, rebuild_run(k)); });
}

} // namespace hv1
