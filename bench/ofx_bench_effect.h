#pragma once

// The OpenFX bundle as the render benchmarks use it: one instance with the
// full look, loaded through the test host, and the benchmarks' UHD frame in
// the bundle's pixel codes at each depth.

#include <benchmark/benchmark.h>

#include <memory>

#include "testing/hosts/ofx/test_host.h"

namespace hv1::bench {

// The top-left width × height of the UHD frame at a depth (16-bit white is
// 65535), a new frame each call.
std::unique_ptr<test::ofx::frame> make_ofx_frame(test::ofx::bit_depth depth, int width, int height);

// The UHD frame at a depth, made once per depth.
const test::ofx::frame& ofx_uhd_frame(test::ofx::bit_depth depth);

// The render action of the one instance over a window of output (all of it
// by default); false when it does not answer kOfxStatOK. The source is only
// read.
bool ofx_render(const test::ofx::frame& source, test::ofx::frame& output);
bool ofx_render(const test::ofx::frame& source, test::ofx::frame& output, OfxRectI window);

// Renders the UHD frame at a depth through the render action once per
// iteration and counts its pixels.
void ofx_render_uhd_frames(benchmark::State& state, test::ofx::bit_depth depth);

} // namespace hv1::bench
