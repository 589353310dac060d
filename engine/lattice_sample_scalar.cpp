#include "engine/lattice_sample.h"

// With the vector kernels the single and span lookups are the SSE kernels of
// lattice_sample_sse.cpp.
#if !HV_VECTOR_KERNELS

namespace hv1 {

argb_float sample_lattice(const argb_float* lut, const argb_float& pixel) noexcept
{
    return sample_lattice_scalar(lut, pixel);
}

void sample_lattice_span(const argb_float* lut, const argb_float* in, argb_float* out, std::size_t n) noexcept
{
    // Each pixel is read whole before its result is written: out == in is safe.
    for (std::size_t k = 0; k < n; ++k)
        out[k] = sample_lattice_scalar(lut, in[k]);
}

} // namespace hv1

#endif // !HV_VECTOR_KERNELS
