// The After Effects bundle's frame road over a UHD frame at 8 and 16 bits,
// through the simulated host as After Effects calls it: frame set-up (the
// parameter copy and the lattice rebuild), render through the host's pixel
// iterators on all hardware threads, frame set-down. Beside it, when the
// OpenFX test host is built, the OpenFX bundle's render of the same frame
// (ae_render_bench_ofx.cpp).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "ae_render_bench.h"
#include "bench_look.h"
#include "bench_report.h"
#include "bench_summary.h"
#include "testing/hosts/ae/ae_test_host.h"

namespace hv1::bench {
namespace {

using test::ae_effect;
using test::ae_frame;
using test::ae_host;

// One After Effects session with the effect applied and the full look set.
struct ae_session {
    ae_session()
    {
        host.set_iterate_threads(std::max(1u, std::thread::hardware_concurrency()));
        effect = &host.apply_effect();
        for (const auto& [name, value] : full_look_settings())
            host.set_param(*effect, name, static_cast<double>(value));
    }

    ae_host host{test::host_kind::after_effects};
    ae_effect* effect = nullptr;
};

ae_session& session()
{
    static ae_session s;
    return s;
}

// The benchmarks' UHD frame in the host's codes: 0..255, or 0..32768 (the
// hosts' 16-bit white).
const ae_frame& uhd_source(bool deep)
{
    static std::unique_ptr<ae_frame> frames[2];
    auto& made = frames[deep ? 1 : 0];
    if (!made) {
        made = std::make_unique<ae_frame>(static_cast<int>(frame_width), static_cast<int>(frame_height), deep);
        const float scale = deep ? 32768.0f : 255.0f;
        const auto code = [&](float v) { return static_cast<A_u_short>(std::lround(v * scale)); };
        const std::vector<argb_float>& pixels = uhd_frame();
        for (std::uint64_t y = 0; y < frame_height; ++y)
            for (std::uint64_t x = 0; x < frame_width; ++x) {
                const argb_float& p = pixels[y * frame_width + x];
                const int xi = static_cast<int>(x);
                const int yi = static_cast<int>(y);
                if (deep)
                    made->pixel16(xi, yi) = {code(p.a), code(p.r), code(p.g), code(p.b)};
                else
                    made->pixel8(xi, yi) = {static_cast<A_u_char>(code(p.a)), static_cast<A_u_char>(code(p.r)),
                                            static_cast<A_u_char>(code(p.g)), static_cast<A_u_char>(code(p.b))};
            }
    }
    return *made;
}

void ae_render(benchmark::State& state, bool deep)
{
    ae_session& s = session();
    ae_frame input = uhd_source(deep);
    ae_frame output(input.width(), input.height(), deep);
    for (auto _ : state) {
        if (!s.host.render(*s.effect, input, output).ok()) {
            state.SkipWithError("a frame command failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    state.counters["threads"] = static_cast<double>(s.host.iterate_threads());
    count_frame_pixels(state);
}

// Wall-clock time: the pixels are done on the iterator's threads.
BENCHMARK_CAPTURE(ae_render, 8_bit, false)->Name(ae_render_8_name)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ae_render, 16_bit, true)->Name(ae_render_16_name)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    print_ratio(reporter, "After Effects vs OpenFX, 8-bit UHD frame", ae_render_8_name, ofx_same_frame_8_name);
    print_ratio(reporter, "After Effects vs OpenFX, 16-bit UHD frame", ae_render_16_name, ofx_same_frame_16_name);
    return 0;
}
