#pragma once

#include "shared/icomponent.h"

namespace hv1 {

class aex_host_interface;

// The modal editor of one instance, run on the thread of the dialog command.
// There is no editor view in this build yet: it only says so in the log.
void run_editor_session(icomponent_v1& component, aex_host_interface& host);

} // namespace hv1
