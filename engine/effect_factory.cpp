/*
 * Creates the effect component as a velmora behind the component interface.
 */
#include "engine/effect_factory.h"

#include "engine/velmora.h"

namespace hv1 {

std::shared_ptr<icomponent_v1> make_effect_component() { return std::make_shared<velmora>(); }

} // namespace hv1
