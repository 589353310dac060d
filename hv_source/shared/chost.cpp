/*
 * Default host adapter: it gives fixed standalone identity answers, offers no colour management
 * and no host window, and acts as an event hub that updates the dirty and legacy flags before
 * handing each event to the component while it still exists. schedule_render goes through the same
 * notify path, so it marks the component dirty like any other render request.
 */
#include "shared/chost.h"

#include <utility>

#include "shared/icomponent.h"

namespace hv1 {

std::string host_type_name(std::uint32_t type)
{
    switch (type) {
    case host_type_standalone:
        return "Standalone";
    case host_type_after_effects:
        return "After Effects";
    case host_type_premiere:
        return "Premiere";
    case host_type_fcp:
        return "FCP";
    default:
        // Unlisted types give an empty name rather than failing.
        return {};
    }
}

chost_v1::chost_v1(std::weak_ptr<icomponent_v1> component) : component_(std::move(component)) {}

bool chost_v1::query_interface(const std::string& name, iobject** out)
{
    return query_by_id(this, ifc_id, name, out);
}

std::uint32_t chost_v1::get_type() const { return host_type_standalone; }
std::string chost_v1::get_vendor() const { return "Halvorn"; }
std::string chost_v1::get_name() const { return "HV Default Host V1"; }
version_info chost_v1::get_version() const { return framework_version; }
language_id chost_v1::get_language() const { return language_english; }
bool chost_v1::get_host_window(void**) { return false; }
project_info chost_v1::get_project_info() const { return {0, 24}; }
bool chost_v1::has_working_color_profile() const { return false; }
bool chost_v1::convert_to_working_color_profile(param_argb&) { return false; }
bool chost_v1::convert_to_monitor_color_profile(image&) { return false; }
bool chost_v1::component_is_dirty() const { return dirty_.load(std::memory_order_relaxed); }
bool chost_v1::has_legacy_parameters() const { return legacy_; }

bool chost_v1::schedule_render()
{
    // No parameter is involved, so the event carries invalid_id; routing it through notify also
    // sets the dirty flag and reaches the component.
    notify(event{event_render_requested, invalid_id, {}, {}});
    return true;
}

void chost_v1::notify(event e)
{
    switch (e.type) {
    case event_initialized:
        legacy_ = false;
        break;
    case event_param_changed_by_host:
    case event_param_changed:
    case event_render_requested:
        // Any change or render request marks the component dirty until the next render setup
        // clears it.
        dirty_.exchange(true);
        break;
    case event_render_setup:
        dirty_.exchange(false);
        break;
    case event_unknown_parameter:
        legacy_ = true;
        break;
    default:
        break;
    }
    // The component is held weakly; once it is gone the flags still update but the event is
    // dropped.
    if (const auto component = component_.lock())
        component->notify(std::move(e));
}

} // namespace hv1
