// Writes the 18 resource lattices of the look model as ".bin" files:
//
//   velmora_resource_lut_gen <output folder> <file name>...
//
// The file names must be exactly those of hv1::resource_lut_names, in that
// order (CMake passes them so that it knows the outputs). Every value is
// computed here from the formulas below; the output is the same on every run.
//
// What each lattice does at full strength (the look model blends it by the
// named setting; all changes are smooth in the colour, values stay in 0..1):
//
// Film contrast, the same curve applied to each of R, G and B:
//   filmkontrast_100 (angle 270)        more film contrast: an S-curve about
//                                       mid grey, darker shadows, brighter
//                                       highlights, flatter toe and shoulder.
//   filmkontrast_minus100 (angle 90)    less contrast: a flatter curve with
//                                       lifted blacks and lowered whites.
//   film_contrast_highlights_north (0)  contrast in the highlights only: an
//                                       S-curve about 75 % grey.
//   film_contrast_shadows_south (180)   contrast in the shadows only: an
//                                       S-curve about 25 % grey.
//
// Sky: colours of hue 185..235 degrees are selected fully, fading out by 145
// and 275 degrees, and only as far as they have chroma (nothing below 0.05,
// fully from 0.3): greys and white clouds stay, and skin tones (hue 10..40)
// lie outside the window. A selected colour is mixed in RGB towards its
// recoloured self, which keeps it inside the gamut.
//   sky_100 (angle 90)                  a deeper blue: hue halfway towards
//                                       220, more saturated, darker.
//   sky_minus100 (angle 270)            a paler sky: under half the
//                                       saturation, lighter.
//   sky_dark_turquoise (angle 0)        hue most of the way towards 185,
//                                       darker.
//   sky_bright_purple (angle 180)       hue most of the way towards 265,
//                                       lighter.
//
// Greenery: hue 80..130 degrees fully, fading out by 40 and 170; the same
// chroma selection and mixing as the sky.
//   greenery_yellow (angle 0)           hue most of the way towards a yellow
//                                       green (65), a little lighter.
//   greenery_bright (angle 90)          lighter and more vivid.
//   greenery_irish (angle 180)          a rich emerald: hue halfway towards
//                                       140, much more saturated, darker.
//   greenery_olive (angle 270)          hue halfway towards 70, about half
//                                       the saturation, darker.
//
// Zone saturation, in HSL (hue and lightness kept): a weight in lightness of
// 1 at the zone's centre (23 %, 50 %, 78 %, as the look model places its
// zones) falling off as a Gaussian of 11 % lightness; the shadows weight
// stays 1 below its centre and the highlights weight above its centre.
//   saturation100_<zone>                relative saturation s becomes
//                                       1 - (1 - s)^(1 + weight): nearly
//                                       twice as saturated where the weight
//                                       is 1, never beyond the gamut.
//   saturation_minus100_<zone>          chroma scaled by 1 - weight: grey
//                                       at the zone's centre.
// Greys stay grey in every saturation lattice.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resource_luts.h"
#include "look_math.h"
#include "whole_file/whole_file.h"

