// The span lookup with AVX2: two pixels per register, one in each 128-bit
// half, so each subtract, multiply and add of the blends works on two
// pixels at once. The operations per lane and their order are those of
// sample_lattice_scalar (no fused multiply-add: this file is built with
// AVX2 but without FMA), so every pixel gets the same bits.
//
// This is the one file compiled with AVX2 code generation, and it runs only
// after the processor has been asked (lattice_kernels.cpp). Everything it
// defines is therefore either this kernel or local to the file, and it
// calls no inline function of a shared header: such a function, emitted
// here, could be the copy the linker keeps for every caller.

#include "engine/lattice_span_kernels.h"

#if HV_AVX2_KERNEL

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

namespace hv1 {

namespace {

// A span is looked up chunk by chunk, as in the SSE kernel: first the grid
// coordinates of the chunk, eight pixels to a register, then the corners of
// each pair of pixels are fetched and blended. The fetch loop reads the
// offsets planned long before, so no load waits on a store in flight.
constexpr std::size_t chunk_pixels = 32;

constexpr std::int32_t entry_bytes = sizeof(argb_float);

// Per pixel: the byte offset of the low corner, the byte steps to the upper
// neighbour along r, g and b (0 at the top of the grid), and the fractions.
struct chunk_plan {
    alignas(32) std::int32_t low[chunk_pixels];
    alignas(32) std::int32_t step_r[chunk_pixels];
    alignas(32) std::int32_t step_g[chunk_pixels];
    alignas(32) std::int32_t step_b[chunk_pixels];
    alignas(32) float frac_r[chunk_pixels];
    alignas(32) float frac_g[chunk_pixels];
    alignas(32) float frac_b[chunk_pixels];
};

std::size_t smaller(std::size_t x, std::size_t y) noexcept { return x < y ? x : y; }

// (high - low) * f + low on every lane, each operation rounded on its own.
__m256 lerp8(__m256 low, __m256 high, __m256 f) noexcept
{
    return _mm256_add_ps(_mm256_mul_ps(_mm256_sub_ps(high, low), f), low);
}

__m128 lerp4(__m128 low, __m128 high, __m128 f) noexcept
{
    return _mm_add_ps(_mm_mul_ps(_mm_sub_ps(high, low), f), low);
}

__m128 load4(const void* at) noexcept { return _mm_loadu_ps(static_cast<const float*>(at)); }

// The entry at byte offset a for the first pixel of a pair in the low half,
// and at b for the second in the high half.
__m256 load_pair(const std::uint8_t* a, const std::uint8_t* b) noexcept
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(load4(a)), load4(b), 1);
}

// t = lane * 16 limited to 0..16: the comparison form of the single lookup,
// so a NaN lane becomes 0 here too (maxps returns its second operand when
// either is NaN).
__m256 grid_position(__m256 lanes) noexcept
{
    const __m256 sixteen = _mm256_set1_ps(16.0f);
    return _mm256_min_ps(_mm256_max_ps(_mm256_mul_ps(lanes, sixteen), _mm256_setzero_ps()), sixteen);
}

// Step to the upper neighbour: stride bytes, or 0 where t is 16 (the top).
__m256i upper_step(__m256 t, std::int32_t stride) noexcept
{
    const __m256 below_top = _mm256_cmp_ps(t, _mm256_set1_ps(16.0f), _CMP_LT_OQ);
    return _mm256_and_si256(_mm256_castps_si256(below_top), _mm256_set1_epi32(stride));
}

// Plans pixels [k, k + 8) of the chunk in[0..count); lanes past the end of
// the chunk repeat its last pixel and are never used.
void plan_eight(const argb_float* in, std::size_t k, std::size_t count, chunk_plan& plan) noexcept
{
    const std::size_t last = count - 1;
    const auto pixel = [&](std::size_t i) { return &in[smaller(k + i, last)].a; };
    // Halves [p0 | p4], [p1 | p5], [p2 | p6], [p3 | p7], then a 4 x 4
    // transpose inside each half gives r, g and b of all eight in order.
    const __m256 v0 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(pixel(0))), _mm_loadu_ps(pixel(4)), 1);
    const __m256 v1 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(pixel(1))), _mm_loadu_ps(pixel(5)), 1);
    const __m256 v2 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(pixel(2))), _mm_loadu_ps(pixel(6)), 1);
    const __m256 v3 = _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(pixel(3))), _mm_loadu_ps(pixel(7)), 1);
    const __m256 ar01 = _mm256_unpacklo_ps(v0, v1); // a0 a1 r0 r1
    const __m256 gb01 = _mm256_unpackhi_ps(v0, v1); // g0 g1 b0 b1
    const __m256 ar23 = _mm256_unpacklo_ps(v2, v3);
    const __m256 gb23 = _mm256_unpackhi_ps(v2, v3);
    const __m256 r = _mm256_shuffle_ps(ar01, ar23, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 g = _mm256_shuffle_ps(gb01, gb23, _MM_SHUFFLE(1, 0, 1, 0));
    const __m256 b = _mm256_shuffle_ps(gb01, gb23, _MM_SHUFFLE(3, 2, 3, 2));

    const __m256 tr = grid_position(r);
    const __m256 tg = grid_position(g);
    const __m256 tb = grid_position(b);
    const __m256 ir = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(tr));
    const __m256 ig = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(tg));
    const __m256 ib = _mm256_cvtepi32_ps(_mm256_cvttps_epi32(tb));
    _mm256_store_ps(plan.frac_r + k, _mm256_sub_ps(tr, ir));
    _mm256_store_ps(plan.frac_g + k, _mm256_sub_ps(tg, ig));
    _mm256_store_ps(plan.frac_b + k, _mm256_sub_ps(tb, ib));

    // The low corner's byte offset: whole numbers below 2^17, exact in float.
    const __m256 low =
        _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ir, _mm256_set1_ps(289.0f * entry_bytes)),
                                    _mm256_mul_ps(ig, _mm256_set1_ps(17.0f * entry_bytes))),
                      _mm256_mul_ps(ib, _mm256_set1_ps(1.0f * entry_bytes)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(plan.low + k), _mm256_cvttps_epi32(low));
    _mm256_store_si256(reinterpret_cast<__m256i*>(plan.step_r + k), upper_step(tr, 289 * entry_bytes));
    _mm256_store_si256(reinterpret_cast<__m256i*>(plan.step_g + k), upper_step(tg, 17 * entry_bytes));
    _mm256_store_si256(reinterpret_cast<__m256i*>(plan.step_b + k), upper_step(tb, entry_bytes));
}

