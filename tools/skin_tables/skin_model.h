#pragma once

// The embedded skin-tone data as integer codes, computed from the formulas
// in skin_lattices.cpp and skin_masks.cpp (summarised in main.cpp).

#include <array>
#include <cstdint>

#include "engine/lattice.h"

namespace hv1::skin_tables {

// Lattice values as integer multiples of 1/1024.
struct rgb_code {
    int r;
    int g;
    int b;
};

using lattice_codes = std::array<rgb_code, lattice_size>;

// Weights as integer multiples of 1/255.
using mask_codes = std::array<std::uint8_t, lattice_size>;

enum class skin_look { sonnenbrand, gelbsucht, haut_dunkler, haut_heller };

lattice_codes make_skin_lattice(skin_look look);

enum class skin_mask { normal, extreme };

mask_codes make_skin_mask(skin_mask kind);

} // namespace hv1::skin_tables
