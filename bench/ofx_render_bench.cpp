// The OpenFX bundle's render action over a UHD frame at each depth, through
// the test host as a host calls it (parameter copy, image fetch, lattice
// rebuild, rows on all worker threads), against copying the same float frame
// with memcpy on one thread and on eight.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "bench_look.h"
#include "bench_report.h"
#include "bench_summary.h"
#include "ofx_bench_effect.h"

namespace hv1::bench {
namespace {

using test::ofx::bit_depth;

constexpr const char* render_float_name = "ofx_render/float";
constexpr const char* render_short_name = "ofx_render/short";
constexpr const char* render_byte_name = "ofx_render/byte";
constexpr const char* memcpy_name = "memcpy_float_frame/1_thread";
constexpr const char* memcpy_threads_name = "memcpy_float_frame/8_threads";
constexpr int copy_threads = 8;

void memcpy_frame(benchmark::State& state)
{
    const auto in = ofx_uhd_frame(bit_depth::f32).storage();
    std::vector<std::uint8_t> out(in.size(), 1);
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), in.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    count_frame_pixels(state);
}

void memcpy_frame_threads(benchmark::State& state)
{
    const auto in = ofx_uhd_frame(bit_depth::f32).storage();
    std::vector<std::uint8_t> out(in.size(), 1);
    const std::size_t part = (in.size() + copy_threads - 1) / copy_threads;
    for (auto _ : state) {
        std::vector<std::thread> threads;
        for (int t = 0; t < copy_threads; ++t)
            threads.emplace_back([&, t] {
                const std::size_t begin = std::min(in.size(), part * static_cast<std::size_t>(t));
                const std::size_t end = std::min(in.size(), begin + part);
                std::memcpy(out.data() + begin, in.data() + begin, end - begin);
            });
        for (auto& thread : threads)
            thread.join();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    count_frame_pixels(state);
}

// Wall-clock time throughout: the work runs on other threads.
BENCHMARK_CAPTURE(ofx_render_uhd_frames, float, bit_depth::f32)->Name(render_float_name)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ofx_render_uhd_frames, short, bit_depth::u16)->Name(render_short_name)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ofx_render_uhd_frames, byte, bit_depth::u8)->Name(render_byte_name)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(memcpy_frame)->Name(memcpy_name)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(memcpy_frame_threads)->Name(memcpy_threads_name)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace hv1::bench

int main(int argc, char** argv)
{
    const auto run = hv1::bench::run_benchmarks(argc, argv);
    if (!run)
        return 1;
    const hv1::bench::summary_reporter& reporter = *run;

    using namespace hv1::bench;
    std::printf("\n");
    print_ratio(reporter, "float render vs 8-thread memcpy of the float frame", render_float_name,
                memcpy_threads_name, "target 0.3x, aim 0.5x");
    print_ratio(reporter, "16-bit render vs float render", render_short_name, render_float_name, "target 0.6x");
    print_ratio(reporter, "8-bit render vs float render", render_byte_name, render_float_name, "target 0.6x");
    return 0;
}
