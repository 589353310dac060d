#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "engine/lattice_sample.h"

namespace hv1 {

namespace {

// (high - low) * f + low on all four lanes: subtract, multiply, add, each
// rounded on its own exactly like the scalar form.
inline __m128 lerp4(__m128 low, __m128 high, __m128 f) noexcept
{
    return _mm_add_ps(_mm_mul_ps(_mm_sub_ps(high, low), f), low);
}

inline __m128 load(const argb_float* entry) noexcept
{
    return _mm_loadu_ps(&entry->a);
}

} // namespace

argb_float sample_lattice_sse(const argb_float* lut, const argb_float& pixel) noexcept
{
    // All three grid coordinates at once. maxps(t, 0) returns 0 for a NaN
    // lane and minps(t, 16) keeps t below 16, exactly like lattice_axis.
    const __m128 p = _mm_loadu_ps(&pixel.a);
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

    const __m128 a00 = lerp4(load(base), load(base + dr), fr);
    const __m128 a01 = lerp4(load(base + db), load(base + dr + db), fr);
    const __m128 a10 = lerp4(load(base + dg), load(base + dr + dg), fr);
    const __m128 a11 = lerp4(load(base + dg + db), load(base + dr + dg + db), fr);
    const __m128 b0 = lerp4(a00, a10, fg);
    const __m128 b1 = lerp4(a01, a11, fg);
    // Lane a of the result is the pixel's own.
    const __m128 result = _mm_move_ss(lerp4(b0, b1, fb), p);

    argb_float out;
    _mm_storeu_ps(&out.a, result);
    return out;
}

} // namespace hv1
