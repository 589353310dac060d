/*
 * Adapts the shared host base to an OpenFX instance. It gives fixed identity answers and no parent
 * window. notify fills a dirty set from parameter-change events, so the shell can later pop those
 * indices smallest first and put back the ones the host refused.
 */
#include "ofx_host_interface.h"

#include <utility>

#include "shared/icomponent.h"
#include "shared/language.h"

namespace hv1 {

ofx_host_interface::ofx_host_interface(std::weak_ptr<icomponent_v1> component) : chost_v1(std::move(component)) {}

std::uint32_t ofx_host_interface::get_type() const { return host_type; }
std::string ofx_host_interface::get_vendor() const { return "OFX"; }
std::string ofx_host_interface::get_name() const { return name; }
version_info ofx_host_interface::get_version() const { return version; }
language_id ofx_host_interface::get_language() const { return system_language(); }
bool ofx_host_interface::get_host_window(void**) { return false; }

void ofx_host_interface::notify(event e)
{
    if (e.type == event_param_changed) {
        // The index is recorded only while the component is still alive; either way the event
        // still goes on to the base.
        if (const auto component = lock_component())
            dirty_params.insert(parameter_index_of(*component, e.uid));
    }
    chost_v1::notify(std::move(e));
}

int ofx_host_interface::pop_dirty_param() { return dirty_params.pop(); }

void ofx_host_interface::keep_dirty_param(int index) { dirty_params.insert(index); }

} // namespace hv1
