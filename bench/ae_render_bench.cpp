// The After Effects bundle's frame road over a UHD frame at 8 and 16 bits,
// through the simulated host as After Effects calls it: frame set-up (the
// parameter copy and the lattice rebuild), render through the host's pixel
// iterators on all hardware threads, frame set-down. Beside it, when the
// OpenFX test host is built, the OpenFX bundle's render of the same frame
// (ae_render_bench_ofx.cpp). Ratios between the two come from bench_table,
// which runs them interleaved.

#include <benchmark/benchmark.h>

#include "ae_bench_effect.h"
#include "ae_render_bench.h"
#include "bench_look.h"
#include "bench_report.h"

namespace hv1::bench {
namespace {

void ae_render_uhd_frames(benchmark::State& state, bool deep)
{
    const auto input = make_ae_frame(static_cast<int>(frame_width), static_cast<int>(frame_height), deep);
    test::ae_frame output(input->width(), input->height(), deep);
    for (auto _ : state) {
        if (!ae_render(*input, output)) {
            state.SkipWithError("a frame command failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.counters["threads"] = static_cast<double>(ae_render_threads());
    count_frame_pixels(state);
}

// Wall-clock time: the pixels are done on the iterator's threads.
BENCHMARK_CAPTURE(ae_render_uhd_frames, 8_bit, false)->Name(ae_render_8_name)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ae_render_uhd_frames, 16_bit, true)->Name(ae_render_16_name)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace hv1::bench

BENCHMARK_MAIN();
