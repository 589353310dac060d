#pragma once

// The look: how the 33 settings become the composed lattice. The rebuild
// runs seven stages in a fixed order (reset and bypass, colour wheels, sky
// and greenery, skin tones, global chroma and luminance, zone saturation,
// film contrast); each stage rounds in the order its code is written.

#include <array>
#include <cstddef>
#include <vector>

#include "engine/lattice.h"

namespace hv1 {

class velmora_luts;

// A parameter's current value and its maximum, as the formulas read them.
struct look_setting {
    float value = 0.0f;
    float max = 0.0f;
};

struct zone_look {
    look_setting hue;
    look_setting chroma;
    look_setting range;
    look_setting lightness;
    look_setting smoothness;
    look_setting saturation;
};

struct look_settings {
    bool bypass = false;
    look_setting master_hue;
    look_setting master_chroma;
    look_setting global_chroma;
    look_setting global_luminance;
    std::array<zone_look, 3> zones; // shadows, mids, highlights
    look_setting sky_angle;
    look_setting sky_strength;
    look_setting greenery_angle;
    look_setting greenery_strength;
    look_setting film_contrast_angle;
    look_setting film_contrast_strength;
    look_setting skin_angle;
    look_setting skin_tone_strength;
    look_setting skin_tone_brightness;
    look_setting protect_skin_tones;
};

// Every setting at its default, with the parameters' maxima.
look_settings default_look_settings();

// Sets a setting by parameter name; false for a name that is not one of the
// 32 look parameters or "Global Bypass" (any value other than 0 turns it on).
bool set_look_setting(look_settings& settings, const char* name, float value);

// What the rebuild reads besides the settings; all of it is shared and only read.
struct look_resources {
    const velmora_luts* luts;
    const float* falloff_table; // 65536 entries
    const lattice* skin_sonnenbrand;
    const lattice* skin_gelbsucht;
    const lattice* skin_haut_dunkler;
    const lattice* skin_haut_heller;
};

// The falloff table and the four skin lattices that every rebuild reads next
// to the resource lattices. They never change after construction, so the
// effects of a process all read the one set that shared() makes on first use.
struct look_tables {
    look_tables();

    // The process's set; safe to call from any thread, destroyed when the
    // module is unloaded.
    static const look_tables& shared();

    look_resources resources(const velmora_luts* luts) const noexcept
    {
        return {luts, falloff.data(), &sonnenbrand, &gelbsucht, &haut_dunkler, &haut_heller};
    }

    std::vector<float> falloff; // falloff_entries, on the heap to keep owners small
    lattice sonnenbrand;
    lattice gelbsucht;
    lattice haut_dunkler;
    lattice haut_heller;
};

// Per-zone tables shared by the look model and the zone coupling.
inline constexpr std::array<double, 3> zone_base_lightness = {23, 50, 78};
inline constexpr std::array<double, 3> zone_size = {75, 90, 90};
inline constexpr std::array<double, 3> zone_chroma_scale = {55, 50, 44};

// A zone's lightness in percent: its base lightness moved by Range (up to
// 10 points either way) and then by Lightness (up to 20). The wheels, the
// zone coupling and get_chroma_luma all read it from here.
double zone_centre_lightness(std::size_t zone, look_setting range) noexcept; // without Lightness
double zone_lightness_percent(std::size_t zone, look_setting range, look_setting lightness) noexcept;
// The Lightness value that puts the zone at percent, for the given Range and
// the Lightness parameter's maximum.
double zone_lightness_value(std::size_t zone, double percent, look_setting range, float lightness_max) noexcept;

// The four blend weights of an angle, for 0, 90, 180 and 270 degrees.
std::array<float, 4> angle_weights(float degrees) noexcept;

// The colour-wheel control points in the order master, shadows, mids, highlights.
std::array<control_point, 4> wheel_control_points(const look_settings& settings);

// Where a rebuild runs. Every stage computes each lattice point from that
// point alone, so both give the same lattice to the bit.
enum class rebuild_threads {
    pool,    // runs of rows on the process's worker pool; the calling thread takes part
    calling, // the calling thread alone
};

// Rebuilds composed from the settings. Safe to call from inside a task of
// the worker pool: the calling thread can finish the rebuild by itself.
void rebuild_look(const look_settings& settings, const look_resources& resources, lattice& composed,
                  rebuild_threads threads = rebuild_threads::pool);

// How far "Skin Angle" and "Skin Tone Strength" push along the two skin axes,
// each in -1..1: kx towards yellow (positive) or red, ky towards more chroma.
struct skin_axes {
    float kx;
    float ky;
};
skin_axes skin_tone_axes(float angle, float strength) noexcept;

// The skin-tone stage of the rebuild, on composed as the earlier stages left it.
void apply_skin_tones(const look_settings& settings, const look_resources& resources, lattice& composed);

// Passes every entry (or those of rows) once through the integer HSL model
// with the global chroma and luminance applied.
void apply_global_chroma_luminance(const look_settings& settings, lattice& composed);
void apply_global_chroma_luminance(const look_settings& settings, lattice& composed, lattice_rows rows);

} // namespace hv1
