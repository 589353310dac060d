#pragma once

#include "ae_api/ae_effect.h"
#include "shared/icomponent.h"

namespace hv1 {

// One host parameter record into the component: the component parameter
// named like the record gets the record's value (as coming from the host).
// Records naming no parameter, or of a type that does not fit it, change
// nothing.
void copy_host_value(icomponent_v1& component, const PF_ParamDef& def);

} // namespace hv1
