#pragma once

// Process-wide state of the OpenFX shell besides the instance registry: the
// host record, its suites, and the component that describes the plug-in.

#include <memory>
#include <string>

#include "ofx_api/ofx_api.h"

namespace hv1 {

class icomponent_v1;

// The three suites the shell uses, fetched by the load action.
struct ofx_host_suites {
    const OfxImageEffectSuiteV1* image_effect = nullptr;
    const OfxPropertySuiteV1* property = nullptr;
    const OfxParameterSuiteV1* parameter = nullptr;
};

// Set by the plug-in record's setHost entry.
extern OfxHost* ofx_host;
extern ofx_host_suites gHostSuites;

// Describes the plug-in and its parameters; made by the first OfxGetPlugin
// call, kept until the bundle is unloaded, never rendered.
extern std::shared_ptr<icomponent_v1> describe_component;

// The describe component's identifier, taken on the first OfxGetPlugin call.
extern std::string plugin_identifier;

// The handle a suite call hands out through its last argument, as in
// handed_out<OfxParamSetHandle>(gHostSuites.image_effect->getParamSet, instance);
// null when the call fails.
template <typename Out, typename... Params, typename... Args>
Out handed_out(OfxStatus (*call)(Params...), Args... args)
{
    Out out = nullptr;
    return call(args..., &out) == kOfxStatOK ? out : nullptr;
}

} // namespace hv1
