#pragma once

// The trilinear lattice lookup in forms that give identical bits: the scalar
// reference, a four-lane SSE kernel for one pixel (one register per lattice
// entry) and a lookup over a span of pixels. All take a lattice of 4913
// entries. Which form the single lookup uses is decided by
// engine/vector_kernels.h; the span lookup's kernel is chosen at run time
// (engine/lattice_kernels.h).

#include <algorithm>
#include <cstddef>

#include "engine/lattice.h"
#include "engine/lattice_sample_sse.h"
#include "engine/vector_kernels.h"

namespace hv1 {

struct lattice_coordinate {
    int low;    // 0..16
    int high;   // low + 1, or 16 at the top edge
    float frac; // 0 <= frac < 1
};

// t = lane * 16 limited to 0..16. The comparison form of max(0, t) also sends
// a NaN lane to 0, which keeps every index inside the lattice.
constexpr lattice_coordinate lattice_axis(float lane) noexcept
{
    float t = lane * 16.0f;
    t = 0.0f < t ? t : 0.0f;
    t = t < 16.0f ? t : 16.0f;
    const int i = static_cast<int>(t);
    return {i, std::min(i, 15) + 1, t - static_cast<float>(i)};
}

inline argb_float lerp_entry(const argb_float& low, const argb_float& high, float f) noexcept
{
    return (high - low) * f + low;
}

inline argb_float sample_lattice_scalar(const argb_float* lut, const argb_float& pixel) noexcept
{
    const lattice_coordinate cr = lattice_axis(pixel.r);
    const lattice_coordinate cg = lattice_axis(pixel.g);
    const lattice_coordinate cb = lattice_axis(pixel.b);
    const auto entry = [lut](int r, int g, int b) -> const argb_float& { return lut[lattice_index(r, g, b)]; };

    const argb_float a00 = lerp_entry(entry(cr.low, cg.low, cb.low), entry(cr.high, cg.low, cb.low), cr.frac);
    const argb_float a01 = lerp_entry(entry(cr.low, cg.low, cb.high), entry(cr.high, cg.low, cb.high), cr.frac);
    const argb_float a10 = lerp_entry(entry(cr.low, cg.high, cb.low), entry(cr.high, cg.high, cb.low), cr.frac);
    const argb_float a11 = lerp_entry(entry(cr.low, cg.high, cb.high), entry(cr.high, cg.high, cb.high), cr.frac);
    const argb_float b0 = lerp_entry(a00, a10, cg.frac);
    const argb_float b1 = lerp_entry(a01, a11, cg.frac);
    argb_float result = lerp_entry(b0, b1, cb.frac);
    result.a = pixel.a;
    return result;
}

// The single lookup of this build inline, reading *in whole before writing
// *out (which may be in): the SSE kernel where it is built, the scalar
// reference otherwise. For the per-pixel paths, where a call per pixel, or
// a result handed back through memory, costs as much as the lookup.
inline void sample_lattice_into(const argb_float* lut, const argb_float* in, argb_float* out) noexcept
{
#if HV_VECTOR_KERNELS
    _mm_storeu_ps(&out->a, sample_lattice_sse(lut, _mm_loadu_ps(&in->a)));
#else
    *out = sample_lattice_scalar(lut, *in);
#endif
}

// The same lookup out of line and returning the result, where a call per
// pixel does not matter.
argb_float sample_lattice(const argb_float* lut, const argb_float& pixel) noexcept;

// The lookup over n pixels: out[k] gets the bits of sample_lattice(lut,
// in[k]). With the vector kernels it is cheaper per pixel than n single
// lookups: the grid coordinates of several pixels are worked out at once,
// and the AVX2 kernel blends two pixels per step. out may be in itself; no
// other overlap is allowed.
void sample_lattice_span(const argb_float* lut, const argb_float* in, argb_float* out, std::size_t n) noexcept;

} // namespace hv1
