#pragma once

// OpenColorIO applying the effect's composed lattice, for setting our lookup
// against it: the lattice written as a 17^3 ".cube" file, read through a
// FileTransform with linear interpolation and applied by the default CPU
// processor (one thread) to packed RGBA float pixels.

#include <OpenColorIO/OpenColorIO.h>

#include <string>
#include <vector>

#include "shared/argb_float.h"
#include "shared/icomponent.h"

namespace hv1::bench {

// Both engines interpolate trilinearly in single precision but in a
// different order of operations, so results differ by a few units in the
// last place (about 1.2e-7 on this frame). 1e-6 is well above that rounding
// noise and far below one 16-bit code (1/65535 = 1.5e-5); a wrong lattice
// order or grid mapping differs by orders of magnitude more.
inline constexpr float same_lattice_tolerance = 1e-6f;

// The processor for the effect's current lattice (rebuilt already). Throws
// std::runtime_error (OpenColorIO's message, or that the file could not be
// written).
OCIO_NAMESPACE::ConstCPUProcessorRcPtr ocio_processor_for(icomponent_v1& effect);

// ARGB pixels as packed RGBA floats.
std::vector<float> to_rgba(const std::vector<argb_float>& argb);

// The largest difference over all lanes between the effect's transform_pixel
// of every pixel and OpenColorIO's RGBA result for them (infinity for NaN).
float largest_difference(icomponent_v1& effect, const std::vector<argb_float>& pixels,
                         const std::vector<float>& theirs);

// "OpenColorIO 2.1.2", the library this process runs with.
std::string ocio_name();

} // namespace hv1::bench
