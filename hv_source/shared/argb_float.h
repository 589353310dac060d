/*
 * Holds one pixel as four floats in a, r, g, b order, with component-wise addition, subtraction,
 * scaling and exact equality; nothing clamps, so results may leave the 0 to 1.0 range.
 */
#pragma once

namespace hv1 {

// One pixel, memory order a, r, g, b; full scale 1.0.
struct argb_float {
    float a;
    float r;
    float g;
    float b;
};

// Four floats with no padding: 16 bytes per pixel.
static_assert(sizeof(argb_float) == 16);

inline argb_float operator+(const argb_float& x, const argb_float& y) noexcept
{
    return {x.a + y.a, x.r + y.r, x.g + y.g, x.b + y.b};
}

inline argb_float operator-(const argb_float& x, const argb_float& y) noexcept
{
    return {x.a - y.a, x.r - y.r, x.g - y.g, x.b - y.b};
}

inline argb_float operator*(const argb_float& x, float s) noexcept
{
    return {x.a * s, x.r * s, x.g * s, x.b * s};
}

inline bool operator==(const argb_float& x, const argb_float& y) noexcept
{
    return x.a == y.a && x.r == y.r && x.g == y.g && x.b == y.b;
}

inline bool operator!=(const argb_float& x, const argb_float& y) noexcept
{
    return !(x == y);
}

} // namespace hv1
