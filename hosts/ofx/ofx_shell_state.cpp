/*
 * Defines the shell's process-wide globals; each starts null or empty.
 */
#include "ofx_shell_state.h"

#include "shared/icomponent.h"

namespace hv1 {

OfxHost* ofx_host = nullptr;
ofx_host_suites gHostSuites;
std::shared_ptr<icomponent_v1> describe_component;
std::string plugin_identifier;

} // namespace hv1
