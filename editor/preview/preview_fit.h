#pragma once

#include <cmath>

namespace hv1 {

// The largest scale at which a picture of w × h fits into an area of
// area_w × area_h. Portrait and square pictures try the height first,
// landscape ones the width, and fall back to the other side when the first
// choice would overflow it. An empty picture (0 × 0) has no scale that fits
// it: the result is 0 rather than an infinity.
inline double preview_fit(double w, double h, double area_w, double area_h)
{
    double scale;
    if (w <= h) {
        scale = area_h / h;
        if (area_w < scale * w)
            scale = area_w / w;
    } else {
        scale = area_w / w;
        if (area_h < scale * h)
            scale = area_h / h;
    }
    return std::isfinite(scale) ? scale : 0.0;
}

// The fit that opens a picture: 91 % of the full fit, leaving a dark border.
inline constexpr double preview_initial_fit_share = 0.91;

} // namespace hv1
