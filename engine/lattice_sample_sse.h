#pragma once

// The single lookup with SSE, one register per lattice entry, inline so that
// the per-pixel paths (transform_pixel, the hosts' per-pixel callbacks) keep
// the pixel in a register from their conversion to the lookup and back.
// Bit-identical to sample_lattice_scalar.

#include "engine/vector_kernels.h"

#if HV_VECTOR_KERNELS

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "shared/argb_float.h"

namespace hv1 {

// (high - low) * f + low on all four lanes: subtract, multiply, add, each
// rounded on its own exactly like the scalar form.
inline __m128 lattice_lerp_sse(__m128 low, __m128 high, __m128 f) noexcept
{
    return _mm_add_ps(_mm_mul_ps(_mm_sub_ps(high, low), f), low);
}

// The seven blends of the lookup, from the low corner (base, in bytes), the
// byte steps to the upper neighbours along r, g and b, and the fractions
// along each, every fraction in all four lanes: red, then green, then blue.
// Lane a of the result blends the entries' lanes a; callers put the pixel's
// own in its place.
inline __m128 lattice_blend_sse(const std::uint8_t* base, std::ptrdiff_t dr, std::ptrdiff_t dg, std::ptrdiff_t db,
                                __m128 fr, __m128 fg, __m128 fb) noexcept
{
    const auto load = [](const std::uint8_t* at) { return _mm_loadu_ps(reinterpret_cast<const float*>(at)); };
    const __m128 a00 = lattice_lerp_sse(load(base), load(base + dr), fr);
    const __m128 a01 = lattice_lerp_sse(load(base + db), load(base + dr + db), fr);
    const __m128 a10 = lattice_lerp_sse(load(base + dg), load(base + dr + dg), fr);
    const __m128 a11 = lattice_lerp_sse(load(base + dg + db), load(base + dr + dg + db), fr);
    const __m128 b0 = lattice_lerp_sse(a00, a10, fg);
    const __m128 b1 = lattice_lerp_sse(a01, a11, fg);
    return lattice_lerp_sse(b0, b1, fb);
}

// Lane 0..3 of v.
template <int Lane>
inline std::int32_t lattice_lane_sse(__m128i v) noexcept
{
    return _mm_cvtsi128_si32(_mm_shuffle_epi32(v, Lane * 0x55));
}

// The lookup of the pixel p (lanes a, r, g, b); lane a of the result is p's.
inline __m128 sample_lattice_sse(const argb_float* lut, __m128 p) noexcept
{
    // All three grid coordinates at once. maxps(t, 0) returns 0 for a NaN
    // lane and minps(t, 16) keeps t below 16, exactly like lattice_axis.
    __m128 t = _mm_mul_ps(p, _mm_set1_ps(16.0f));
    t = _mm_max_ps(t, _mm_setzero_ps());
    t = _mm_min_ps(t, _mm_set1_ps(16.0f));
    const __m128i i = _mm_cvttps_epi32(t);
    const __m128 f = _mm_sub_ps(t, _mm_cvtepi32_ps(i));

    // Lanes 1, 2, 3 are r, g, b. The step to the upper neighbour, in bytes,
    // is 0 where the lane is at the top of the grid: a mask rather than a
    // branch, as the top (a clipped channel) is common in real frames. The
    // scalars come straight out of the registers, not through memory.
    constexpr int entry = sizeof(argb_float);
    const __m128i at_top = _mm_cmpeq_epi32(i, _mm_set1_epi32(16));
    const __m128i steps = _mm_andnot_si128(at_top, _mm_setr_epi32(0, 289 * entry, 17 * entry, entry));
    const argb_float* const corner =
        lut + (lattice_lane_sse<1>(i) * 289 + lattice_lane_sse<2>(i) * 17 + lattice_lane_sse<3>(i));
    const auto* const base = reinterpret_cast<const std::uint8_t*>(corner);
    const std::ptrdiff_t dr = lattice_lane_sse<1>(steps);
    const std::ptrdiff_t dg = lattice_lane_sse<2>(steps);
    const std::ptrdiff_t db = lattice_lane_sse<3>(steps);

    const __m128 fr = _mm_shuffle_ps(f, f, 0x55);
    const __m128 fg = _mm_shuffle_ps(f, f, 0xaa);
    const __m128 fb = _mm_shuffle_ps(f, f, 0xff);
    // Lane a of the result is the pixel's own.
    return _mm_move_ss(lattice_blend_sse(base, dr, dg, db, fr, fg, fb), p);
}

inline argb_float sample_lattice_sse(const argb_float* lut, const argb_float& pixel) noexcept
{
    argb_float out;
    _mm_storeu_ps(&out.a, sample_lattice_sse(lut, _mm_loadu_ps(&pixel.a)));
    return out;
}

} // namespace hv1

#endif // HV_VECTOR_KERNELS
