// The OpenFX bundle's render action over the frame that ae_render_bench
// renders through the After Effects bundle, at 8 and 16 bits, through the
// OpenFX test host (all worker threads of the shell).

#include <benchmark/benchmark.h>

#include "ae_render_bench.h"
#include "ofx_bench_effect.h"

namespace hv1::bench {
namespace {

using test::ofx::bit_depth;

BENCHMARK_CAPTURE(ofx_render_uhd_frames, 8_bit, bit_depth::u8)
    ->Name(ofx_same_frame_8_name)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ofx_render_uhd_frames, 16_bit, bit_depth::u16)
    ->Name(ofx_same_frame_16_name)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace hv1::bench
