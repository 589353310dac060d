#pragma once

// The 17 x 17 x 17 lattice a LUT file holds, taken from an exported record of
// any edge length.

#include <vector>

#include "engine/lut_exporter.h"
#include "shared/argb_float.h"

namespace hv1 {

inline constexpr int lut_file_edge = 17;
inline constexpr int lut_file_points = lut_file_edge * lut_file_edge * lut_file_edge;

// True when the record holds edge^3 points and edge is at least 2.
bool is_valid_lut_record(const lut_argb_variable& lut) noexcept;

// The record's lattice at 17 points per axis, blue fastest: its own points
// for edge 17, otherwise the trilinear interpolation (red, then green, then
// blue) at c = i * (edge - 1) / 16 per axis in the cell whose lower corner is
// floor(c) limited to edge - 2. The record must be valid.
std::vector<argb_float> lut_points_17(const lut_argb_variable& lut);

} // namespace hv1
