#pragma once

// The one switch between the SSE kernels and their scalar forms: the lattice
// lookup and the OpenFX pixel conversions use their SSE forms where
// HV_VECTOR_KERNELS is 1 and their scalar forms (the same bits) where it is 0.
// The build turns the vector forms off with VELMORA_VECTOR_KERNELS=OFF, and a
// target without SSE2 (arm64) never has them; code outside the kernels asks
// nothing but this macro.
#ifndef HV_BUILD_VECTOR_KERNELS
#error "HV_BUILD_VECTOR_KERNELS comes with the hv_engine target: link it"
#endif

#if HV_BUILD_VECTOR_KERNELS && (defined(__SSE2__) || defined(_M_X64))
#define HV_VECTOR_KERNELS 1
#else
#define HV_VECTOR_KERNELS 0
#endif

// The AVX2 span kernel (engine/lattice_sample_avx2.cpp, the one file built
// with AVX2 code generation) is built beside the SSE kernels on x86-64; it
// runs only where the processor has AVX2, chosen at run time
// (engine/lattice_kernels.h).
#if HV_VECTOR_KERNELS && defined(HV_BUILD_AVX2_KERNEL) && HV_BUILD_AVX2_KERNEL
#define HV_AVX2_KERNEL 1
#else
#define HV_AVX2_KERNEL 0
#endif

namespace hv1 {

inline constexpr bool vector_kernels = HV_VECTOR_KERNELS != 0;

} // namespace hv1
