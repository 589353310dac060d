// Load, Describe and DescribeInContext: the plug-in, its clips and its host
// parameters as the host sees them.

#include <cstdint>
#include <new>

#include "ofx_actions.h"
#include "ofx_host_interface.h"
#include "ofx_shell_state.h"
#include "shared/icomponent.h"
#include "shared/iparameter.h"

namespace hv1 {

namespace {

// A description that the host could not keep for lack of memory is no
// description: the action fails with the memory status instead of leaving
// the host with a plug-in that lacks some of its parameters.
OfxStatus unless_out_of_memory(OfxStatus status)
{
    if (status == kOfxStatErrMemory)
        throw std::bad_alloc();
    return status;
}

// One property of a description, written through the host's property suite.
void put(OfxPropertySetHandle props, const char* name, int index, const char* value)
{
    unless_out_of_memory(gHostSuites.property->propSetString(props, name, index, value));
}

void put(OfxPropertySetHandle props, const char* name, int index, int value)
{
    unless_out_of_memory(gHostSuites.property->propSetInt(props, name, index, value));
}

void put(OfxPropertySetHandle props, const char* name, int index, double value)
{
    unless_out_of_memory(gHostSuites.property->propSetDouble(props, name, index, value));
}

template <typename Suite>
const Suite* fetch_suite(const char* name)
{
    return static_cast<const Suite*>(ofx_host->fetchSuite(ofx_host->host, name, 1));
}

void describe_clip(OfxImageEffectHandle descriptor, const char* name)
{
    OfxPropertySetHandle clip = nullptr;
    unless_out_of_memory(gHostSuites.image_effect->clipDefine(descriptor, name, &clip));
    put(clip, kOfxImageEffectPropSupportedComponents, 0, kOfxImageComponentRGBA);
}

OfxPropertySetHandle define_param(OfxParamSetHandle set, const char* type, const std::string& name)
{
    OfxPropertySetHandle props = nullptr;
    unless_out_of_memory(gHostSuites.parameter->paramDefine(set, type, name.c_str(), &props));
    return props;
}

// Script name, label, and secret for a parameter kept from the host's controls.
void name_param(OfxPropertySetHandle props, const std::string& name, bool secret)
{
    put(props, kOfxParamPropScriptName, 0, name.c_str());
    put(props, kOfxPropLabel, 0, name.c_str());
    if (secret)
        put(props, kOfxParamPropSecret, 0, 1);
}

void describe_param(OfxParamSetHandle set, iparameter_v1& parameter)
{
    const param_value v = parameter.get_param_value();
    const std::string name = parameter.get_name();
    const bool secret = (parameter.get_flags() & param_flag_hidden) != 0;

    switch (parameter.get_type()) {
    case param_type_continuous: {
        const OfxPropertySetHandle props = define_param(set, kOfxParamTypeDouble, name);
        put(props, kOfxParamPropDefault, 0, v.default_value.f);
        put(props, kOfxParamPropMin, 0, v.min.f);
        put(props, kOfxParamPropMax, 0, v.max.f);
        put(props, kOfxParamPropDisplayMin, 0, v.min.f);
        put(props, kOfxParamPropDisplayMax, 0, v.max.f);
        name_param(props, name, secret);
        break;
    }
    case param_type_integral: {
        const OfxPropertySetHandle props = define_param(set, kOfxParamTypeInteger, name);
        put(props, kOfxParamPropDefault, 0, v.default_value.i);
        put(props, kOfxParamPropMin, 0, v.min.i);
        put(props, kOfxParamPropMax, 0, v.max.i);
        put(props, kOfxParamPropDisplayMin, 0, v.min.i);
        put(props, kOfxParamPropDisplayMax, 0, v.max.i);
        name_param(props, name, secret);
        break;
    }
    case param_type_boolean: {
        const OfxPropertySetHandle props = define_param(set, kOfxParamTypeBoolean, name);
        put(props, kOfxParamPropDefault, 0, v.default_value.b ? 1 : 0);
        name_param(props, name, secret);
        break;
    }
    case param_type_color: {
        const OfxPropertySetHandle props = define_param(set, kOfxParamTypeRGBA, name);
        const param_argb& c = v.default_value.argb;
        put(props, kOfxParamPropDefault, 0, c.r);
        put(props, kOfxParamPropDefault, 1, c.g);
        put(props, kOfxParamPropDefault, 2, c.b);
        put(props, kOfxParamPropDefault, 3, c.a);
        name_param(props, name, false); // a colour is never secret
        break;
    }
    default:
        break;
    }
}

} // namespace

OfxStatus Load()
{
    if (ofx_host == nullptr || ofx_host->fetchSuite == nullptr)
        return kOfxStatErrMissingHostFeature;
    gHostSuites.image_effect = fetch_suite<OfxImageEffectSuiteV1>(kOfxImageEffectSuite);
    gHostSuites.property = fetch_suite<OfxPropertySuiteV1>(kOfxPropertySuite);
    gHostSuites.parameter = fetch_suite<OfxParameterSuiteV1>(kOfxParameterSuite);
    if (gHostSuites.image_effect == nullptr || gHostSuites.property == nullptr || gHostSuites.parameter == nullptr)
        return kOfxStatErrMissingHostFeature;
    return kOfxStatOK;
}

OfxStatus Describe(OfxImageEffectHandle descriptor)
{
    if (!describe_component)
        return kOfxStatFailed;

    // The first Describe gives the component its adapter and so its
    // parameters; a later one (after an unload and reload) reuses them.
    if (!describe_component->get_host()) {
        auto adapter = std::make_shared<ofx_host_interface>(describe_component);
        describe_component->initialize(std::move(adapter));
    }

    OfxPropertySetHandle props = nullptr;
    if (gHostSuites.image_effect->getPropertySet(descriptor, &props) != kOfxStatOK)
        return kOfxStatFailed;
    put(props, kOfxImageEffectPropSupportsMultipleClipDepths, 0, 0);
    put(props, kOfxImageEffectPropSupportedPixelDepths, 0, kOfxBitDepthFloat);
    put(props, kOfxPropLabel, 0, describe_component->get_name().c_str());
    put(props, kOfxImageEffectPluginPropGrouping, 0, describe_component->get_vendor().c_str());
    put(props, kOfxImageEffectPropSupportedContexts, 0, kOfxImageEffectContextFilter);
    // The render action spreads its rows over the plug-in's own workers, so
    // the host is not to split frames across threads; one render at a time
    // per instance, instances in parallel.
    put(props, kOfxImageEffectPluginPropHostFrameThreading, 0, 0);
    put(props, kOfxImageEffectPluginRenderThreadSafety, 0, kOfxImageEffectRenderInstanceSafe);
    return kOfxStatOK;
}

OfxStatus DescribeInContext(OfxImageEffectHandle descriptor)
{
    describe_clip(descriptor, kOfxImageEffectOutputClipName);
    describe_clip(descriptor, kOfxImageEffectSimpleSourceClipName);

    if (!describe_component)
        return kOfxStatFailed;
    const int count = describe_component->get_parameter_count();
    OfxParamSetHandle set = nullptr;
    unless_out_of_memory(gHostSuites.image_effect->getParamSet(descriptor, &set));

    const OfxPropertySetHandle button = define_param(set, kOfxParamTypePushButton, open_gui_param_name);
    put(button, kOfxParamPropEvaluateOnChange, 0, 0);

    const OfxPropertySetHandle state = define_param(set, kOfxParamTypeCustom, state_param_name);
    put(state, kOfxParamPropSecret, 0, 1);
    put(state, kOfxParamPropPersistant, 0, 1);

    for (int i = 0; i < count; ++i) {
        if (const auto parameter = describe_component->get_parameter(i))
            describe_param(set, *parameter);
    }
    return kOfxStatOK;
}

} // namespace hv1
