/*
 * Picks the span lookup kernel. Build macros say which kernels exist, a processor check says
 * whether AVX2 runs, and the widest usable kernel is cached in function-local statics on first
 * use. sample_lattice_span calls through that cached pointer. sample_lattice_span_with lets a
 * caller name a kernel, falling back to scalar.
 */
#include "engine/lattice_kernels.h"

#include "engine/lattice_sample.h"
#include "engine/lattice_span_kernels.h"

namespace hv1 {

namespace {

using span_kernel = void (*)(const argb_float*, const argb_float*, argb_float*, std::size_t) noexcept;

// Called once, from the static in lattice_kernel_runs_here. The init call fills the feature data
// that __builtin_cpu_supports reads.
bool processor_has_avx2() noexcept
{
#if HV_AVX2_KERNEL
    // The answer also says whether the system saves the wide registers.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
#else
    return false;
#endif
}

span_kernel kernel_function(lattice_kernel kernel) noexcept
{
    switch (kernel) {
    case lattice_kernel::avx2:
#if HV_AVX2_KERNEL
        return &sample_lattice_span_avx2;
#else
        // A kernel this build lacks breaks out of the switch to the scalar one, not to the next
        // narrower kernel.
        break;
#endif
    case lattice_kernel::sse:
#if HV_VECTOR_KERNELS
        return &sample_lattice_span_sse;
#else
        break;
#endif
    case lattice_kernel::scalar:
        break;
    }
    return &sample_lattice_span_scalar;
}

lattice_kernel widest_kernel() noexcept
{
    // The kernels are tried widest first, so AVX2 wins over SSE wherever both run.
    if (lattice_kernel_runs_here(lattice_kernel::avx2))
        return lattice_kernel::avx2;
    if (lattice_kernel_runs_here(lattice_kernel::sse))
        return lattice_kernel::sse;
    return lattice_kernel::scalar;
}

} // namespace

const char* lattice_kernel_name(lattice_kernel kernel) noexcept
{
    switch (kernel) {
    case lattice_kernel::scalar:
        return "scalar";
    case lattice_kernel::sse:
        return "sse";
    case lattice_kernel::avx2:
        return "avx2";
    }
    return "unknown";
}

bool lattice_kernel_runs_here(lattice_kernel kernel) noexcept
{
    switch (kernel) {
    case lattice_kernel::scalar:
        return true;
    case lattice_kernel::sse:
        return HV_VECTOR_KERNELS != 0;
    case lattice_kernel::avx2: {
        // The processor check runs once, and C++ makes the static's initialisation thread-safe.
        static const bool has_avx2 = processor_has_avx2();
        return has_avx2;
    }
    }
    return false;
}

lattice_kernel chosen_lattice_kernel() noexcept
{
    static const lattice_kernel chosen = widest_kernel();
    return chosen;
}

void sample_lattice_span_with(lattice_kernel kernel, const argb_float* lut, const argb_float* in, argb_float* out,
                              std::size_t n) noexcept
{
    if (!lattice_kernel_runs_here(kernel))
        kernel = lattice_kernel::scalar;
    kernel_function(kernel)(lut, in, out, n);
}

void sample_lattice_span(const argb_float* lut, const argb_float* in, argb_float* out, std::size_t n) noexcept
{
    // The pointer is resolved on the first call only; later calls cost one indirect call.
    static const span_kernel chosen = kernel_function(chosen_lattice_kernel());
    chosen(lut, in, out, n);
}

argb_float sample_lattice(const argb_float* lut, const argb_float& pixel) noexcept
{
    argb_float out;
    sample_lattice_into(lut, &pixel, &out);
    return out;
}

} // namespace hv1
