#include "engine/lattice_span_kernels.h"

// The span lookup with SSE, one pixel per step. Without the vector kernels
// nothing here is built.
#if HV_VECTOR_KERNELS

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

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

// The entry that lies the given number of bytes into the lattice.
inline __m128 load_at(const std::uint8_t* entry) noexcept
{
    return _mm_loadu_ps(reinterpret_cast<const float*>(entry));
}

// A span is looked up chunk by chunk: first the grid coordinates of the whole
// chunk, four pixels to a register, then the eight entries of each pixel are
// fetched and blended. Working out the coordinates of four pixels at once
// costs a quarter of the per-pixel form, and the fetch loop reads its byte
// offsets from memory written long before, so no load waits on a store in
// flight. Chunks of 32 pixels measured best.
constexpr std::size_t chunk_pixels = 32;

// Everything the fetch loop needs per pixel: the byte offset of the low
// corner, the byte steps to the upper neighbour along r, g and b (0 at the
// top of the grid), and the three fractions.
struct chunk_plan {
    alignas(16) std::int32_t low[chunk_pixels];
    alignas(16) std::int32_t step_r[chunk_pixels];
    alignas(16) std::int32_t step_g[chunk_pixels];
    alignas(16) std::int32_t step_b[chunk_pixels];
    alignas(16) float frac_r[chunk_pixels];
    alignas(16) float frac_g[chunk_pixels];
    alignas(16) float frac_b[chunk_pixels];
};

constexpr std::int32_t entry_bytes = sizeof(argb_float);

// t = lane * 16 limited to 0..16, four pixels at once: the same three
// operations as the single lookup, so a NaN lane becomes 0 here too.
inline __m128 grid_position(__m128 lanes) noexcept
{
    const __m128 sixteen = _mm_set1_ps(16.0f);
    return _mm_min_ps(_mm_max_ps(_mm_mul_ps(lanes, sixteen), _mm_setzero_ps()), sixteen);
}

// Step to the upper neighbour: stride bytes, or 0 where t is 16 (the top).
inline __m128i upper_step(__m128 t, std::int32_t stride) noexcept
{
    return _mm_and_si128(_mm_castps_si128(_mm_cmplt_ps(t, _mm_set1_ps(16.0f))), _mm_set1_epi32(stride));
}

// Plans pixels [k, k + 4) of the chunk from in[0..count); lanes past the end
// of the chunk repeat its last pixel and are never used.
inline void plan_four(const argb_float* in, std::size_t k, std::size_t count, chunk_plan& plan) noexcept
{
    const std::size_t last = count - 1;
    __m128 a = load(in + k);
    __m128 r = load(in + std::min(k + 1, last));
    __m128 g = load(in + std::min(k + 2, last));
    __m128 b = load(in + std::min(k + 3, last));
    _MM_TRANSPOSE4_PS(a, r, g, b);

    const __m128 tr = grid_position(r);
    const __m128 tg = grid_position(g);
    const __m128 tb = grid_position(b);
    const __m128 ir = _mm_cvtepi32_ps(_mm_cvttps_epi32(tr));
    const __m128 ig = _mm_cvtepi32_ps(_mm_cvttps_epi32(tg));
    const __m128 ib = _mm_cvtepi32_ps(_mm_cvttps_epi32(tb));
    _mm_store_ps(plan.frac_r + k, _mm_sub_ps(tr, ir));
    _mm_store_ps(plan.frac_g + k, _mm_sub_ps(tg, ig));
    _mm_store_ps(plan.frac_b + k, _mm_sub_ps(tb, ib));

    // The low corner's byte offset: whole numbers below 2^17, exact in float.
    const __m128 low = _mm_add_ps(_mm_add_ps(_mm_mul_ps(ir, _mm_set1_ps(289.0f * entry_bytes)),
                                             _mm_mul_ps(ig, _mm_set1_ps(17.0f * entry_bytes))),
                                  _mm_mul_ps(ib, _mm_set1_ps(1.0f * entry_bytes)));
    _mm_store_si128(reinterpret_cast<__m128i*>(plan.low + k), _mm_cvttps_epi32(low));
    _mm_store_si128(reinterpret_cast<__m128i*>(plan.step_r + k), upper_step(tr, 289 * entry_bytes));
    _mm_store_si128(reinterpret_cast<__m128i*>(plan.step_g + k), upper_step(tg, 17 * entry_bytes));
    _mm_store_si128(reinterpret_cast<__m128i*>(plan.step_b + k), upper_step(tb, entry_bytes));
}

} // namespace

void sample_lattice_span_sse(const argb_float* lut, const argb_float* in, argb_float* out, std::size_t n) noexcept
{
    const auto* const bytes = reinterpret_cast<const std::uint8_t*>(lut);
    chunk_plan plan;
    for (std::size_t start = 0; start < n; start += chunk_pixels) {
        const std::size_t count = std::min(chunk_pixels, n - start);
        const argb_float* const src = in + start;
        argb_float* const dst = out + start;
        for (std::size_t k = 0; k < count; k += 4)
            plan_four(src, k, count, plan);

        // The blends of the single lookup in the same order. The whole chunk
        // has been read before its first result is written, and each pixel's
        // alpha just before its own result, which is what makes out == in safe.
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint8_t* const low = bytes + plan.low[k];
            const std::ptrdiff_t dr = plan.step_r[k];
            const std::ptrdiff_t dg = plan.step_g[k];
            const std::ptrdiff_t db = plan.step_b[k];
            const std::uint8_t* const low_g = low + dg;
            const __m128 fr = _mm_set1_ps(plan.frac_r[k]);
            const __m128 fg = _mm_set1_ps(plan.frac_g[k]);
            const __m128 fb = _mm_set1_ps(plan.frac_b[k]);

            const __m128 a00 = lerp4(load_at(low), load_at(low + dr), fr);
            const __m128 a01 = lerp4(load_at(low + db), load_at(low + dr + db), fr);
            const __m128 a10 = lerp4(load_at(low_g), load_at(low_g + dr), fr);
            const __m128 a11 = lerp4(load_at(low_g + db), load_at(low_g + dr + db), fr);
            const __m128 b0 = lerp4(a00, a10, fg);
            const __m128 b1 = lerp4(a01, a11, fg);
            const __m128 result = _mm_move_ss(lerp4(b0, b1, fb), _mm_load_ss(&src[k].a));
            _mm_storeu_ps(&dst[k].a, result);
        }
    }
}

} // namespace hv1

#endif // HV_VECTOR_KERNELS
