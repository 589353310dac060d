/*
 * Hands an editor session's results to the host. write_back_editor_changes writes the dirty
 * parameters, then the encoded state, and on any refusal records the frame time and sets
 * writes_pending on the instance data. retry_pending_writes repeats the writes at that recorded
 * time and clears the flag once both succeed.
 */
#include "ofx_pending_writes.h"

#include "ofx_actions.h"
#include "ofx_instances.h"
#include "ofx_params_sync.h"
#include "ofx_shell_state.h"
#include "ofx_state_codec.h"
#include "shared/icomponent.h"
#include "shared/log.h"

namespace hv1 {

bool store_state(OfxImageEffectHandle instance, icomponent_v1& component)
{
    OfxParamSetHandle set = nullptr;
    OfxParamHandle param = nullptr;
    if (gHostSuites.image_effect->getParamSet(instance, &set) != kOfxStatOK ||
        gHostSuites.parameter->paramGetHandle(set, state_param_name, &param, nullptr) != kOfxStatOK)
        return true;
    const std::string text = encode_state_text(component.get_state());
    return gHostSuites.parameter->paramSetValue(param, text.c_str()) == kOfxStatOK;
}

void write_back_editor_changes(OfxImageEffectHandle instance, ofx_instance_data& data,
                               const std::shared_ptr<icomponent_v1>& component, double time)
{
    const bool written = write_dirty_params_to_host(instance, component, time);
    const bool stored = store_state(instance, *component);
    if (written && stored) {
        data.writes_pending = false;
        return;
    }
    log("The host refused the editor's changes; they are written at its next change.");
    // The time is stored before the flag, and both are sequentially consistent atomics, so a
    // thread that sees writes_pending set reads this frame's time.
    data.pending_time = time;
    data.writes_pending = true;
}

void retry_pending_writes(OfxImageEffectHandle instance, ofx_instance_data& data,
                          const std::shared_ptr<icomponent_v1>& component)
{
    if (!data.writes_pending)
        return;
    const double time = data.pending_time;
    // With &&, the state is stored only when every dirty parameter was written.
    if (write_dirty_params_to_host(instance, component, time) && store_state(instance, *component))
        data.writes_pending = false;
}

} // namespace hv1
