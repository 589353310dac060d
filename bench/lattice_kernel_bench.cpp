// Each span kernel that runs on this machine over the UHD frame, one thread,
// in blocks of 64 pixels as the OpenFX shell calls it: the same work as
// transform_span/blocks_of_64 (which uses the chosen kernel), so the kernels
// can be set against each other and against OpenColorIO in one run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bench_look.h"
#include "bench_report.h"
#include "engine/lattice_kernels.h"

namespace hv1::bench {

namespace {

void span_kernel_blocks(benchmark::State& state, lattice_kernel kernel)
{
    if (!lattice_kernel_runs_here(kernel)) {
        state.SkipWithError("the kernel does not run here");
        return;
    }
    const std::shared_ptr<icomponent_v1> effect = make_graded_effect();
    effect->notify(render_setup_event());
    const std::vector<argb_float> lut = exported_lattice(*effect);
    const std::vector<argb_float>& in = uhd_frame();
    std::vector<argb_float> out(in.size());
    constexpr std::size_t block = 64;

    for (auto _ : state) {
        for (std::size_t i = 0; i < in.size(); i += block)
            sample_lattice_span_with(kernel, lut.data(), in.data() + i, out.data() + i, std::min(block, in.size() - i));
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    count_frame_pixels(state);
}

const bool registered = [] {
    for (const lattice_kernel kernel : all_lattice_kernels)
        benchmark::RegisterBenchmark(("span_kernel/" + std::string(lattice_kernel_name(kernel))).c_str(),
                                     span_kernel_blocks, kernel)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace

} // namespace hv1::bench
