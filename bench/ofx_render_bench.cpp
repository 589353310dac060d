// The OpenFX bundle's render action over a UHD frame at each depth, through
// the test host as a host calls it (parameter copy, image fetch, lattice
// rebuild, rows on all worker threads), against copying the same float frame
// with memcpy on one thread and on eight.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "bench_look.h"
#include "bench_report.h"
#include "bench_summary.h"
#include "hosts/ofx/host/test_host.h"

namespace hv1::bench {
namespace {

using test::ofx::bit_depth;
using test::ofx::frame;

constexpr const char* render_float_name = "ofx_render/float";
constexpr const char* render_short_name = "ofx_render/short";
constexpr const char* render_byte_name = "ofx_render/byte";
constexpr const char* memcpy_name = "memcpy_float_frame/1_thread";
constexpr const char* memcpy_threads_name = "memcpy_float_frame/8_threads";
constexpr int copy_threads = 8;

const OfxRectI uhd_bounds{0, 0, static_cast<int>(frame_width), static_cast<int>(frame_height)};

// One instance of the bundle with the full look.
struct ofx_effect {
    ofx_effect()
    {
        host.start();
        instance = host.create_instance();
        for (const auto& [name, value] : full_look_settings())
            instance->set_value(name, value);
    }

    test::ofx::test_host host;
    std::unique_ptr<test::ofx::test_instance> instance;
};

ofx_effect& effect()
{
    static ofx_effect e;
    return e;
}

// The benchmarks' UHD frame at a depth, made once per depth.
const frame& uhd_source(bit_depth depth)
{
    static std::unique_ptr<frame> frames[3];
    auto& made = frames[static_cast<int>(depth)];
    if (!made) {
        made = std::make_unique<frame>(depth, uhd_bounds);
        const double scale = depth == bit_depth::u8 ? 255.0 : depth == bit_depth::u16 ? 65535.0 : 1.0;
        const auto code = [&](float v) { return depth == bit_depth::f32 ? double{v} : std::round(v * scale); };
        const std::vector<argb_float>& pixels = uhd_frame();
        for (std::uint64_t y = 0; y < frame_height; ++y)
            for (std::uint64_t x = 0; x < frame_width; ++x) {
                const argb_float& p = pixels[y * frame_width + x];
                made->set(static_cast<int>(x), static_cast<int>(y), {code(p.r), code(p.g), code(p.b), code(p.a)});
            }
    }
    return *made;
}

void ofx_render(benchmark::State& state, bit_depth depth)
{
    ofx_effect& e = effect();
    frame& source = const_cast<frame&>(uhd_source(depth));
    frame output(depth, uhd_bounds);
    for (auto _ : state) {
        if (e.instance->render(source, output) != kOfxStatOK) {
            state.SkipWithError("the render action failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    count_frame_pixels(state);
}

void memcpy_frame(benchmark::State& state)
{
    const auto in = uhd_source(bit_depth::f32).storage();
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
    const auto in = uhd_source(bit_depth::f32).storage();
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
BENCHMARK_CAPTURE(ofx_render, float, bit_depth::f32)->Name(render_float_name)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ofx_render, short, bit_depth::u16)->Name(render_short_name)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ofx_render, byte, bit_depth::u8)->Name(render_byte_name)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(memcpy_frame)->Name(memcpy_name)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(memcpy_frame_threads)->Name(memcpy_threads_name)->Unit(benchmark::kMillisecond)->UseRealTime();

void print_ratio(const summary_reporter& reporter, const char* what, const char* ours, const char* theirs,
                 const char* target)
{
    const double a = reporter.items_per_second(ours);
    const double b = reporter.items_per_second(theirs);
    if (a > 0 && b > 0)
        std::printf("%s: %.1f vs %.1f Mpixel/s = %.2fx (%s)\n", what, a / 1e6, b / 1e6, a / b, target);
}

} // namespace
} // namespace hv1::bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    hv1::bench::summary_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    using namespace hv1::bench;
    std::printf("\n");
    print_ratio(reporter, "float render vs 8-thread memcpy of the float frame", render_float_name,
                memcpy_threads_name, "target 0.3x, aim 0.5x");
    print_ratio(reporter, "16-bit render vs float render", render_short_name, render_float_name, "target 0.6x");
    print_ratio(reporter, "8-bit render vs float render", render_byte_name, render_float_name, "target 0.6x");
    return 0;
}
