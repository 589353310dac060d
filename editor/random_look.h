#pragma once

// The random look of the dice button: a fresh generator for every look,
// 32 parameter values drawn from it in a fixed order, set on the component
// as changes made inside the plug-in.

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

namespace hv1 {

class icomponent_v1;

struct random_look_row {
    const char* name; // the parameter's name
    float value;
};

inline constexpr std::size_t random_look_rows = 32;
using random_look = std::array<random_look_row, random_look_rows>;

// A seed from the system's random device (token as std::random_device takes
// it). When the device cannot be opened or read, the seed is made from the
// clock and an address instead: the look is made anyway and nothing is
// thrown at the host.
std::uint32_t random_look_seed(const std::string& token = "/dev/urandom") noexcept;

// Draws a look. Every draw U(a, b) is std::uniform_real_distribution<double>
// over [a, b), which takes two outputs r1, r2 of a 32-bit generator and
// yields (b - a) * (r1 + r2 * 2^32) / 2^64 + a; the values are computed in
// double and stored as float. The outputs are taken in the order of the
// rows: Global Chroma, Shadows Hue, Shadows Chroma, Shadows Saturation (two
// each), one output whose lowest bit decides the Mids Hue, then Mids Chroma,
// Mids Saturation and the rows from Highlights Saturation on (two each):
// 35 outputs in all.
template <class Generator>
random_look draw_random_look(Generator& generator)
{
    const auto draw = [&generator](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(generator);
    };
    // One statement per draw: the order of the draws is the order of the outputs.
    const double global_chroma = draw(-100.0, 35.0);
    const int shadows_hue = static_cast<int>(draw(0.0, 360.0)); // whole degrees, towards zero
    const double shadows_chroma = draw(0.0, 55.0);
    const double shadows_saturation = draw(-25.0, 25.0);
    // Mids opposite the shadows on the wheel, or on the same hue.
    const int mids_hue = (generator() & 1u) == 0 ? (shadows_hue + 180) % 360 : shadows_hue;
    const double mids_chroma = shadows_chroma * draw(0.0, 100.0) / 100.0;
    const double mids_saturation = draw(-25.0, 25.0);
    const double highlights_saturation = draw(-25.0, 25.0);
    const double protect_skin_tones = draw(0.0, 100.0);
    const double skin_angle = draw(0.0, 360.0);
    const double skin_tone_strength = draw(-20.0, 20.0);
    const double skin_tone_brightness = draw(-25.0, 25.0);
    const double sky_angle = draw(0.0, 360.0);
    const double sky_strength = draw(0.0, 100.0);
    const double greenery_angle = draw(0.0, 360.0);
    const double greenery_strength = draw(0.0, 100.0);
    const double film_contrast_angle = draw(0.0, 360.0);
    const double film_contrast_strength = draw(-70.0, 70.0);

    const auto f = [](double v) { return static_cast<float>(v); };
    return {{
        {"Master Hue", 0.0f},
        {"Master Chroma", 0.0f},
        {"Global Chroma", f(global_chroma)},
        {"Global Luminance", 0.0f},
        {"Shadows Hue", static_cast<float>(shadows_hue)},
        {"Shadows Chroma", f(shadows_chroma)},
        {"Shadows Range", 7.0f},
        {"Shadows Lightness", 0.0f},
        {"Shadows Smoothness", 70.0f},
        {"Shadows Saturation", f(shadows_saturation)},
        {"Mids Hue", static_cast<float>(mids_hue)},
        {"Mids Chroma", f(mids_chroma)},
        {"Mids Range", 10.0f},
        {"Mids Lightness", 0.0f},
        {"Mids Smoothness", 100.0f},
        {"Mids Saturation", f(mids_saturation)},
        {"Highlights Hue", 0.0f},
        {"Highlights Chroma", 0.0f},
        {"Highlights Range", 0.0f},
        {"Highlights Lightness", 0.0f},
        {"Highlights Smoothness", 0.0f},
        {"Highlights Saturation", f(highlights_saturation)},
        {"Protect Skin Tones", f(protect_skin_tones)},
        {"Skin Angle", f(skin_angle)},
        {"Skin Tone Strength", f(skin_tone_strength)},
        {"Skin Tone Brightness", f(skin_tone_brightness)},
        {"Sky Angle", f(sky_angle)},
        {"Sky Strength", f(sky_strength)},
        {"Greenery Angle", f(greenery_angle)},
        {"Greenery Strength", f(greenery_strength)},
        {"Film Contrast Angle", f(film_contrast_angle)},
        {"Film Contrast Strength", f(film_contrast_strength)},
    }};
}

// Sets the look's rows on the component's continuous parameters in order,
// each as a change made inside the plug-in (clamped to the parameter's
// range; the component reacts to each before the next is set). Rows naming a
// parameter the component lacks are skipped; "Global Bypass" is not touched.
void apply_random_look(icomponent_v1& component, const random_look& look);

} // namespace hv1
