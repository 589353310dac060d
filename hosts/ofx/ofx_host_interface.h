#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shared/chost.h"
#include "shared/dirty_params.h"

namespace hv1 {

// The host adapter of an OpenFX instance. Besides the base's bookkeeping it
// remembers which parameters were changed inside the plug-in (event 3) so
// that the shell can write exactly those back to the host.
class ofx_host_interface : public chost_v1 {
public:
    explicit ofx_host_interface(std::weak_ptr<icomponent_v1> component);

    std::uint32_t get_type() const override;
    std::string get_vendor() const override;
    std::string get_name() const override;
    version_info get_version() const override;
    language_id get_language() const override;
    // A Linux host gives a plug-in no key window to parent a dialog on.
    bool get_host_window(void** window) override;
    void notify(event e) override;

    // The smallest index in the dirty set, removed from it; -1 when empty.
    virtual int pop_dirty_param();
    // Puts an index back into the dirty set (a write the host refused).
    void keep_dirty_param(int index);

private:
    std::uint32_t host_type = host_type_ofx;
    version_info version{0, 0, 0, 0};
    std::string name = "OFX Host";
    dirty_param_set dirty_params;
};

} // namespace hv1
