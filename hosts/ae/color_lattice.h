#pragma once

// The colour lattice of After Effects: one float world holding a grid of
// colours in the working colour space, and a second world of the same size
// that the editor session fills with the same grid as the view shows it.
// Comparing the two maps a view colour back to the working space.

#include <cstddef>

#include "ae_api/ae_suites.h"

namespace hv1 {

// Points per axis; coordinate c stands for (c × 15) / 255, so 0..17 spans
// 0..1 in steps the 8-bit grid hits exactly.
inline constexpr int color_lattice_axis = 18;
// Points in the grid, and the width of both worlds (one row each).
inline constexpr int color_lattice_points = color_lattice_axis * color_lattice_axis * color_lattice_axis;

// The two worlds; null until global set-up makes them (After Effects only).
struct color_lattice_worlds {
    AEGP_WorldH working = nullptr;
    AEGP_WorldH view = nullptr;
};

// The process-wide pair. Made and disposed of on the host's main thread.
color_lattice_worlds& color_lattice();

// The colour value of one lattice coordinate (0..17).
inline float color_lattice_value(int coordinate) noexcept
{
    return static_cast<float>(coordinate * 15) * 0.003921569f;
}

// Writes the grid: red coordinate outermost, blue innermost, alpha 1.
// pixels holds color_lattice_points entries.
void fill_color_lattice(PF_PixelFloat* pixels) noexcept;

struct color_lattice_coordinates {
    int red;
    int green;
    int blue;
};

// The grid entry nearest to (r, g, b) by squared distance, in fill order;
// the first of equally near entries wins.
color_lattice_coordinates nearest_color_lattice_entry(const PF_PixelFloat* lattice, float r, float g,
                                                      float b) noexcept;

} // namespace hv1
