#pragma once

// The effect as the benchmarks drive it: a component with a plain host
// adapter, graded with every stage of the look active.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "shared/argb_float.h"
#include "shared/icomponent.h"

namespace hv1::bench {

inline constexpr std::uint64_t frame_width = 3840;
inline constexpr std::uint64_t frame_height = 2160;

// A UHD frame of seeded random pixels, every lane in 0..1 and alpha 1; the
// same frame on every call.
const std::vector<argb_float>& uhd_frame();

// The full look: parameter names (as the hosts name their parameters too)
// and values.
std::span<const std::pair<const char*, float>> full_look_settings();

// An initialised effect with the full look set (not yet rebuilt).
std::shared_ptr<icomponent_v1> make_graded_effect();

// Sets the full look scaled towards zero by variant % 16 sixty-fourths: a
// different look on each of 16 variants, every stage still active, so that a
// rebuild after it cannot reuse anything of the one before.
void set_full_look_variant(icomponent_v1& effect, unsigned variant);

// The render set-up event that makes the component rebuild its lattice.
event render_setup_event();

// The composed lattice of the effect through its exporter, blue fastest.
std::vector<argb_float> exported_lattice(icomponent_v1& effect);

} // namespace hv1::bench
