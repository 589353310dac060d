#include "ofx_bench_effect.h"

#include <cmath>
#include <memory>
#include <vector>

#include "bench_look.h"
#include "bench_report.h"

namespace hv1::bench {

namespace {

using test::ofx::bit_depth;
using test::ofx::frame;

const OfxRectI uhd_bounds{0, 0, static_cast<int>(frame_width), static_cast<int>(frame_height)};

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

} // namespace

const frame& ofx_uhd_frame(bit_depth depth)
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

void ofx_render_uhd_frames(benchmark::State& state, bit_depth depth)
{
    ofx_effect& e = effect();
    // The host's render call takes the source as writable; it is only read.
    frame& source = const_cast<frame&>(ofx_uhd_frame(depth));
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

} // namespace hv1::bench
