#pragma once

#include <string>

#include "shared/icomponent.h"

namespace hv1 {

// The preset file text of the component as it is now: one JSON object laid
// out line by line with tabs, floats in six-decimal fixed notation, without
// a final line feed. The lattice is included when the component exports one.
std::string compose_preset(icomponent_v1& component);

} // namespace hv1
