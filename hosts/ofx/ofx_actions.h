#pragma once

// The handlers of the actions the dispatcher knows. Each returns the OpenFX
// status for the host; exceptions they let through are the dispatcher's.

#include "ofx_api/ofx_api.h"

namespace hv1 {

// Sends one action to its handler inside the shell's catch handlers; the
// plug-in record's main entry.
OfxStatus ofx_main_entry(const char* action, const void* handle, OfxPropertySetHandle in_args,
                         OfxPropertySetHandle out_args);

// The plug-in record's setHost entry.
void ofx_set_host(OfxHost* host);

OfxStatus Load();
OfxStatus Describe(OfxImageEffectHandle descriptor);
OfxStatus DescribeInContext(OfxImageEffectHandle descriptor);
OfxStatus CreateInstance(OfxImageEffectHandle instance);
OfxStatus InstanceChanged(OfxImageEffectHandle instance, OfxPropertySetHandle in_args);
OfxStatus DestroyInstance(OfxImageEffectHandle instance);
OfxStatus Render(OfxImageEffectHandle instance, OfxPropertySetHandle in_args);

// Names shared by describe, instance and render actions.
inline constexpr const char* open_gui_param_name = "Open GUI";
inline constexpr const char* state_param_name = "binaryStateParam";

} // namespace hv1
