#pragma once

// Skin-tone data compiled into the program: four lattices that move skin
// colours in one direction each, and two weight lattices that are 0 on skin
// colours and rise to 1 away from them. The tables are generated at build
// time by tools/skin_tables from its documented formulas.

#include <array>

#include "engine/lattice.h"

namespace hv1 {

using skin_lattice_data = std::array<argb_float, lattice_size>;

extern const skin_lattice_data skintone_lut_sonnenbrand_data; // green lowered (towards red)
extern const skin_lattice_data skintone_lut_gelbsucht_data;   // green raised (towards yellow)
extern const skin_lattice_data skintone_lut_haut_dunkler_data; // darker skin
extern const skin_lattice_data skintone_lut_haut_heller_data;  // lighter skin

namespace lut_masks {

using weight_lattice = std::array<float, lattice_size>;

// Multiples of 1/255; 0 on the same skin-like points in both.
extern const weight_lattice select_skintones;
extern const weight_lattice select_skintones_extreme;

} // namespace lut_masks

} // namespace hv1
