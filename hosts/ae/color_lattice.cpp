/*
 * Holds the process-wide pair of lattice worlds and the grid arithmetic used on both of them.
 * Entries lie in a single row indexed red-major. fill_color_lattice writes the working grid in
 * that order, and nearest_color_lattice_entry searches any lattice in the same order. A coordinate
 * triple it finds can therefore be turned back into working-space values with color_lattice_value.
 */
#include "hosts/ae/color_lattice.h"

#include <cstring>

namespace hv1 {

namespace {

color_lattice_worlds worlds;

// Flattens coordinates red-major; for example, (1, 2, 3) gives (1 × 18 + 2) × 18 + 3 = 363.
std::size_t lattice_index(int red, int green, int blue) noexcept
{
    return static_cast<std::size_t>((red * color_lattice_axis + green) * color_lattice_axis + blue);
}

} // namespace

color_lattice_worlds& color_lattice() { return worlds; }

void fill_color_lattice(PF_PixelFloat* pixels) noexcept
{
    std::memset(pixels, 0, sizeof(PF_PixelFloat) * color_lattice_points);
    for (int i = 0; i < color_lattice_axis; ++i) {
        for (int j = 0; j < color_lattice_axis; ++j) {
            for (int k = 0; k < color_lattice_axis; ++k) {
                pixels[lattice_index(i, j, k)] = {1.0f, color_lattice_value(i), color_lattice_value(j),
                                                  color_lattice_value(k)};
            }
        }
    }
}

// Checks all 18³ = 5832 entries. The found flag makes the first entry the initial best, and the
// strict comparison keeps the earliest of equally near entries.
color_lattice_coordinates nearest_color_lattice_entry(const PF_PixelFloat* lattice, float r, float g,
                                                      float b) noexcept
{
    color_lattice_coordinates best{0, 0, 0};
    bool found = false;
    float best_distance = 0.0f;
    for (int i = 0; i < color_lattice_axis; ++i) {
        for (int j = 0; j < color_lattice_axis; ++j) {
            for (int k = 0; k < color_lattice_axis; ++k) {
                const PF_PixelFloat& e = lattice[lattice_index(i, j, k)];
                const float dr = r - e.red;
                const float dg = g - e.green;
                const float db = b - e.blue;
                const float distance = dr * dr + dg * dg + db * db;
                if (!found || distance < best_distance) {
                    found = true;
                    best_distance = distance;
                    best = {i, j, k};
                }
            }
        }
    }
    return best;
}

} // namespace hv1
