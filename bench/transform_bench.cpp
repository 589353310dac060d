// Per-pixel throughput of the composed-lattice lookup over a UHD float frame,
// one thread: through the component interface as the host shells call it,
// and the two kernels called directly.

#include <benchmark/benchmark.h>

#include "bench_look.h"
#include "bench_report.h"
#include "engine/lattice_sample.h"
#include "engine/velmora.h"
#include "lookup_loops.h"

namespace hv1::bench {

namespace {

void transform_pixel_virtual(benchmark::State& state)
{
    const std::shared_ptr<icomponent_v1> effect = make_graded_effect();
    effect->notify(render_setup_event());
    const std::vector<argb_float>& in = uhd_frame();
    std::vector<argb_float> out(in.size());

    for (auto _ : state) {
        transform_frame_pixels(*effect, in, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    count_frame_pixels(state);
}

template <argb_float (*Kernel)(const argb_float*, const argb_float&) noexcept>
void sample_kernel(benchmark::State& state)
{
    const std::shared_ptr<icomponent_v1> effect = make_graded_effect();
    effect->notify(render_setup_event());
    const std::vector<argb_float> lut = exported_lattice(*effect);
    const std::vector<argb_float>& in = uhd_frame();
    std::vector<argb_float> out(in.size());

    for (auto _ : state) {
        for (std::size_t i = 0; i < in.size(); ++i)
            out[i] = Kernel(lut.data(), in[i]);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    count_frame_pixels(state);
}

// The span kernel as the OpenFX shell calls it, through the component's
// transform_span, a block of 64 pixels a call.
void transform_span_blocks(benchmark::State& state)
{
    const std::shared_ptr<icomponent_v1> effect = make_graded_effect();
    effect->notify(render_setup_event());
    const span_transform& lattice_effect = *find_span_transform(*effect);
    const std::vector<argb_float>& in = uhd_frame();
    std::vector<argb_float> out(in.size());

    for (auto _ : state) {
        transform_frame_spans(lattice_effect, in, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    count_frame_pixels(state);
}

} // namespace

BENCHMARK(transform_span_blocks)->Name("transform_span/blocks_of_64")->Unit(benchmark::kMillisecond);
BENCHMARK(transform_pixel_virtual)->Name("transform_pixel/component_interface")->Unit(benchmark::kMillisecond);
BENCHMARK(sample_kernel<sample_lattice_scalar>)->Name("sample_lattice_scalar/reference")->Unit(benchmark::kMillisecond);
#if HV_VECTOR_KERNELS
BENCHMARK(sample_kernel<sample_lattice_sse>)->Name("sample_lattice_sse/direct")->Unit(benchmark::kMillisecond);
#endif

} // namespace hv1::bench
