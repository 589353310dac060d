// The OpenFX bundle's render action over the frame that ae_render_bench
// renders through the After Effects bundle, at 8 and 16 bits, through the
// OpenFX test host (all worker threads of the shell).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "ae_render_bench.h"
#include "bench_look.h"
#include "bench_report.h"
#include "hosts/ofx/host/test_host.h"

namespace hv1::bench {
namespace {

using test::ofx::bit_depth;
using test::ofx::frame;

const OfxRectI uhd_bounds{0, 0, static_cast<int>(frame_width), static_cast<int>(frame_height)};

struct ofx_session {
    ofx_session()
    {
        host.start();
        instance = host.create_instance();
        for (const auto& [name, value] : full_look_settings())
            instance->set_value(name, value);
    }

    test::ofx::test_host host;
    std::unique_ptr<test::ofx::test_instance> instance;
};

ofx_session& session()
{
    static ofx_session s;
    return s;
}

// The same picture in OpenFX codes (RGBA, 16-bit white 65535).
std::unique_ptr<frame> uhd_source(bit_depth depth)
{
    auto made = std::make_unique<frame>(depth, uhd_bounds);
    const double scale = depth == bit_depth::u8 ? 255.0 : 65535.0;
    const std::vector<argb_float>& pixels = uhd_frame();
    for (std::uint64_t y = 0; y < frame_height; ++y)
        for (std::uint64_t x = 0; x < frame_width; ++x) {
            const argb_float& p = pixels[y * frame_width + x];
            made->set(static_cast<int>(x), static_cast<int>(y),
                      {std::round(p.r * scale), std::round(p.g * scale), std::round(p.b * scale), std::round(p.a * scale)});
        }
    return made;
}

void ofx_render_same_frame(benchmark::State& state, bit_depth depth)
{
    ofx_session& s = session();
    const std::unique_ptr<frame> source = uhd_source(depth);
    frame output(depth, uhd_bounds);
    for (auto _ : state) {
        if (s.instance->render(*source, output) != kOfxStatOK) {
            state.SkipWithError("the render action failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    count_frame_pixels(state);
}

BENCHMARK_CAPTURE(ofx_render_same_frame, 8_bit, bit_depth::u8)
    ->Name(ofx_same_frame_8_name)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(ofx_render_same_frame, 16_bit, bit_depth::u16)
    ->Name(ofx_same_frame_16_name)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
} // namespace hv1::bench