// The fractions of pixels k and k + 1, each in all four lanes of its half.
__m256 pair_fraction(const float* fractions, std::size_t k) noexcept
{
    const __m128 two = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(fractions + k)));
    return _mm256_permutevar8x32_ps(_mm256_castps128_ps256(two), _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1));
}

// Pixels k and k + 1 of the chunk: the blends of the single lookup in the
// same order, lane a taken from the pixels themselves.
void blend_pair(const std::uint8_t* bytes, const chunk_plan& plan, std::size_t k, const argb_float* src,
                argb_float* dst) noexcept
{
    const std::uint8_t* const a = bytes + plan.low[k];
    const std::uint8_t* const b = bytes + plan.low[k + 1];
    const std::ptrdiff_t dra = plan.step_r[k], drb = plan.step_r[k + 1];
    const std::ptrdiff_t dga = plan.step_g[k], dgb = plan.step_g[k + 1];
    const std::ptrdiff_t dba = plan.step_b[k], dbb = plan.step_b[k + 1];
    const __m256 fr = pair_fraction(plan.frac_r, k);
    const __m256 fg = pair_fraction(plan.frac_g, k);
    const __m256 fb = pair_fraction(plan.frac_b, k);

    const __m256 a00 = lerp8(load_pair(a, b), load_pair(a + dra, b + drb), fr);
    const __m256 a01 = lerp8(load_pair(a + dba, b + dbb), load_pair(a + dra + dba, b + drb + dbb), fr);
    const __m256 a10 = lerp8(load_pair(a + dga, b + dgb), load_pair(a + dga + dra, b + dgb + drb), fr);
    const __m256 a11 =
        lerp8(load_pair(a + dga + dba, b + dgb + dbb), load_pair(a + dga + dra + dba, b + dgb + drb + dbb), fr);
    const __m256 b0 = lerp8(a00, a10, fg);
    const __m256 b1 = lerp8(a01, a11, fg);
    // Both pixels are read whole just before their results are written.
    const __m256 result = _mm256_blend_ps(lerp8(b0, b1, fb), _mm256_loadu_ps(&src[k].a), 0x11);
    _mm256_storeu_ps(&dst[k].a, result);
}

// The last pixel of an odd chunk on its own, the same blends on one half.
void blend_one(const std::uint8_t* bytes, const chunk_plan& plan, std::size_t k, const argb_float* src,
               argb_float* dst) noexcept
{
    const std::uint8_t* const low = bytes + plan.low[k];
    const std::ptrdiff_t dr = plan.step_r[k];
    const std::ptrdiff_t dg = plan.step_g[k];
    const std::ptrdiff_t db = plan.step_b[k];
    const __m128 fr = _mm_broadcast_ss(plan.frac_r + k);
    const __m128 fg = _mm_broadcast_ss(plan.frac_g + k);
    const __m128 fb = _mm_broadcast_ss(plan.frac_b + k);

    const __m128 a00 = lerp4(load4(low), load4(low + dr), fr);
    const __m128 a01 = lerp4(load4(low + db), load4(low + dr + db), fr);
    const __m128 a10 = lerp4(load4(low + dg), load4(low + dg + dr), fr);
    const __m128 a11 = lerp4(load4(low + dg + db), load4(low + dg + dr + db), fr);
    const __m128 b0 = lerp4(a00, a10, fg);
    const __m128 b1 = lerp4(a01, a11, fg);
    const __m128 result = _mm_move_ss(lerp4(b0, b1, fb), _mm_load_ss(&src[k].a));
    _mm_storeu_ps(&dst[k].a, result);
}

} // namespace

void sample_lattice_span_avx2(const argb_float* lut, const argb_float* in, argb_float* out, std::size_t n) noexcept
{
    const auto* const bytes = reinterpret_cast<const std::uint8_t*>(lut);
    chunk_plan plan;
    for (std::size_t start = 0; start < n; start += chunk_pixels) {
        const std::size_t count = smaller(chunk_pixels, n - start);
        const argb_float* const src = in + start;
        argb_float* const dst = out + start;
        for (std::size_t k = 0; k < count; k += 8)
            plan_eight(src, k, count, plan);
        // The whole chunk has been read before its first result is written,
        // and each pixel's alpha just before its own result: out == in is safe.
        std::size_t k = 0;
        for (; k + 1 < count; k += 2)
            blend_pair(bytes, plan, k, src, dst);
        if (k < count)
            blend_one(bytes, plan, k, src, dst);
    }
}

} // namespace hv1

#endif // HV_AVX2_KERNEL
