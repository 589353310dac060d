// CreateInstance, InstanceChanged and DestroyInstance: the life of one
// effect instance and its entry in the instance registry.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "engine/effect_factory.h"
#include "ofx_actions.h"
#include "ofx_host_interface.h"
#include "ofx_instances.h"
#include "ofx_params_sync.h"
#include "ofx_pending_writes.h"
#include "ofx_shell_state.h"
#include "ofx_state_codec.h"
#include "shared/log.h"

namespace hv1 {

namespace {

OfxPropertySetHandle property_set_of(OfxImageEffectHandle instance)
{
    return handed_out<OfxPropertySetHandle>(gHostSuites.image_effect->getPropertySet, instance);
}

// The instance's token as the host keeps it; 0 without one.
std::uint64_t token_of(OfxImageEffectHandle instance)
{
    const OfxPropertySetHandle props = property_set_of(instance);
    if (props == nullptr)
        return 0;
    void* data = nullptr;
    if (gHostSuites.property->propGetPointer(props, kOfxPropInstanceData, 0, &data) != kOfxStatOK)
        return 0;
    return token_of_instance_data(data);
}

// The stored "binaryStateParam" text applied as values from the host; a text
// that cannot be had or does not decode leaves the defaults.
void restore_state(OfxImageEffectHandle instance, icomponent_v1& component)
{
    OfxParamSetHandle set = nullptr;
    OfxParamHandle param = nullptr;
    OfxPropertySetHandle param_props = nullptr;
    char* text = nullptr;
    if (gHostSuites.image_effect->getParamSet(instance, &set) != kOfxStatOK ||
        gHostSuites.parameter->paramGetHandle(set, state_param_name, &param, nullptr) != kOfxStatOK ||
        gHostSuites.parameter->paramGetPropertySet(param, &param_props) != kOfxStatOK ||
        gHostSuites.parameter->paramGetValue(param, &text) != kOfxStatOK || text == nullptr)
        return;
    const std::vector<std::uint8_t> blob = decode_state_text(text);
    if (!blob.empty())
        component.set_state(blob, true);
}

} // namespace

OfxStatus CreateInstance(OfxImageEffectHandle instance)
{
    std::shared_ptr<icomponent_v1> component = make_effect_component();

    try {
        component->initialize(std::make_shared<ofx_host_interface>(component));
    } catch (const std::bad_alloc&) {
        // Without its parameters and lattices the instance could only pass
        // pictures through as if graded: the action fails instead, with
        // nothing registered, and the host may create the instance again.
        log_noexcept("Exception in InitComponent");
        throw;
    } catch (...) {
        log("Exception in InitComponent");
    }
    try {
        restore_state(instance, *component);
    } catch (...) {
        log("Exception in SetStateVectorInComponent");
    }
    try {
        SetAllParamsToComponent(instance, component, std::nan(""));
    } catch (...) {
        log("Exception in SetAllParamsToComponent");
    }

    auto data = std::make_shared<ofx_instance_data>();
    const std::uint64_t token = instance_map().next_token();
    data->token = token;
    log("New component token is {0}", token);
    instance_map().insert(token, {std::move(data), std::move(component)});

    if (const OfxPropertySetHandle props = property_set_of(instance))
        gHostSuites.property->propSetPointer(props, kOfxPropInstanceData, 0, instance_data_of_token(token));
    return kOfxStatOK;
}

OfxStatus InstanceChanged(OfxImageEffectHandle instance, OfxPropertySetHandle in_args)
{
    const std::uint64_t token = token_of(instance);
    // The entry's copy keeps the instance alive even if it is being
    // destroyed meanwhile; a destroyed instance is not found at all.
    const auto entry = token != 0 ? instance_map().find(token) : std::nullopt;
    // Writes are allowed here: what the host refused during a render goes now.
    if (entry && entry->data && entry->component)
        retry_pending_writes(instance, *entry->data, entry->component);
    char* name = nullptr;
    const OfxStatus status = gHostSuites.property->propGetString(in_args, kOfxPropName, 0, &name);
    if (status != kOfxStatOK || name == nullptr || std::strcmp(name, open_gui_param_name) != 0)
        return status;
    if (entry && entry->data) {
        log("Open GUI requested!");
        entry->data->open_gui.store(true);
    }
    return status;
}

OfxStatus DestroyInstance(OfxImageEffectHandle instance)
{
    if (const std::uint64_t token = token_of(instance); token != 0)
        instance_map().erase(token);
    return kOfxStatOK;
}

} // namespace hv1
