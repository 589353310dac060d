#pragma once

// The span kernels behind sample_lattice_span, each in its own file. Only
// the kernel choice (lattice_kernels.cpp) calls them directly.
//
// This header declares and nothing more: the AVX2 kernel's file is compiled
// with AVX2 code generation and includes it, and an inline function
// defined here could be emitted there with AVX2 instructions and then picked
// by the linker for callers on processors without them.

#include <cstddef>

#include "engine/vector_kernels.h"
#include "shared/argb_float.h"

namespace hv1 {

void sample_lattice_span_scalar(const argb_float* lut, const argb_float* in, argb_float* out, std::size_t n) noexcept;

#if HV_VECTOR_KERNELS
void sample_lattice_span_sse(const argb_float* lut, const argb_float* in, argb_float* out, std::size_t n) noexcept;
#endif

#if HV_AVX2_KERNEL
void sample_lattice_span_avx2(const argb_float* lut, const argb_float* in, argb_float* out, std::size_t n) noexcept;
#endif

} // namespace hv1
