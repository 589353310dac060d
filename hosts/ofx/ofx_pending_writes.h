#pragma once

// What an editor session hands to the host: the changed parameters and the
// stored state. Hosts may refuse parameter writes during a render; what they
// refuse is kept on the instance and written at the next instance-changed
// action, and tried again at the next render.

#include <memory>

#include "ofx_api/ofx_api.h"

namespace hv1 {

class icomponent_v1;
struct ofx_instance_data;

// Writes the component's state as Base64 text into "binaryStateParam"; false
// when the host refused the value (a missing parameter is no refusal).
bool store_state(OfxImageEffectHandle instance, icomponent_v1& component);

// After a session: every changed parameter at time (keyed where the host's
// parameter is animated), then the state. Whatever the host refuses stays
// pending on data.
void write_back_editor_changes(OfxImageEffectHandle instance, ofx_instance_data& data,
                               const std::shared_ptr<icomponent_v1>& component, double time);

// Writes what an earlier write-back left pending, at its frame's time;
// nothing when nothing is pending.
void retry_pending_writes(OfxImageEffectHandle instance, ofx_instance_data& data,
                          const std::shared_ptr<icomponent_v1>& component);

} // namespace hv1
