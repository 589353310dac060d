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
    const __m128i at_top = _mm_cmpeq_epi32(i, _mm_set1_epi32(16));

    alignas(16) std::int32_t index[4];
    alignas(16) std::int32_t top[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(index), i);
    _mm_store_si128(reinterpret_cast<__m128i*>(top), at_top);

    // Lanes 1, 2, 3 are r, g, b; the upper neighbour is one step on unless
    // the lane is at the top of the grid.
    const argb_float* base = lut + index[1] * 289 + index[2] * 17 + index[3];
    const std::ptrdiff_t dr = top[1] != 0 ? 0 : 289;
    const std::ptrdiff_t dg = top[2] != 0 ? 0 : 17;
    const std::ptrdiff_t db = top[3] != 0 ? 0 : 1;

    const __m128 fr = _mm_shuffle_ps(f, f, 0x55);
    const __m128 fg = _mm_shuffle_ps(f, f, 0xaa);
    const __m128 fb = _mm_shuffle_ps(f, f, 0xff);
    const auto load = [](const argb_float* entry) { return _mm_loadu_ps(&entry->a); };

    const __m128 a00 = lattice_lerp_sse(load(base), load(base + dr), fr);
    const __m128 a01 = lattice_lerp_sse(load(base + db), load(base + dr + db), fr);
    const __m128 a10 = lattice_lerp_sse(load(base + dg), load(base + dr + dg), fr);
    const __m128 a11 = lattice_lerp_sse(load(base + dg + db), load(base + dr + dg + db), fr);
    const __m128 b0 = lattice_lerp_sse(a00, a10, fg);
    const __m128 b1 = lattice_lerp_sse(a01, a11, fg);
    // Lane a of the result is the pixel's own.
    return _mm_move_ss(lattice_lerp_sse(b0, b1, fb), p);
}

inline argb_float sample_lattice_sse(const argb_float* lut, const argb_float& pixel) noexcept
{
    argb_float out;
    _mm_storeu_ps(&out.a, sample_lattice_sse(lut, _mm_loadu_ps(&pixel.a)));
    return out;
}

} // namespace hv1

#endif // HV_VECTOR_KERNELS
