#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "shared/ihost.h"

namespace hv1 {

class icomponent_v1;

// Neutral host adapter: keeps the component's dirty and legacy flags and
// forwards every event to the component. The real adapters derive from it;
// an override of notify does its own bookkeeping and then calls this one.
class chost_v1 : public ihost_v1 {
public:
    static constexpr std::uint32_t ifc_id = fnv1a("chost_v1");

    explicit chost_v1(std::weak_ptr<icomponent_v1> component);

    bool query_interface(const std::string& name, iobject** out) override;
    std::uint32_t get_type() const override;
    std::string get_vendor() const override;
    std::string get_name() const override;
    version_info get_version() const override;
    language_id get_language() const override;
    bool get_host_window(void** window) override;
    project_info get_project_info() const override;
    bool has_working_color_profile() const override;
    bool convert_to_working_color_profile(param_argb& colour) override;
    bool convert_to_monitor_color_profile(image& picture) override;
    bool schedule_render() override;
    void notify(event e) override;
    bool component_is_dirty() const override;
    bool has_legacy_parameters() const override;

protected:
    std::shared_ptr<icomponent_v1> lock_component() const { return component_.lock(); }

private:
    std::weak_ptr<icomponent_v1> component_;
    std::atomic<bool> dirty_{false};
    bool legacy_ = false; // written only while a component is initialised or restored
};

static_assert(chost_v1::ifc_id == 0x87ffadc4u);

} // namespace hv1
