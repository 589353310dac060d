#pragma once

#include <memory>

#include "shared/icomponent.h"

namespace hv1 {

// A new effect component for a host shell, not yet initialised. The shells
// know the effect only through the component interface and what it answers
// in query_interface.
std::shared_ptr<icomponent_v1> make_effect_component();

} // namespace hv1
