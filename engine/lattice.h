#pragma once

// The 17 x 17 x 17 colour lattice and the operations the looks are built
// from. All arithmetic is single precision in the written order; the engine
// is compiled without floating-point contraction, so results are exact to
// the bit.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shared/argb_float.h"

namespace hv1 {

inline constexpr int lattice_edge = 17;
inline constexpr std::size_t lattice_size = 17 * 17 * 17; // 4913

using lattice = std::vector<argb_float>;

// Grid point (r, g, b), each 0..16, blue fastest.
constexpr std::size_t lattice_index(int r, int g, int b) noexcept
{
    return static_cast<std::size_t>(r) * 289 + static_cast<std::size_t>(g) * 17 + static_cast<std::size_t>(b);
}

// A run of lattice rows [first, last): row k holds the 17 points
// (k / 17, k % 17, 0..16), entries 17k to 17k + 16. The operations that take
// a run touch only its entries and compute each point from that point alone,
// so a lattice split into runs that threads work on side by side ends bit
// for bit as one pass over every row leaves it.
struct lattice_rows {
    int first;
    int last;
};

inline constexpr int lattice_row_count = 17 * 17;
inline constexpr lattice_rows every_lattice_row{0, lattice_row_count};

// A colour that pulls the lattice from source to destination, in 0..65535
// units. warp_lattice rewrites size (to rho squared) and weight (to
// 65535 / rho squared), so callers hand over a copy of a list they keep.
struct control_point {
    argb_float source;
    argb_float destination;
    float size;
    float weight;
};

static_assert(sizeof(control_point) == 40);

// Throws std::out_of_range unless lut holds 4913 entries.
void require_lattice(const lattice& lut);

// Appends 4913 zero entries; callers pass an empty vector.
void resize_lattice(lattice& lut);

// Writes (1, r/16, g/16, b/16) into the 4913 entries of [first, last).
void fill_identity(lattice::iterator first, lattice::iterator last);

// Writes the identity into the entries of rows of lut.
void fill_identity(lattice& lut, lattice_rows rows);

// A fresh identity lattice (resize_lattice followed by fill_identity).
lattice identity_lattice();

// The falloff of a control point by index: entry k = 1 - k / 65535.
inline constexpr std::size_t falloff_entries = 65536;
void fill_falloff_table(float* table);

// Fills lut from the control points; an empty list gives the identity.
void warp_lattice(lattice& lut, const float* falloff_table, control_point* first, control_point* last);

// warp_lattice in two steps: the records' conversion once, then the warp of
// any runs of rows with the converted records (a list that is not empty).
void prepare_control_points(control_point* first, control_point* last) noexcept;
void warp_prepared(lattice& lut, const float* falloff_table, const control_point* first, const control_point* last,
                   lattice_rows rows);

// dst += (src - identity) * strength, each lane limited to 0..1 when clamp != 0.
void add_lut_delta(lattice& dst, const lattice& src, int clamp, float strength);
void add_lut_delta(lattice& dst, const lattice& src, int clamp, float strength, lattice_rows rows);

// Mixes every entry of dst towards its own lookup in lut.
void compose_lut(lattice& dst, const lattice& lut, float strength);
// The same for the entries of rows, in place: lut must not be dst.
void compose_lut(lattice& dst, const lattice& lut, float strength, lattice_rows rows);

// Trilinear lookup of a pixel in a lattice, lane a taken from the pixel.
// A NaN lane is looked up as 0, so every index stays inside the lattice.
argb_float sample_lattice(const lattice& lut, const argb_float& pixel);

} // namespace hv1
