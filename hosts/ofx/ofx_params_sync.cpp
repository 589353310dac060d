#include "ofx_params_sync.h"

#include <cmath>
#include <cstdint>

#include "ofx_host_interface.h"
#include "ofx_shell_state.h"
#include "shared/cparameter_typed.h"
#include "shared/icomponent.h"
#include "shared/iparameter.h"
#include "shared/log.h"

namespace hv1 {

namespace {

OfxParamSetHandle param_set_of(OfxImageEffectHandle instance)
{
    return handed_out<OfxParamSetHandle>(gHostSuites.image_effect->getParamSet, instance);
}

OfxParamHandle host_param(OfxParamSetHandle set, const std::string& name)
{
    OfxParamHandle handle = nullptr;
    if (gHostSuites.parameter->paramGetHandle(set, name.c_str(), &handle, nullptr) != kOfxStatOK)
        return nullptr;
    return handle;
}

// The host's value (current or at time) through the variadic getters. A read
// that fails leaves the component's value as it is.
template <typename... Out>
bool read_host_value(OfxParamHandle handle, double time, Out*... out)
{
    const OfxParameterSuiteV1& suite = *gHostSuites.parameter;
    const OfxStatus status =
        std::isnan(time) ? suite.paramGetValue(handle, out...) : suite.paramGetValueAtTime(handle, time, out...);
    return status == kOfxStatOK;
}

template <typename... Value>
void write_host_value(OfxParamHandle handle, bool keyed, double time, Value... value)
{
    const OfxParameterSuiteV1& suite = *gHostSuites.parameter;
    if (keyed)
        suite.paramSetValueAtTime(handle, time, value...);
    else
        suite.paramSetValue(handle, value...);
}

void copy_to_component(const std::shared_ptr<iparameter_v1>& parameter, OfxParamHandle handle, double time)
{
    switch (parameter->get_type()) {
    case param_type_continuous:
        if (const auto typed = std::dynamic_pointer_cast<cparameter_continuous_v1>(parameter)) {
            double value = 0.0;
            if (read_host_value(handle, time, &value))
                typed->set_value(static_cast<float>(value), true);
        }
        break;
    case param_type_integral:
        if (const auto typed = std::dynamic_pointer_cast<cparameter_integral_v1>(parameter)) {
            int value = 0;
            if (read_host_value(handle, time, &value))
                typed->set_value(static_cast<std::int32_t>(value), true);
        }
        break;
    case param_type_boolean:
        if (const auto typed = std::dynamic_pointer_cast<cparameter_boolean_v1>(parameter)) {
            int value = 0;
            if (read_host_value(handle, time, &value))
                typed->set_value(value != 0, true);
        }
        break;
    case param_type_color:
        if (const auto typed = std::dynamic_pointer_cast<cparameter_color_v1>(parameter)) {
            double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
            if (read_host_value(handle, time, &r, &g, &b, &a))
                typed->set_value(param_argb{static_cast<float>(a), static_cast<float>(r), static_cast<float>(g),
                                            static_cast<float>(b)},
                                 true);
        }
        break;
    default:
        break;
    }
}

void copy_to_host(const std::shared_ptr<iparameter_v1>& parameter, OfxParamHandle handle, bool keyed, double time)
{
    switch (parameter->get_type()) {
    case param_type_continuous:
        if (const auto typed = std::dynamic_pointer_cast<cparameter_continuous_v1>(parameter))
            write_host_value(handle, keyed, time, static_cast<double>(typed->get_value()));
        break;
    case param_type_integral:
        if (const auto typed = std::dynamic_pointer_cast<cparameter_integral_v1>(parameter))
            write_host_value(handle, keyed, time, static_cast<int>(typed->get_value()));
        break;
    case param_type_boolean:
        if (const auto typed = std::dynamic_pointer_cast<cparameter_boolean_v1>(parameter))
            write_host_value(handle, keyed, time, typed->get_value() ? 1 : 0);
        break;
    case param_type_color:
        if (const auto typed = std::dynamic_pointer_cast<cparameter_color_v1>(parameter)) {
            const param_argb colour = typed->get_value();
            write_host_value(handle, keyed, time, static_cast<double>(colour.r), static_cast<double>(colour.g),
                             static_cast<double>(colour.b), static_cast<double>(colour.a));
        }
        break;
    default:
        break;
    }
}

} // namespace

void SetAllParamsToComponent(OfxImageEffectHandle instance, const std::shared_ptr<icomponent_v1>& component,
                             double time)
{
    const OfxParamSetHandle set = param_set_of(instance);
    if (set == nullptr)
        return;
    const int count = component->get_parameter_count();
    for (int i = 0; i < count; ++i) {
        const auto parameter = component->get_parameter(i);
        if (!parameter)
            continue;
        if (const OfxParamHandle handle = host_param(set, parameter->get_name()))
            copy_to_component(parameter, handle, time);
    }
    write_dirty_params_to_host(instance, component, std::nan(""));
}

void write_dirty_params_to_host(OfxImageEffectHandle instance, const std::shared_ptr<icomponent_v1>& component,
                                double time)
{
    const OfxParamSetHandle set = param_set_of(instance);
    if (set == nullptr)
        return;
    const auto adapter = std::dynamic_pointer_cast<ofx_host_interface>(component->get_host());
    if (!adapter)
        return;
    for (int i = adapter->pop_dirty_param(); i != -1; i = adapter->pop_dirty_param()) {
        const auto parameter = component->get_parameter(i);
        if (!parameter)
            continue;
        const OfxParamHandle handle = host_param(set, parameter->get_name());
        if (handle == nullptr)
            continue; // dropped: the host has no such parameter
        unsigned int keys = 0;
        if (gHostSuites.parameter->paramGetNumKeys(handle, &keys) != kOfxStatOK)
            keys = 0;
        const bool keyed = keys > 0 && !std::isnan(time);
        if (keyed)
            log("Setting keypoint, because parameter has keypoints activated!");
        copy_to_host(parameter, handle, keyed, time);
    }
}

} // namespace hv1
