#include "engine/lattice_sample.h"
#include "engine/lattice_span_kernels.h"

namespace hv1 {

void sample_lattice_span_scalar(const argb_float* lut, const argb_float* in, argb_float* out, std::size_t n) noexcept
{
    // Each pixel is read whole before its result is written: out == in is safe.
    for (std::size_t k = 0; k < n; ++k)
        out[k] = sample_lattice_scalar(lut, in[k]);
}

} // namespace hv1
