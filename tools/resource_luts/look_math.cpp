/*
 * Converts between RGB and the double-precision HSL the resource looks use, and supplies the
 * smooth weights, hue turns and contrast curve they are built from. to_hsl and to_rgb invert each
 * other for in-range colours: (1, 0.5, 0) becomes hue 30, saturation 1, lightness 0.5, and back.
 */
#include "look_math.h"

#include <algorithm>
#include <cmath>

namespace hv1::resource_luts {

double chroma(const rgb& c) noexcept
{
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

double lightness(const rgb& c) noexcept
{
    return (std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b})) / 2;
}

hsl to_hsl(const rgb& c) noexcept
{
    const double hi = std::max({c.r, c.g, c.b});
    const double lo = std::min({c.r, c.g, c.b});
    const double delta = hi - lo;
    const double l = (hi + lo) / 2;
    if (delta <= 0)
        return {0, 0, l};
    // The widest chroma this lightness allows; the min absorbs rounding that would push s just
    // above 1.
    const double widest = 1 - std::abs(2 * l - 1);
    const double s = widest > 0 ? std::min(1.0, delta / widest) : 0;
    double h;
    // The hue comes from which channel is largest, 60 degrees per unit of the other two's
    // difference over delta; for (1, 0.5, 0) red leads and (0.5 - 0) / 1 gives 30.
    if (hi == c.r)
        h = 60 * std::fmod((c.g - c.b) / delta + 6, 6);
    else if (hi == c.g)
        h = 60 * ((c.b - c.r) / delta + 2);
    else
        h = 60 * ((c.r - c.g) / delta + 4);
    if (h >= 360)
        h -= 360;
    return {h, s, l};
}

rgb to_rgb(const hsl& c) noexcept
{
    // Inputs are limited first, so out-of-range saturation or lightness still yields a colour in
    // 0..1.
    const double l = unit(c.l);
    const double delta = unit(c.s) * (1 - std::abs(2 * l - 1));
    const double lo = l - delta / 2;
    // fmod keeps the sign, so negative hues are brought back into 0..360 before choosing a
    // sextant.
    double h = std::fmod(c.h, 360);
    if (h < 0)
        h += 360;
    const double sextant = h / 60;
    // The middle channel rises or falls linearly across each sextant.
    const double x = delta * (1 - std::abs(std::fmod(sextant, 2) - 1));
    rgb out;
    // h is below 360, so the sextant truncates to 0..5 and the default case stands for 5.
    switch (static_cast<int>(sextant)) {
    case 0: out = {delta, x, 0}; break;
    case 1: out = {x, delta, 0}; break;
    case 2: out = {0, delta, x}; break;
    case 3: out = {0, x, delta}; break;
    case 4: out = {x, 0, delta}; break;
    default: out = {delta, 0, x}; break;
    }
    return {unit(out.r + lo), unit(out.g + lo), unit(out.b + lo)};
}

double smoothstep(double edge0, double edge1, double x) noexcept
{
    const double t = unit((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

double hue_difference(double a, double b) noexcept
{
    // fmod keeps the sign of b - a, so a = 350, b = 10 gives -340, turned here into +20.
    double d = std::fmod(b - a, 360);
    if (d > 180)
        d -= 360;
    else if (d < -180)
        d += 360;
    return d;
}

double hue_window(double hue, double centre, double full_width, double zero_width) noexcept
{
    const double distance = std::abs(hue_difference(centre, hue));
    return 1 - smoothstep(full_width, zero_width, distance);
}

double hue_towards(double hue, double target, double fraction) noexcept
{
    double h = hue + hue_difference(hue, target) * fraction;
    h = std::fmod(h, 360);
    return h < 0 ? h + 360 : h;
}

double saturate(double s, double exponent) noexcept
{
    return 1 - std::pow(1 - unit(s), exponent);
}

rgb mix(const rgb& a, const rgb& b, double t) noexcept
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

rgb scale_chroma(const rgb& c, double factor) noexcept
{
    const double l = lightness(c);
    return {l + (c.r - l) * factor, l + (c.g - l) * factor, l + (c.b - l) * factor};
}

double pivot_contrast(double x, double pivot, double width, double amount) noexcept
{
    const auto bend = [&](double v) {
        const double t = (v - pivot) / width;
        return amount * (v - pivot) * std::exp(-0.5 * t * t);
    };
    // Whatever is left of the bend at the ends is tilted away linearly.
    return x + bend(x) - ((1 - x) * bend(0) + x * bend(1));
}

double unit(double x) noexcept
{
    return std::clamp(x, 0.0, 1.0);
}

} // namespace hv1::resource_luts
