// The OpenFX bundle's render action over a UHD frame at each depth, through
// the test host as a host calls it (parameter copy, image fetch, lattice
// rebuild, rows on all worker threads), beside the copy baselines of the
// same float frame (frame_copy.h). Ratios between them come from
// bench_table, which runs them interleaved.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench_report.h"
#include "frame_copy.h"
#include "ofx_bench_effect.h"

namespace hv1::bench {
namespace {

using test::ofx::bit_depth;

template <void (*Copy)(const std::uint8_t*, std::uint8_t*, std::size_t, std::size_t)>
void copy_float_frame(benchmark::State& state)
{
    const auto in = ofx_uhd_frame(bit_depth::f32).storage();
    std::vector<std::uint8_t> out(in.size(), 1);
    const auto chunks = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        Copy(in.data(), out.data(), in.size(), chunks);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    count_frame_pixels(state);
}

// Wall-clock time throughout: the work runs on the pool's threads.
BENCHMARK_CAPTURE(ofx_render_uhd_frames, float, bit_depth::f32)->Name("ofx_render/float")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ofx_render_uhd_frames, short, bit_depth::u16)->Name("ofx_render/short")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ofx_render_uhd_frames, byte, bit_depth::u8)->Name("ofx_render/byte")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(copy_float_frame<streaming_copy>)
    ->Name("streaming_copy_float_frame/chunks")
    ->Arg(static_cast<std::int64_t>(memcpy_chunks()))
    ->Arg(static_cast<std::int64_t>(streaming_chunks()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(copy_float_frame<memcpy_copy>)
    ->Name("memcpy_float_frame/chunks")
    ->Arg(1)
    ->Arg(static_cast<std::int64_t>(memcpy_chunks()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace hv1::bench

BENCHMARK_MAIN();
