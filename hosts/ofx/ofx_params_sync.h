#pragma once

// Moving parameter values between the host's parameters and the component's,
// matched by name.

#include <memory>

#include "ofx_api/ofx_api.h"

namespace hv1 {

class icomponent_v1;

// Copies every host value into the component as a value from the host, then
// writes back whatever that made dirty. A NaN time reads the current values,
// any other time the values at that time. A parameter already dirty (a change
// the host refused earlier) keeps the component's value and stays dirty.
void SetAllParamsToComponent(OfxImageEffectHandle instance, const std::shared_ptr<icomponent_v1>& component,
                             double time);

// Writes every parameter in the adapter's dirty set to the host. With a time
// (not NaN), a host parameter that already has keyframes gets a keyframe at
// that time; otherwise the plain value is set. A write the host refuses keeps
// its parameter dirty; false when there was one.
bool write_dirty_params_to_host(OfxImageEffectHandle instance, const std::shared_ptr<icomponent_v1>& component,
                                double time);

} // namespace hv1
