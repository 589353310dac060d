#pragma once

// The span lookup comes in up to three kernels that give the same bits: the
// scalar loop, an SSE kernel and an AVX2 kernel that blends two pixels per
// step. The widest one that this build has and this processor runs is
// chosen once, on the first span lookup; sample_lattice_span (in
// engine/lattice_sample.h) always uses that one. Tests and benchmarks name a
// kernel here to run or compare each of them on the same machine.

#include <cstddef>

#include "shared/argb_float.h"

namespace hv1 {

enum class lattice_kernel { scalar, sse, avx2 };

inline constexpr lattice_kernel all_lattice_kernels[] = {lattice_kernel::scalar, lattice_kernel::sse,
                                                         lattice_kernel::avx2};

const char* lattice_kernel_name(lattice_kernel kernel) noexcept;

// Whether this build has the kernel and this processor can run it. The
// scalar kernel always runs; the SSE kernel wherever the vector kernels are
// built; the AVX2 kernel where it is built and the processor (and the
// system) supports AVX2.
bool lattice_kernel_runs_here(lattice_kernel kernel) noexcept;

// The kernel sample_lattice_span uses: the widest that runs here.
lattice_kernel chosen_lattice_kernel() noexcept;

// sample_lattice_span through the given kernel, which must run here (a
// kernel that does not falls back to the scalar one). Same contract: out may
// be in itself, no other overlap.
void sample_lattice_span_with(lattice_kernel kernel, const argb_float* lut, const argb_float* in, argb_float* out,
                              std::size_t n) noexcept;

} // namespace hv1
