// The four skin-tone looks. Each channel moves by
//
//   delta = k * skin_curve(channel) + (1 - k) * base_curve(luma)
//
// in units of 1/1024, where luma = 0.299 r + 0.587 g + 0.114 b and k is the
// skin weight: 1 on the inner part of the skin region, falling smoothly to 0
// at its rim (and 0 on every grey). Each curve is a monotone cubic through
// five knots at 0, 1/4, 1/2, 3/4 and 1. The result is rounded half up to a
// multiple of 1/1024 and limited to 0..cap: 1023/1024 for the green looks,
// 1016/1024 for the darker and lighter skin, so no value reaches 1.0.

#include <array>
#include <cmath>
#include <optional>

#include "skin_model.h"
#include "skin_space.h"

namespace hv1::skin_tables {

namespace {

using curve = std::array<knot, 5>;

constexpr curve five(double y0, double y1, double y2, double y3, double y4)
{
    return {{{0.0, y0}, {0.25, y1}, {0.5, y2}, {0.75, y3}, {1.0, y4}}};
}

struct look {
    int cap;
    curve base;                              // by luma, for colours away from skin
    std::array<std::optional<curve>, 3> skin; // by the channel's own value; none: unchanged
};

// Sonnenbrand: green lowered, most (by 100) in skin colours with green about
// 3/4, by 80 in a middle grey; red and blue unchanged.
constexpr look sonnenbrand{
    1023,
    five(0, -60, -80, -84, -76),
    {std::nullopt, five(0, -72.5, -84, -100, -90), std::nullopt},
};

// Gelbsucht: green raised, most (by 168) in skin colours with green about
// 3/4; even black gains some green.
constexpr look gelbsucht{
    1023,
    five(68, 110, 132, 140, 120),
    {std::nullopt, five(40, 144.5, 144.5, 168, 150), std::nullopt},
};

// Darker skin: all channels lowered, skin by up to 180, other colours by at
// most 20 (the highlights).
constexpr look haut_dunkler{
    1016,
    five(0, -8, -12, -16, -20),
    {five(0, -100, -160, -180, -178.5), five(0, -120, -174.5, -177, -170), five(0, -113, -174, -180, -170)},
};

// Lighter skin: all channels raised, skin by up to 128; other colours gain
// 4 in the shadows and mids and lose a little in the highlights.
constexpr look haut_heller{
    1016,
    five(4, 4, 4, -4, -12),
    {five(0, 80, 110, 116, 116), five(0, 100, 118.5, 121, 118), five(0, 127.5, 128, 126, 120)},
};

// The skin weight's region: centred on typical skin (soft chromaticity 0.31
// along the skin hue, which makes grey lie beyond its inward rim), full
// strength within 0.3 of the normalised distance.
constexpr skin_ellipsoid look_region{
    .centre = 0.31, .inward = 0.30, .outward = 0.55, .across = 0.35, .dark_start = 0.5, .dark = 0.4};
constexpr double look_plateau = 0.3;

double skin_weight(const skin_coords& c)
{
    const double d = skin_distance(c, look_region);
    return 1.0 - smoothstep((d - look_plateau) / (1.0 - look_plateau));
}

int lattice_code(int channel, double delta, int cap)
{
    const double code = std::floor(channel * 64.0 + delta + 0.5);
    return static_cast<int>(code < 0.0 ? 0.0 : (code > cap ? cap : code));
}

lattice_codes make(const look& l)
{
    lattice_codes codes{};
    for (int r = 0; r < lattice_edge; ++r)
        for (int g = 0; g < lattice_edge; ++g)
            for (int b = 0; b < lattice_edge; ++b) {
                const double k = skin_weight(skin_coordinates(r, g, b));
                const double luma = 0.299 * (r / 16.0) + 0.587 * (g / 16.0) + 0.114 * (b / 16.0);
                const double base = monotone_cubic(l.base, luma);
                const std::array<int, 3> in{r, g, b};
                std::array<int, 3> out{};
                for (int ch = 0; ch < 3; ++ch) {
                    const auto& s = l.skin[static_cast<std::size_t>(ch)];
                    const double delta = s ? k * monotone_cubic(*s, in[ch] / 16.0) + (1.0 - k) * base : 0.0;
                    out[ch] = lattice_code(in[ch], delta, l.cap);
                }
                codes[lattice_index(r, g, b)] = {out[0], out[1], out[2]};
            }
    return codes;
}

} // namespace

lattice_codes make_skin_lattice(skin_look which)
{
    switch (which) {
    case skin_look::sonnenbrand:
        return make(sonnenbrand);
    case skin_look::gelbsucht:
        return make(gelbsucht);
    case skin_look::haut_dunkler:
        return make(haut_dunkler);
    case skin_look::haut_heller:
        return make(haut_heller);
    }
    return make(sonnenbrand);
}

} // namespace hv1::skin_tables
