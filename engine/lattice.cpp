/*
 * Builds and combines 17 x 17 x 17 colour lattices: identity fills, a warp that pulls grid points
 * towards control points through a linear falloff table, additive deltas, composition through
 * trilinear lookup, and a checked single lookup. The forms that take a row run touch only those
 * rows, so a lattice can be split among threads; the whole-lattice forms pass every_lattice_row.
 * fill_falloff_table and prepare_control_points must run before warp_prepared reads their results.
 */
#include "engine/lattice.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/lattice_sample.h"
#include "engine/scratch_lattice.h"

namespace hv1 {

namespace {

// Grid index i in warp units: i * 65535 / 16, exact in single precision.
constexpr float warp_unit_step = 4095.9375f;
// The single-precision value nearest to 1 / 65535; a multiplication, not a division.
constexpr float warp_unit_to_fraction = 1.52590219e-05f;

float warp_quantise(float x) noexcept
{
    // std::max returns its first argument when the comparison fails, so a NaN lane also ends at 0.
    // Anything above 65535 units gives exactly 1.
    const float v = std::max(0.0f, x);
    return v > 65535.0f ? 1.0f : v * warp_unit_to_fraction;
}

} // namespace

void require_lattice(const lattice& lut)
{
    if (lut.size() != lattice_size)
        throw std::out_of_range("colour lattice must hold 4913 entries");
}

void resize_lattice(lattice& lut)
{
    lut.resize(lut.size() + lattice_size, argb_float{0.0f, 0.0f, 0.0f, 0.0f});
}

void fill_identity(lattice::iterator first, lattice::iterator last)
{
    if (last - first != static_cast<std::ptrdiff_t>(lattice_size))
        throw std::out_of_range("colour lattice must hold 4913 entries");
    auto entry = first;
    // The loop order r, g, b matches lattice_index with blue fastest, so entries are written in
    // storage order.
    for (int r = 0; r < lattice_edge; ++r)
        for (int g = 0; g < lattice_edge; ++g)
            for (int b = 0; b < lattice_edge; ++b)
                *entry++ = argb_float{1.0f, static_cast<float>(r) / 16.0f, static_cast<float>(g) / 16.0f,
                                      static_cast<float>(b) / 16.0f};
}

lattice identity_lattice()
{
    lattice lut;
    resize_lattice(lut);
    fill_identity(lut.begin(), lut.end());
    return lut;
}

// table must hold falloff_entries floats. Entry 0 is 1, entry 32767 is about 0.5 and entry 65535
// is exactly 0.
void fill_falloff_table(float* table)
{
    for (std::size_t k = 0; k < falloff_entries; ++k)
        table[k] = 1.0f - static_cast<float>(k) / 65535.0f;
}

void fill_identity(lattice& lut, lattice_rows rows)
{
    require_lattice(lut);
    for (int row = rows.first; row < rows.last; ++row) {
        // Row 20 gives r 1, g 3 and entries 340 to 356.
        const int r = row / lattice_edge;
        const int g = row % lattice_edge;
        argb_float* entry = lut.data() + lattice_index(r, g, 0);
        for (int b = 0; b < lattice_edge; ++b)
            entry[b] = argb_float{1.0f, static_cast<float>(r) / 16.0f, static_cast<float>(g) / 16.0f,
                                  static_cast<float>(b) / 16.0f};
    }
}

void warp_lattice(lattice& lut, const float* falloff_table, control_point* first, control_point* last)
{
    require_lattice(lut);
    if (first == last) {
        fill_identity(lut.begin(), lut.end());
        return;
    }
    // Rewrites size and weight in the caller's records, which warp_prepared then reads.
    prepare_control_points(first, last);
    warp_prepared(lut, falloff_table, first, last, every_lattice_row);
}

void prepare_control_points(control_point* first, control_point* last) noexcept
{
    for (control_point* point = first; point != last; ++point) {
        // size is held to 1..256 and mapped to rho in 2..512; the falloff then reaches zero at a
        // distance of rho squared. Size 1 gives rho 2, size 4 and weight 16383.75. Running this
        // twice on the same records converts the converted values again, so it runs once per list.
        const float t = std::max(1.0f, point->size);
        const float u = t > 256.0f ? 1.0f : (t - 1.0f) / 255.0f;
        const float rho = u * 510.0f + 2.0f;
        point->size = rho * rho;
        point->weight = 65535.0f / (rho * rho);
    }
}

void warp_prepared(lattice& lut, const float* falloff_table, const control_point* first, const control_point* last,
                   lattice_rows rows)
{
    require_lattice(lut);
    for (int row = rows.first; row < rows.last; ++row) {
        const int r = row / lattice_edge;
        const int g = row % lattice_edge;
        // Grid index times 4095.9375 puts the 17 points at 0..65535, the units of source and
        // destination.
        const float pr = static_cast<float>(r) * warp_unit_step;
        const float pg = static_cast<float>(g) * warp_unit_step;
        for (int b = 0; b < lattice_edge; ++b) {
            const float pb = static_cast<float>(b) * warp_unit_step;
            float acc_r = pr;
            float acc_g = pg;
            float acc_b = pb;
            // Each point adds its displacement, destination minus source, scaled by the falloff at
            // the grid point's distance from the source. Lane a is not read, and the pulls of all
            // points sum.
            for (const control_point* point = first; point != last; ++point) {
                const argb_float& s = point->source;
                const argb_float& e = point->destination;
                const float dg = pg - s.g;
                const float dr = pr - s.r;
                const float db = pb - s.b;
                // The sum in this order, green, red, blue, is part of the exact result. With size
                // 4 and weight 16383.75, a distance of 2 gives reach 32767.5, index 32767 and a
                // weight of about 0.5. A distance of 4 or more gives index 65535 and no pull.
                const float dist = std::sqrt((dg * dg + dr * dr) + db * db);
                const float reach = std::min(dist, point->size) * point->weight;
                // The product stays below 65536 for every record that
                // prepare_control_points converted; the bound only keeps a
                // stray value inside the table.
                const std::size_t k = reach < 65535.0f ? static_cast<std::size_t>(reach) : 65535;
                const float w = falloff_table[k];
                acc_r += w * (e.r - s.r);
                acc_g += w * (e.g - s.g);
                acc_b += w * (e.b - s.b);
            }
            lut[lattice_index(r, g, b)] =
                argb_float{1.0f, warp_quantise(acc_r), warp_quantise(acc_g), warp_quantise(acc_b)};
        }
    }
}

void add_lut_delta(lattice& dst, const lattice& src, int clamp, float strength)
{
    add_lut_delta(dst, src, clamp, strength, every_lattice_row);
}

void add_lut_delta(lattice& dst, const lattice& src, int clamp, float strength, lattice_rows rows)
{
    require_lattice(dst);
    require_lattice(src);
    for (int row = rows.first; row < rows.last; ++row) {
        const int r = row / lattice_edge;
        const int g = row % lattice_edge;
        for (int b = 0; b < lattice_edge; ++b) {
            const std::size_t i = lattice_index(r, g, b);
            const argb_float id{1.0f, static_cast<float>(r) * 0.0625f, static_cast<float>(g) * 0.0625f,
                                static_cast<float>(b) * 0.0625f};
            // src minus identity is src's departure from the plain grid, so a src equal to the
            // identity leaves dst unchanged. With dst and src the same lattice, each entry is
            // still read before it is written.
            argb_float v = dst[i] + (src[i] - id) * strength;
            if (clamp != 0) {
                v.a = std::min(1.0f, std::max(0.0f, v.a));
                v.r = std::min(1.0f, std::max(0.0f, v.r));
                v.g = std::min(1.0f, std::max(0.0f, v.g));
                v.b = std::min(1.0f, std::max(0.0f, v.b));
            }
            dst[i] = v;
        }
    }
}

void compose_lut(lattice& dst, const lattice& lut, float strength)
{
    // A zero strength returns before the size checks, leaving dst as it was.
    if (strength == 0.0f)
        return;
    if (&dst != &lut) {
        compose_lut(dst, lut, strength, every_lattice_row);
        return;
    }
    // Composing a lattice with itself looks every entry up in the values
    // from before the call.
    require_lattice(dst);
    // Each lookup reads up to eight neighbouring entries, some of which the loop would already
    // have rewritten, so the lookups read from a copy.
    scratch_lattice copy;
    std::copy(dst.begin(), dst.end(), copy->begin());
    compose_lut(dst, *copy, strength, every_lattice_row);
}

void compose_lut(lattice& dst, const lattice& lut, float strength, lattice_rows rows)
{
    if (strength == 0.0f)
        return;
    require_lattice(dst);
    require_lattice(lut);
    const std::size_t end = static_cast<std::size_t>(rows.last) * lattice_edge;
    for (std::size_t i = static_cast<std::size_t>(rows.first) * lattice_edge; i < end; ++i) {
        // Each entry is read before it is written and lut is another
        // lattice, so every lookup sees the values from before the call.
        const argb_float old = dst[i];
        const argb_float v = sample_lattice_scalar(lut.data(), old);
        // A strength of 1 stores v itself, since (v - old) * 1 + old can differ from v in the last
        // bit.
        dst[i] = strength == 1.0f ? v : (v - old) * strength + old;
    }
}

argb_float sample_lattice(const lattice& lut, const argb_float& pixel)
{
    require_lattice(lut);
    return sample_lattice_scalar(lut.data(), pixel);
}

} // namespace hv1