namespace hv1::resource_luts {
namespace {

using look = rgb (*)(const rgb&);

// Film contrast --------------------------------------------------------------

rgb per_channel(const rgb& c, double (*curve)(double))
{
    return {curve(c.r), curve(c.g), curve(c.b)};
}

double more_contrast(double x)
{
    return pivot_contrast(x, 0.5, 0.22, 0.9);
}

double less_contrast(double x)
{
    constexpr double black = 0.06;
    constexpr double white = 0.94;
    return black + (white - black) * pivot_contrast(x, 0.5, 0.2, -0.4);
}

double highlight_contrast(double x)
{
    return pivot_contrast(x, 0.75, 0.12, 1.0);
}

double shadow_contrast(double x)
{
    return pivot_contrast(x, 0.25, 0.12, 1.0);
}

rgb filmkontrast_100(const rgb& c) { return per_channel(c, more_contrast); }
rgb filmkontrast_minus100(const rgb& c) { return per_channel(c, less_contrast); }
rgb film_contrast_highlights_north(const rgb& c) { return per_channel(c, highlight_contrast); }
rgb film_contrast_shadows_south(const rgb& c) { return per_channel(c, shadow_contrast); }

// Sky and greenery -------------------------------------------------------------

// How much a colour counts as coloured at all: nothing below a chroma of
// 0.05, fully from 0.3.
double colourfulness(const rgb& c)
{
    return smoothstep(0.05, 0.3, chroma(c));
}

// Moves the selected colours towards the look's own HSL colour; the move is
// a mix in RGB, so it stays inside the gamut.
template <typename Recolour>
rgb recolour_selected(const rgb& c, double hue_centre, Recolour recolour)
{
    const hsl h = to_hsl(c);
    const double weight = hue_window(h.h, hue_centre, 25, 65) * colourfulness(c);
    if (weight <= 0)
        return c;
    return mix(c, to_rgb(recolour(h)), weight);
}

constexpr double sky_hue = 210;
constexpr double greenery_hue = 105;

// Lightness moves that keep black and white where they are and change dark
// colours by a bounded factor, so near-black colours stay dark.
double lighter(double l, double exponent) { return 1 - std::pow(1 - l, exponent); }
double darker(double l, double exponent) { return std::pow(l, exponent); }

rgb sky_100(const rgb& c)
{
    return recolour_selected(c, sky_hue, [](const hsl& h) {
        return hsl{hue_towards(h.h, 220, 0.5), saturate(h.s, 1.8), darker(h.l, 1.25)};
    });
}

rgb sky_minus100(const rgb& c)
{
    return recolour_selected(c, sky_hue, [](const hsl& h) { return hsl{h.h, h.s * 0.45, lighter(h.l, 1.5)}; });
}

rgb sky_bright_purple(const rgb& c)
{
    return recolour_selected(c, sky_hue, [](const hsl& h) {
        return hsl{hue_towards(h.h, 265, 0.6), saturate(h.s, 1.3), lighter(h.l, 1.3)};
    });
}

rgb sky_dark_turquoise(const rgb& c)
{
    return recolour_selected(c, sky_hue, [](const hsl& h) {
        return hsl{hue_towards(h.h, 185, 0.6), saturate(h.s, 1.3), darker(h.l, 1.35)};
    });
}

rgb greenery_bright(const rgb& c)
{
    return recolour_selected(c, greenery_hue, [](const hsl& h) {
        return hsl{hue_towards(h.h, 95, 0.3), saturate(h.s, 1.4), lighter(h.l, 1.6)};
    });
}

rgb greenery_olive(const rgb& c)
{
    return recolour_selected(c, greenery_hue, [](const hsl& h) {
        return hsl{hue_towards(h.h, 70, 0.5), h.s * 0.55, darker(h.l, 1.3)};
    });
}

rgb greenery_yellow(const rgb& c)
{
    return recolour_selected(c, greenery_hue, [](const hsl& h) {
        return hsl{hue_towards(h.h, 65, 0.6), saturate(h.s, 1.2), lighter(h.l, 1.1)};
    });
}

rgb greenery_irish(const rgb& c)
{
    return recolour_selected(c, greenery_hue, [](const hsl& h) {
        return hsl{hue_towards(h.h, 140, 0.5), saturate(h.s, 2.0), darker(h.l, 1.15)};
    });
}

// Zone saturation ----------------------------------------------------------------

enum class zone { shadows, mids, highlights };

double zone_weight(zone z, double l)
{
    constexpr std::array<double, 3> centre = {0.23, 0.50, 0.78};
    constexpr double width = 0.11;
    double d = l - centre[static_cast<std::size_t>(z)];
    if ((z == zone::shadows && d < 0) || (z == zone::highlights && d > 0))
        d = 0;
    return std::exp(-0.5 * (d / width) * (d / width));
}

template <zone z>
rgb saturate_zone(const rgb& c)
{
    const hsl h = to_hsl(c);
    if (h.s <= 0)
        return c;
    return scale_chroma(c, saturate(h.s, 1 + zone_weight(z, h.l)) / h.s);
}

template <zone z>
rgb desaturate_zone(const rgb& c)
{
    return scale_chroma(c, 1 - zone_weight(z, lightness(c)));
}

// The table -------------------------------------------------------------------------

struct resource_look {
    std::string_view name;
    look recolour;
};

constexpr std::array<resource_look, 18> looks = {{
    {"filmkontrast_100.bin", filmkontrast_100},
    {"filmkontrast_minus100.bin", filmkontrast_minus100},
    {"film_contrast_highlights_north.bin", film_contrast_highlights_north},
    {"film_contrast_shadows_south.bin", film_contrast_shadows_south},
    {"sky_100.bin", sky_100},
    {"sky_minus100.bin", sky_minus100},
    {"sky_bright_purple.bin", sky_bright_purple},
    {"sky_dark_turquoise.bin", sky_dark_turquoise},
    {"greenery_bright.bin", greenery_bright},
    {"greenery_olive.bin", greenery_olive},
    {"greenery_yellow.bin", greenery_yellow},
    {"greenery_irish.bin", greenery_irish},
    {"saturation100_schatten.bin", saturate_zone<zone::shadows>},
    {"saturation_minus100_schatten.bin", desaturate_zone<zone::shadows>},
    {"saturation100_mitten.bin", saturate_zone<zone::mids>},
    {"saturation_minus100_mitten.bin", desaturate_zone<zone::mids>},
    {"saturation100_lichter.bin", saturate_zone<zone::highlights>},
    {"saturation_minus100_lichter.bin", desaturate_zone<zone::highlights>},
}};

// The ".bin" bytes: u16 edge, then R, G, B float32 per point, blue fastest,
// little-endian whatever the build machine is.
std::vector<std::uint8_t> encode(look recolour)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(bin_lut_file_size);
    bytes.push_back(static_cast<std::uint8_t>(lattice_edge));
    bytes.push_back(0);
    const auto put = [&bytes](double value) {
        // Limiting only removes rounding overshoot: the looks stay in 0..1.
        const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(unit(value)));
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    };
    for (int r = 0; r < lattice_edge; ++r)
        for (int g = 0; g < lattice_edge; ++g)
            for (int b = 0; b < lattice_edge; ++b) {
                const rgb out = recolour(rgb{r / 16.0, g / 16.0, b / 16.0});
                put(out.r);
                put(out.g);
                put(out.b);
            }
    return bytes;
}

} // namespace
} // namespace hv1::resource_luts

int main(int argc, char** argv)
{
    using namespace hv1::resource_luts;
    const std::vector<std::string_view> names(argv + std::min(argc, 2), argv + argc);
    const bool names_match = std::ranges::equal(names, looks, {}, {}, &resource_look::name) &&
                             std::ranges::equal(names, hv1::resource_lut_names);
    if (argc < 2 || !names_match) {
        std::fprintf(stderr, "usage: %s <output folder> followed by the 18 resource lattice names in member order\n",
                     argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    for (const resource_look& entry : looks) {
        const std::string path = folder + "/" + std::string(entry.name);
        // Whole or not at all: an interrupted run leaves no truncated lattice.
        std::string error;
        if (!hv1::tools::write_whole_file(path, encode(entry.recolour), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
