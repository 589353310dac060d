#pragma once

// Blocks of host pixels to the engine's argb_float and back, in the kernel
// form of the build (engine/vector_kernels.h): the SSE conversions of
// ofx_pixels_sse.h or the scalar ones of ofx_pixels.h, the same bits either
// way. The row loop is written once on top of these.

#include <cstddef>
#include <cstdint>

#include "ofx_pixels.h"
#include "ofx_pixels_sse.h"
#include "shared/argb_float.h"
#include "engine/vector_kernels.h"

namespace hv1 {

// Whether float pixels can be written with streaming stores, which do not
// read the output into the cache first; only the SSE form has them.
inline constexpr bool ofx_can_stream = vector_kernels;

// count pixels of depth In from in (packed) into block.
template <int In>
inline void ofx_load_block(const std::uint8_t* in, argb_float* block, std::ptrdiff_t count) noexcept
{
    constexpr std::ptrdiff_t step = ofx_pixel_bytes(In);
    for (std::ptrdiff_t k = 0; k < count; ++k) {
#if HV_VECTOR_KERNELS
        _mm_storeu_ps(&block[k].a, ofx_load_pixel_sse<In>(in + k * step));
#else
        block[k] = ofx_load_pixel<In>(in + k * step);
#endif
    }
}

// count pixels from block to out (packed) at depth Out. Stream: float pixels
// with streaming stores, out 16-byte aligned; the writer calls
// ofx_end_streaming before others may read them.
template <int Out, bool Stream = false>
inline void ofx_store_block(std::uint8_t* out, const argb_float* block, std::ptrdiff_t count) noexcept
{
    static_assert(!Stream || (ofx_can_stream && Out == ofx_depth_float));
    constexpr std::ptrdiff_t step = ofx_pixel_bytes(Out);
    for (std::ptrdiff_t k = 0; k < count; ++k) {
#if HV_VECTOR_KERNELS
        const __m128 pixel = _mm_loadu_ps(&block[k].a);
        if constexpr (Stream)
            ofx_stream_pixel_float_sse(out + k * step, pixel);
        else
            ofx_store_pixel_sse<Out>(out + k * step, pixel);
#else
        ofx_store_pixel<Out>(out + k * step, block[k]);
#endif
    }
}

// Streaming stores are weakly ordered: this makes them visible before the
// row counts as done on another thread.
inline void ofx_end_streaming() noexcept
{
#if HV_VECTOR_KERNELS
    _mm_sfence();
#endif
}

// Asks for the bytes [first, first + bytes) to be brought into the cache.
inline void ofx_prefetch(const std::uint8_t* first, std::ptrdiff_t bytes) noexcept
{
    for (std::ptrdiff_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(first + offset, 0, 3);
}

} // namespace hv1
