#pragma once

// The two ways a shell runs the UHD frame through the effect on one thread:
// transform_pixel per pixel through the component interface, and the span
// transform a block of 64 pixels a call, as the OpenFX shell's rows call it.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench_look.h"
#include "shared/argb_float.h"
#include "shared/icomponent.h"
#include "shared/span_transform.h"

namespace hv1::bench {

inline constexpr std::size_t span_block_pixels = 64;

// in holds the UHD frame, row by row; out as many pixels.
inline void transform_frame_pixels(icomponent_v1& component, const std::vector<argb_float>& in,
                                   std::vector<argb_float>& out)
{
    const argb_float* src = in.data();
    argb_float* dst = out.data();
    for (std::uint64_t y = 0; y < frame_height; ++y)
        for (std::uint64_t x = 0; x < frame_width; ++x)
            component.transform_pixel(static_cast<std::int64_t>(x), static_cast<std::int64_t>(y), src++, dst++);
}

inline void transform_frame_spans(const span_transform& span, const std::vector<argb_float>& in,
                                  std::vector<argb_float>& out)
{
    for (std::size_t i = 0; i < in.size(); i += span_block_pixels)
        span.transform_span(in.data() + i, out.data() + i, std::min(span_block_pixels, in.size() - i));
}

} // namespace hv1::bench
