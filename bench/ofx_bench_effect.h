#pragma once

// The OpenFX bundle as the render benchmarks use it: one instance with the
// full look, loaded through the test host, and the benchmarks' UHD frame in
// the bundle's pixel codes at each depth.

#include <benchmark/benchmark.h>

#include "testing/hosts/ofx/test_host.h"

namespace hv1::bench {

// The UHD frame at a depth (16-bit white is 65535), made once per depth.
const test::ofx::frame& ofx_uhd_frame(test::ofx::bit_depth depth);

// Renders the UHD frame at a depth through the render action once per
// iteration and counts its pixels.
void ofx_render_uhd_frames(benchmark::State& state, test::ofx::bit_depth depth);

} // namespace hv1::bench
