#pragma once

// The pixel conversions of ofx_pixels.h in SSE2, one register per pixel.
// Every function gives the same bits as its scalar reference there: the
// division, multiplication and rounding steps are the same single-precision
// operations, only four at a time. The render loop uses these through
// ofx_pixel_blocks.h; without the vector kernels this header declares nothing.

#include "ofx_pixels.h"
#include "engine/vector_kernels.h"

#if HV_VECTOR_KERNELS

#include <emmintrin.h>

#include <cstdint>
#include <cstring>

namespace hv1 {

namespace ofx_detail {

// Memory order R, G, B, A to the engine's a, r, g, b and back.
inline __m128 rgba_to_argb(__m128 v) noexcept { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 1, 0, 3)); }
inline __m128 argb_to_rgba(__m128 v) noexcept { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 3, 2, 1)); }

// round_saturate on four lanes: maxps sends NaN and negatives to 0, minps
// caps at max, then truncation plus one where the fraction is at least 0.5.
inline __m128i round_saturate4(__m128 v, float max) noexcept
{
    v = _mm_max_ps(v, _mm_setzero_ps());
    v = _mm_min_ps(v, _mm_set1_ps(max));
    const __m128i whole = _mm_cvttps_epi32(v);
    const __m128 fraction = _mm_sub_ps(v, _mm_cvtepi32_ps(whole));
    // The comparison mask is -1 where the lane rounds up.
    return _mm_sub_epi32(whole, _mm_castps_si128(_mm_cmpge_ps(fraction, _mm_set1_ps(0.5f))));
}

} // namespace ofx_detail

template <int Depth>
inline __m128 ofx_load_pixel_sse(const std::uint8_t* p) noexcept
{
    const __m128i zero = _mm_setzero_si128();
    if constexpr (Depth == ofx_depth_byte) {
        std::int32_t packed;
        std::memcpy(&packed, p, 4);
        const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(packed), zero), zero);
        return ofx_detail::rgba_to_argb(_mm_div_ps(_mm_cvtepi32_ps(lanes), _mm_set1_ps(255.0f)));
    } else if constexpr (Depth == ofx_depth_short) {
        const __m128i samples = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        const __m128i lanes = _mm_unpacklo_epi16(samples, zero);
        // Never above 1: the scalar min(1, v) has nothing to do.
        return ofx_detail::rgba_to_argb(_mm_div_ps(_mm_cvtepi32_ps(lanes), _mm_set1_ps(65535.0f)));
    } else {
        static_assert(Depth == ofx_depth_float);
        __m128 v = _mm_loadu_ps(reinterpret_cast<const float*>(p));
        v = _mm_max_ps(v, _mm_setzero_ps()); // NaN lanes become 0 here
        v = _mm_min_ps(v, _mm_set1_ps(1.0f));
        return ofx_detail::rgba_to_argb(v);
    }
}

template <int Depth>
inline void ofx_store_pixel_sse(std::uint8_t* p, __m128 argb) noexcept
{
    const __m128 v = ofx_detail::argb_to_rgba(argb);
    if constexpr (Depth == ofx_depth_byte) {
        const __m128i lanes = ofx_detail::round_saturate4(_mm_mul_ps(v, _mm_set1_ps(255.0f)), 255.0f);
        const __m128i words = _mm_packs_epi32(lanes, lanes);
        const std::int32_t packed = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(p, &packed, 4);
    } else if constexpr (Depth == ofx_depth_short) {
        const __m128i lanes = ofx_detail::round_saturate4(_mm_mul_ps(v, _mm_set1_ps(65535.0f)), 65535.0f);
        // SSE2 packs signed only: shift 0..65535 to the signed range, pack,
        // and shift back by flipping the top bit of each 16-bit result.
        const __m128i centred = _mm_sub_epi32(lanes, _mm_set1_epi32(32768));
        const __m128i words = _mm_xor_si128(_mm_packs_epi32(centred, centred), _mm_set1_epi16(-32768));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), words);
    } else {
        static_assert(Depth == ofx_depth_float);
        _mm_storeu_ps(reinterpret_cast<float*>(p), v);
    }
}

// The float store with a streaming (non-temporal) write: p must be 16-byte
// aligned, and the writer issues _mm_sfence() before others may read.
inline void ofx_stream_pixel_float_sse(std::uint8_t* p, __m128 argb) noexcept
{
    _mm_stream_ps(reinterpret_cast<float*>(p), ofx_detail::argb_to_rgba(argb));
}

} // namespace hv1

#endif // HV_VECTOR_KERNELS
