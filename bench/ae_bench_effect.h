#pragma once

// The After Effects bundle as the render benchmarks use it: one session of
// the simulated host with the effect applied and the full look set, its
// pixel iterators on all hardware threads, and the benchmarks' UHD frame in
// the host's codes.

#include <memory>

#include "testing/hosts/ae/ae_test_host.h"

namespace hv1::bench {

// The top-left width × height of the UHD frame: 0..255, or 0..32768 (the
// hosts' 16-bit white) when deep.
std::unique_ptr<test::ae_frame> make_ae_frame(int width, int height, bool deep);

// Frame set-up (the parameter copy and the lattice rebuild), render through
// the host's pixel iterators, frame set-down, with input as the layer; false
// when a command fails. The input is only read.
bool ae_render(test::ae_frame& input, test::ae_frame& output);

// The threads the host's pixel iterators split rows over.
unsigned ae_render_threads();

} // namespace hv1::bench
