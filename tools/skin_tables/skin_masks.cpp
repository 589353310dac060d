// The two skin masks: weight 0 on the skin core, rising smoothly to 1 away
// from skin tones.
//
//   weight = smoothstep(p) * (1 - n(value) * (1 - smoothstep(chroma / (7/16))))
//
// p is transition_progress() through the mask's transition zone; the second
// factor holds near-neutral colours back a little (n is the neutral curve
// below, faded out by a chroma of 7/16). Weights are rounded to k/255; a
// colour outside the core gets at least 1/255, so both masks are 0 on
// exactly the core.
//
// The two masks share the core and differ in their transitions: the
// extreme mask reaches further across the hue and into darker colours (2,038
// points at 1.0 against 2,087), stops a little earlier towards full red, and
// holds dark neutrals back more strongly.

#include <array>
#include <cmath>
#include <span>

#include "skin_model.h"
#include "skin_space.h"

namespace hv1::skin_tables {

namespace {

struct mask_shape {
    skin_ellipsoid widths; // transition widths; centre and dark_start unused
    std::span<const knot> neutral;
};

// The inward width stays below centre - core inward (0.225), so every grey
// is at the zone's outer edge or beyond.
constexpr skin_ellipsoid normal_widths{
    .centre = 0.59, .inward = 0.22, .outward = 0.1027, .across = 0.38, .dark_start = 0.76, .dark = 0.37};
constexpr skin_ellipsoid extreme_widths{
    .centre = 0.59, .inward = 0.22, .outward = 0.0982, .across = 0.49, .dark_start = 0.76, .dark = 0.55};

// Neutral hold-back n(value) in units of 1/255: the normal mask holds every
// grey back by 32 (so greys weigh 223/255), easing to 28 at black and 6 at
// white; the extreme mask holds dark greys back most (68 at value 3/16).
constexpr std::array<knot, 4> normal_neutral{{{0.0, 28.0}, {1.0 / 16.0, 32.0}, {15.0 / 16.0, 32.0}, {1.0, 6.0}}};
constexpr std::array<knot, 6> extreme_neutral{
    {{0.0, 15.0}, {1.0 / 16.0, 24.0}, {3.0 / 16.0, 68.0}, {0.25, 62.0}, {15.0 / 16.0, 16.0}, {1.0, 4.0}}};

constexpr double neutral_chroma = 7.0 / 16.0;

std::uint8_t mask_code(int r, int g, int b, const mask_shape& shape)
{
    const skin_coords c = skin_coordinates(r, g, b);
    if (skin_distance(c, skin_core) <= 1.0)
        return 0;
    const double skin = smoothstep(transition_progress(c, shape.widths));
    const double neutral = monotone_cubic(shape.neutral, c.value) / 255.0;
    const double weight = skin * (1.0 - neutral * (1.0 - smoothstep(c.chroma / neutral_chroma)));
    const double code = std::floor(255.0 * weight + 0.5);
    return static_cast<std::uint8_t>(code < 1.0 ? 1.0 : (code > 255.0 ? 255.0 : code));
}

} // namespace

mask_codes make_skin_mask(skin_mask kind)
{
    const mask_shape shape = kind == skin_mask::extreme ? mask_shape{extreme_widths, extreme_neutral}
                                                        : mask_shape{normal_widths, normal_neutral};
    mask_codes codes{};
    for (int r = 0; r < lattice_edge; ++r)
        for (int g = 0; g < lattice_edge; ++g)
            for (int b = 0; b < lattice_edge; ++b)
                codes[lattice_index(r, g, b)] = mask_code(r, g, b, shape);
    return codes;
}

} // namespace hv1::skin_tables
