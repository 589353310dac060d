#pragma once

// The directions a person checks on the look sheet: each of the 18 resource
// lattices at full strength, and the skin-tone directions.

#include <string>
#include <utility>
#include <vector>

namespace hv1::look_sheet {

struct look_direction {
    std::string label;                                // shown on the tile
    std::string lattice;                              // what it blends, for the legend
    std::vector<std::pair<std::string, float>> settings; // parameter name and value
};

std::vector<look_direction> all_directions();

} // namespace hv1::look_sheet
