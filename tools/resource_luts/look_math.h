#pragma once

// The continuous colour model the resource looks are written in: double
// precision HSL with hue in degrees and saturation relative to the widest
// chroma the lightness allows, plus the smooth weights and tone curves the
// looks are made of. It is deliberately not the engine's integer HSL model,
// which quantises: these formulas must be smooth so that neighbouring
// lattice points move alike.

namespace hv1::resource_luts {

struct rgb {
    double r;
    double g;
    double b;
};

struct hsl {
    double h; // degrees, 0 <= h < 360
    double s; // chroma / (1 - |2l - 1|), 0..1
    double l; // (max + min) / 2, 0..1
};

hsl to_hsl(const rgb& c) noexcept;
rgb to_rgb(const hsl& c) noexcept;

// max - min, 0..1.
double chroma(const rgb& c) noexcept;
// (max + min) / 2, 0..1.
double lightness(const rgb& c) noexcept;

// 0 below edge0, 1 above edge1, a C1 cubic between.
double smoothstep(double edge0, double edge1, double x) noexcept;

// Signed shortest turn from a to b in degrees, -180..180.
double hue_difference(double a, double b) noexcept;

// 1 within full_width degrees of centre, falling smoothly to 0 at
// zero_width degrees.
double hue_window(double hue, double centre, double full_width, double zero_width) noexcept;

// Turns a hue the given fraction of the way towards target.
double hue_towards(double hue, double target, double fraction) noexcept;

// Relative saturation pushed up: 1 - (1 - s)^exponent; exponent > 1 adds
// most where s is low and never leaves 0..1.
double saturate(double s, double exponent) noexcept;

// a + (b - a) t, per channel.
rgb mix(const rgb& a, const rgb& b, double t) noexcept;

// Moves the colour's chroma by factor around its own HSL lightness, keeping
// hue and lightness. A factor of 0 gives the grey of that lightness.
rgb scale_chroma(const rgb& c, double factor) noexcept;

// A contrast curve for one channel: steeper than 1 around pivot, flatter on
// either side, the change fading out with a Gaussian of the given width.
// amount > 0 adds contrast, amount < 0 takes it away. The ends are pinned to
// 0 and 1. The slope is 1 + amount at the pivot and never drops below about
// 1 - 0.45 amount (or 1 + amount when amount < 0), less the small tilt that
// pins the ends, so moderate amounts keep the curve increasing.
double pivot_contrast(double x, double pivot, double width, double amount) noexcept;

// Limits to 0..1.
double unit(double x) noexcept;

} // namespace hv1::resource_luts
