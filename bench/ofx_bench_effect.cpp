/*
 * Holds the single test-host instance that every render benchmark uses, created on first use and
 * set to the full look. It also turns the shared UHD float frame into frames at each bit depth.
 * ofx_render hands a source and an output to that instance's render action, and
 * ofx_render_uhd_frames repeats that call once per benchmark iteration.
 */
#include "ofx_bench_effect.h"

#include <cmath>
#include <vector>

#include "bench_look.h"
#include "bench_report.h"

namespace hv1::bench {

namespace {

using test::ofx::bit_depth;
using test::ofx::frame;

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
    // As a function-local static, the host starts on the first render rather than at program
    // start, and the same instance serves every benchmark.
    static ofx_effect e;
    return e;
}

} // namespace

std::unique_ptr<frame> make_ofx_frame(bit_depth depth, int width, int height)
{
    auto made = std::make_unique<frame>(depth, OfxRectI{0, 0, width, height});
    // Integer depths store rounded codes: 0.5 at 16 bits becomes round(32767.5) = 32768. Float
    // frames keep the value as it is.
    const double scale = depth == bit_depth::u8 ? 255.0 : depth == bit_depth::u16 ? 65535.0 : 1.0;
    const auto code = [&](float v) { return depth == bit_depth::f32 ? double{v} : std::round(v * scale); };
    const std::vector<argb_float>& pixels = uhd_frame();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Indexes with the full frame width to read the top-left region, so width and height
            // must not exceed the UHD frame's.
            const argb_float& p = pixels[static_cast<std::size_t>(y) * frame_width + static_cast<std::size_t>(x)];
            made->set(x, y, {code(p.r), code(p.g), code(p.b), code(p.a)});
        }
    return made;
}

const frame& ofx_uhd_frame(bit_depth depth)
{
    // One cached frame per depth, indexed by the depth's enum value and made on the first request.
    static std::unique_ptr<frame> frames[3];
    auto& made = frames[static_cast<int>(depth)];
    if (!made)
        made = make_ofx_frame(depth, static_cast<int>(frame_width), static_cast<int>(frame_height));
    return *made;
}

bool ofx_render(const frame& source, frame& output, OfxRectI window)
{
    // The host's render call takes the source as writable; it is only read.
    return effect().instance->render(const_cast<frame&>(source), output, window) == kOfxStatOK;
}

bool ofx_render(const frame& source, frame& output)
{
    return ofx_render(source, output, output.bounds());
}

void ofx_render_uhd_frames(benchmark::State& state, bit_depth depth)
{
    const frame& source = ofx_uhd_frame(depth);
    frame output(depth, source.bounds());
    for (auto _ : state) {
        if (!ofx_render(source, output)) {
            state.SkipWithError("the render action failed");
            // After a failed render the loop ends, so later iterations do not repeat the error.
            break;
        }
        benchmark::ClobberMemory();
    }
    count_frame_pixels(state);
}

} // namespace hv1::bench
