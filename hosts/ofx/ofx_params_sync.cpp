/*
 * Copies parameter values by name between the host's OpenFX parameter suite and the component,
 * switching on the component's parameter type and converting to the suite's double or int
 * arguments. The adapter's dirty set links the two directions. SetAllParamsToComponent sets aside
 * the indices that are already dirty, reads the host's values, then writes back what those reads
 * made dirty. write_dirty_params_to_host drains the set and puts back only what the host refused.
 */
#include "ofx_params_sync.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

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
    // A name the host does not know gives null, which callers take as "skip this parameter".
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
    // NaN picks the untimed getter; a time of 12.0 instead reads paramGetValueAtTime at 12.0.
    const OfxStatus status =
        std::isnan(time) ? suite.paramGetValue(handle, out...) : suite.paramGetValueAtTime(handle, time, out...);
    return status == kOfxStatOK;
}

template <typename... Value>
bool write_host_value(OfxParamHandle handle, bool keyed, double time, Value... value)
{
    const OfxParameterSuiteV1& suite = *gHostSuites.parameter;
    const OfxStatus status =
        keyed ? suite.paramSetValueAtTime(handle, time, value...) : suite.paramSetValue(handle, value...);
    return status == kOfxStatOK;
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
            // The host gives the colour as r, g, b, a, but param_argb takes alpha first, so the
            // order is rearranged here.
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

// False when the host refused the value.
bool copy_to_host(const std::shared_ptr<iparameter_v1>& parameter, OfxParamHandle handle, bool keyed, double time)
{
    // Each branch returns the suite's verdict. A failed cast or an unlisted type falls through to
    // true, so it never counts as refused and is not put back into the dirty set.
    switch (parameter->get_type()) {
    case param_type_continuous:
        if (const auto typed = std::dynamic_pointer_cast<cparameter_continuous_v1>(parameter))
            return write_host_value(handle, keyed, time, static_cast<double>(typed->get_value()));
        break;
    case param_type_integral:
        if (const auto typed = std::dynamic_pointer_cast<cparameter_integral_v1>(parameter))
            return write_host_value(handle, keyed, time, static_cast<int>(typed->get_value()));
        break;
    case param_type_boolean:
        if (const auto typed = std::dynamic_pointer_cast<cparameter_boolean_v1>(parameter))
            return write_host_value(handle, keyed, time, typed->get_value() ? 1 : 0);
        break;
    case param_type_color:
        if (const auto typed = std::dynamic_pointer_cast<cparameter_color_v1>(parameter)) {
            const param_argb colour = typed->get_value();
            return write_host_value(handle, keyed, time, static_cast<double>(colour.r),
                                    static_cast<double>(colour.g), static_cast<double>(colour.b),
                                    static_cast<double>(colour.a));
        }
        break;
    default:
        break;
    }
    return true; // nothing to write
}

std::shared_ptr<ofx_host_interface> adapter_of(icomponent_v1& component)
{
    // Null when the component's host is not this adapter; callers then act as if the dirty set
    // were empty.
    return std::dynamic_pointer_cast<ofx_host_interface>(component.get_host());
}

// Empties the adapter's dirty set: the indices it held, ascending.
std::vector<int> take_dirty_params(ofx_host_interface& adapter)
{
    std::vector<int> taken;
    // pop_dirty_param hands out the smallest index each time, so the vector comes out ascending,
    // which the binary_search in SetAllParamsToComponent relies on; -1 ends the loop.
    for (int i = adapter.pop_dirty_param(); i != -1; i = adapter.pop_dirty_param())
        taken.push_back(i);
    return taken;
}

} // namespace

void SetAllParamsToComponent(OfxImageEffectHandle instance, const std::shared_ptr<icomponent_v1>& component,
                             double time)
{
    const OfxParamSetHandle set = param_set_of(instance);
    if (set == nullptr)
        return;
    // Changes the host has not taken yet are not overwritten by its old
    // values; they wait, still dirty, for a write the host allows.
    const auto adapter = adapter_of(*component);
    // Taking these empties the set, so the write-back below sees only what the reads made dirty.
    // For example, an index 2 refused earlier is skipped by the reads, left out of the write-back,
    // then put back dirty.
    const std::vector<int> unwritten = adapter ? take_dirty_params(*adapter) : std::vector<int>{};
    const int count = component->get_parameter_count();
    for (int i = 0; i < count; ++i) {
        const auto parameter = component->get_parameter(i);
        // Parameters still holding a refused change keep the component's value instead of the
        // host's older one.
        if (!parameter || std::binary_search(unwritten.begin(), unwritten.end(), i))
            continue;
        if (const OfxParamHandle handle = host_param(set, parameter->get_name()))
            copy_to_component(parameter, handle, time);
    }
    // Setting values from the host can mark parameters dirty; these are written as plain values
    // (NaN time), so no keyframe is added here.
    write_dirty_params_to_host(instance, component, std::nan(""));
    for (const int i : unwritten)
        adapter->keep_dirty_param(i);
}

bool write_dirty_params_to_host(OfxImageEffectHandle instance, const std::shared_ptr<icomponent_v1>& component,
                                double time)
{
    const OfxParamSetHandle set = param_set_of(instance);
    // With no parameter set or no adapter, nothing counts as refused and the dirty set is left
    // untouched.
    if (set == nullptr)
        return true;
    const auto adapter = adapter_of(*component);
    if (!adapter)
        return true;
    std::vector<int> refused;
    for (const int i : take_dirty_params(*adapter)) {
        const auto parameter = component->get_parameter(i);
        if (!parameter)
            continue;
        const OfxParamHandle handle = host_param(set, parameter->get_name());
        if (handle == nullptr)
            continue; // dropped: the host has no such parameter
        unsigned int keys = 0;
        if (gHostSuites.parameter->paramGetNumKeys(handle, &keys) != kOfxStatOK)
            keys = 0;
        // A keyframe needs both existing keys and a real time; 3 keys with a NaN time still set
        // the plain value.
        const bool keyed = keys > 0 && !std::isnan(time);
        if (keyed)
            log("Setting keypoint, because parameter has keypoints activated!");
        if (!copy_to_host(parameter, handle, keyed, time))
            refused.push_back(i);
    }
    // Refused indices go back into the set for a later call to retry, and the result is true only
    // when none was refused.
    for (const int i : refused)
        adapter->keep_dirty_param(i);
    return refused.empty();
}

} // namespace hv1
