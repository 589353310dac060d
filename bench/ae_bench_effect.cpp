/*
 * Builds the After Effects frames the benchmarks render, and renders them through one simulated
 * host session shared by the whole process. make_ae_frame converts the shared UHD float frame into
 * 8- or 16-bit host pixels. ae_render and ae_render_threads both reach that session through
 * session(), so whichever is called first pays for its set-up.
 */
#include "ae_bench_effect.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "bench_look.h"

namespace hv1::bench {

namespace {

using test::ae_effect;
using test::ae_frame;
using test::ae_host;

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

} // namespace

std::unique_ptr<ae_frame> make_ae_frame(int width, int height, bool deep)
{
    auto made = std::make_unique<ae_frame>(width, height, deep);
    // Float 1.0 maps to 255 at 8 bits and to 32768 at 16 bits; e.g. 0.5 becomes lround(127.5) =
    // 128, or 16384.
    const float scale = deep ? 32768.0f : 255.0f;
    const auto code = [&](float v) { return static_cast<A_u_short>(std::lround(v * scale)); };
    const std::vector<argb_float>& pixels = uhd_frame();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows are read with the UHD frame's stride, so width and height must not exceed the
            // UHD frame's size.
            const argb_float& p = pixels[static_cast<std::size_t>(y) * frame_width + static_cast<std::size_t>(x)];
            if (deep)
                made->pixel16(x, y) = {code(p.a), code(p.r), code(p.g), code(p.b)};
            else
                made->pixel8(x, y) = {static_cast<A_u_char>(code(p.a)), static_cast<A_u_char>(code(p.r)),
                                      static_cast<A_u_char>(code(p.g)), static_cast<A_u_char>(code(p.b))};
        }
    return made;
}

bool ae_render(ae_frame& input, ae_frame& output)
{
    ae_session& s = session();
    return s.host.render(*s.effect, input, output).ok();
}

unsigned ae_render_threads()
{
    return session().host.iterate_threads();
}

} // namespace hv1::bench
