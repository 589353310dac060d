// Generates the C++ source of the embedded skin-tone lattices and skin masks.
// Usage: hv_skin_tables_gen <output.cpp>
//
// The tables come from closed formulas in IEEE double (only +, -, *, / and
// sqrt), so every platform writes the same file. In outline:
//
// Skin coordinates (skin_space.cpp). A grid colour (r, g, b) / 16 is placed
// in the chroma plane a = r - (g + b) / 2, b' = (g - b) * sqrt(3) / 2, both
// divided by max(r, g, b) + 1/4; "along" is this soft chromaticity along the
// skin hue (12.5 degrees in that plane), "across" perpendicular to it.
// Regions of skin are ellipsoids around a point of the skin axis, with
// separate semi-axes towards grey, towards full chroma, across the hue, and
// for colours darker than a given value.
//
// Skin core. The ellipsoid centred at along = 0.59 with semi-axes 0.365
// towards grey, 0.15 towards full chroma, 0.355 across, and 0.25 below value
// 0.76. It holds 643 grid colours, all skin-like (HSV hue 330 through red to
// below 50 degrees, saturation and value at least 3/16).
//
// Masks (skin_masks.cpp). 0 in the core. Outside it the weight is
//   smoothstep(p) * (1 - n(value) * (1 - smoothstep(chroma / (7/16))))
// where p = (1 - 1/d_core) * d_widths runs from 0 on the core's surface to 1
// at the edge of a transition zone of the given widths, and n is a neutral
// hold-back curve by value. Weights are rounded to k/255, at least 1/255
// outside the core. select_skintones: widths 0.22 towards grey, 0.1027
// towards full chroma, 0.38 across, 0.37 dark; n = 32/255 for every grey,
// easing to 28/255 at black and 6/255 at white. select_skintones_extreme:
// widths 0.22, 0.0982, 0.49, 0.55; n peaks at 68/255 for dark greys (value
// 3/16).
//
// Looks (skin_lattices.cpp). Each changed channel c moves by
//   k * skin_curve(c) + (1 - k) * base_curve(luma)
// in units of 1/1024, k being a skin weight that is 1 on the inner part of
// the skin region around along = 0.31 and falls smoothly to 0 at its rim
// (every grey lies beyond it). The curves are monotone cubics through five
// knots at 0, 1/4, 1/2, 3/4 and 1. Values are rounded half up to multiples
// of 1/1024 and limited to 1023/1024 (sonnenbrand, gelbsucht) or 1016/1024
// (haut_dunkler, haut_heller).
//
// Output: lattice values as six-decimal float literals of k/1024 (halves
// rounded up), mask weights as codes 0..255 turned into floats by a
// constant-initialised table.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <sstream>

#include "emit.h"
#include "whole_file/whole_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.cpp>\n", argv[0]);
        return 2;
    }
    using namespace hv1::skin_tables;
    try {
        const auto data = std::make_unique<skin_tables_data>();
        data->sonnenbrand = make_skin_lattice(skin_look::sonnenbrand);
        data->gelbsucht = make_skin_lattice(skin_look::gelbsucht);
        data->haut_dunkler = make_skin_lattice(skin_look::haut_dunkler);
        data->haut_heller = make_skin_lattice(skin_look::haut_heller);
        data->select_skintones = make_skin_mask(skin_mask::normal);
        data->select_skintones_extreme = make_skin_mask(skin_mask::extreme);
        std::ostringstream text;
        write_skin_tone_source(text, *data);
        const std::string source = text.str();
        std::string error;
        if (!hv1::tools::write_whole_file(argv[1], {reinterpret_cast<const std::uint8_t*>(source.data()), source.size()},
                                          error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skin table generation failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
