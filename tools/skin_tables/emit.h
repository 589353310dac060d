#pragma once

// Writes the generated C++ source that defines the skin-tone tables.

#include <ostream>
#include <string>

#include "skin_model.h"

namespace hv1::skin_tables {

// k / 1024 as six-decimal text, halves rounded up (k = 488 gives "0.476563").
std::string six_decimals(int k);

struct skin_tables_data {
    lattice_codes sonnenbrand;
    lattice_codes gelbsucht;
    lattice_codes haut_dunkler;
    lattice_codes haut_heller;
    mask_codes select_skintones;
    mask_codes select_skintones_extreme;
};

void write_skin_tone_source(std::ostream& out, const skin_tables_data& data);

} // namespace hv1::skin_tables
