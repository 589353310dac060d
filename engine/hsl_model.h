#pragma once

// The integer HSL model of the look: hue in thousandths of a degree
// (0..359999), lightness and chroma in 0..100000 (100000 = 100 %). The
// conversions run in double precision and truncate to integer units in a
// fixed order, so a grade is reproducible to the bit.

#include <cstdint>

namespace hv1 {

struct rgb_fraction {
    float r;
    float g;
    float b;
};

struct hsl_reading {
    double hue;       // thousandths of a degree, 0 <= hue < 360000
    double chroma;    // percent
    double lightness; // percent
};

// Hue in degrees to thousandths of a degree, through radians.
std::int64_t hue_md(float degrees) noexcept;

// A hue in thousandths of a degree from rgb_to_hsl back to integer units.
std::int64_t hue_back(double hue) noexcept;

// Integer HSL to three channel fractions in 0..1 (single precision).
rgb_fraction hsl_to_rgb(std::int64_t hue, std::int64_t lightness, std::int64_t chroma) noexcept;

// Channels in 0..255 to hue, chroma and lightness.
hsl_reading rgb_to_hsl(double r, double g, double b) noexcept;

// The fraction that hsl_to_rgb gives a channel of integer level x (0..100000).
float hsl_level_fraction(std::int64_t level) noexcept;

// trunc(value) limited to 0..100000; NaN gives 0.
std::int64_t hsl_units(double value) noexcept;

} // namespace hv1
