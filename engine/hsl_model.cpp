/*
 * Converts colours between integer HSL units and RGB. The hue helpers take degrees or a double hue
 * through radians, truncate with saturation and wrap into 0..359999. hsl_to_rgb bounds chroma by
 * lightness, builds the middle channel from the hue's sextant and turns integer levels into
 * fractions. rgb_to_hsl works in double and leaves the conversion to integers to hue_back and
 * hsl_units.
 */
#include "engine/hsl_model.h"

#include <cmath>
#include <numbers>

namespace hv1 {

namespace {

constexpr std::int64_t full_turn = 360000;
constexpr std::int64_t sextant = 60000;

// -1000 becomes 359000, -360000 becomes 0 and 720500 becomes 500.
std::int64_t normalise_hue(std::int64_t x) noexcept
{
    if (x < 0)
        x = x + full_turn * ((-x) / full_turn) + full_turn;
    return x % full_turn;
}

// Truncation towards zero that saturates instead of being undefined.
std::int64_t trunc_to_int64(double value) noexcept
{
    if (!(value == value))
        return 0;
    if (value >= 9.2e18)
        return INT64_C(9200000000000000000);
    if (value <= -9.2e18)
        return -INT64_C(9200000000000000000);
    return static_cast<std::int64_t>(value);
}

} // namespace

std::int64_t hue_md(float degrees) noexcept
{
    const double pi = std::numbers::pi;
    // This comes to about degrees * 1000. Truncation drops a unit when the double lands just below
    // a whole number.
    const double x = (((static_cast<double>(degrees) * pi) / 180.0) * 180000.0) / pi;
    return normalise_hue(trunc_to_int64(x));
}

std::int64_t hue_back(double hue) noexcept
{
    const double radians = hue * 1.7453292519943296e-05;
    return normalise_hue(trunc_to_int64((radians * 180000.0) / std::numbers::pi));
}

float hsl_level_fraction(std::int64_t level) noexcept
{
    // The integer division comes first: 50000 gives 128000, x 128 and 128/255. From 99610 up, x
    // passes 255 and the fraction is exactly 1.
    const std::int64_t scaled = (level * 256000) / 100000;
    const double x = static_cast<double>(scaled) * 0.001;
    return static_cast<float>(x > 255.0 ? 1.0 : x / 255.0);
}

std::int64_t hsl_units(double value) noexcept
{
    const std::int64_t units = trunc_to_int64(value);
    return units < 0 ? 0 : (units > 100000 ? 100000 : units);
}

rgb_fraction hsl_to_rgb(std::int64_t hue, std::int64_t lightness, std::int64_t chroma) noexcept
{
    // Lightness 80000 and chroma 90000 give d 30000, c 40000, low 60000 and high 100000, so for a
    // lightness in range low and high stay in 0..100000.
    const std::int64_t d = lightness > 50000 ? lightness - 50000 : 50000 - lightness;
    const std::int64_t c = chroma + 2 * d <= 100000 ? chroma : 100000 - 2 * d;
    const std::int64_t half = c / 2;
    const std::int64_t low = lightness - half;
    const std::int64_t high = lightness + half;

    const std::int64_t s = hue / sextant;
    const std::int64_t rem = hue - sextant * s;
    // mid climbs from low to high across an even sextant and falls back across an odd one. Hue
    // 30000 with low 0 and high 100000 gives v 3e9 and mid 50000.
    const std::int64_t v = (s % 2 == 0) ? (sextant - rem) * low + rem * high : low * rem + (sextant - rem) * high;
    const std::int64_t mid = v / sextant;

    const float hi = hsl_level_fraction(high);
    const float mi = hsl_level_fraction(mid);
    const float lo = hsl_level_fraction(low);
    // Hue 60000 lands in sextant 1 with rem 0, so mid equals high and this branch gives red and
    // green both high.
    if (hue <= 60000)
        return {hi, mi, lo};
    if (hue <= 120000)
        return {mi, hi, lo};
    if (hue <= 180000)
        return {lo, hi, mi};
    if (hue <= 240000)
        return {lo, mi, hi};
    if (hue <= 300000)
        return {mi, lo, hi};
    return {hi, lo, mi};
}

hsl_reading rgb_to_hsl(double r, double g, double b) noexcept
{
    enum class top { red, green, blue };
    double maximum;
    double minimum;
    top which;
    bool minimum_is_green = false;
    if (b > r) {
        if (g > b) {
            maximum = g;
            minimum = r;
            which = top::green;
        } else {
            maximum = b;
            which = top::blue;
            minimum = g > r ? r : g;
        }
    } else {
        if (g > r) {
            maximum = g;
            minimum = b;
            which = top::green;
        } else {
            maximum = r;
            which = top::red;
            minimum_is_green = !(g > b);
            minimum = g > b ? b : g;
        }
    }

    const double delta = maximum - minimum;
    const double sum = maximum + minimum;
    double hue = 0.0;
    if (delta != 0.0) {
        switch (which) {
        case top::red:
            hue = (g - b) * 60000.0 / delta;
            if (minimum_is_green)
                hue += 360000.0;
            break;
        case top::green:
            hue = (b - r) * 60000.0 / delta + 120000.0;
            break;
        case top::blue:
            hue = (r - g) * 60000.0 / delta + 240000.0;
            break;
        }
        if (hue >= 360000.0)
            hue -= 360000.0;
    }
    // Chroma is delta * 100/255 and lightness is the mean of maximum and minimum times 100/255, so
    // a delta of 255 reads about 100 percent.
    return {hue, delta * 0.39215686274509803, sum * 0.19607843137254902};
}

} // namespace hv1
