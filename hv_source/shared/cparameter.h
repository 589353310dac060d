#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shared/iparameter.h"

namespace hv1 {

class icomponent_v1;
class ihost_v1;

// The one implementation of iparameter_v1; the typed forms fix the kind.
// Every accepted value is reported to the host adapter (event 2 or 3); only a
// real change reaches the component's view.
class cparameter_v1 : public iparameter_v1 {
public:
    static constexpr std::uint32_t ifc_id = fnv1a("cparameter_v1");

    cparameter_v1(std::weak_ptr<icomponent_v1> component, std::string name, param_type kind);

    bool query_interface(const std::string& name, iobject** out) override;
    std::string get_name() const override;
    hv1::uid get_uid() const override;
    param_type get_type() const override;
    void set_enabled(bool enabled) override;
    bool get_enabled() override;
    param_value get_param_value() override;
    void set_param_value(param_value value, bool from_host) override;
    param_value get_previous_param_value() override;
    bool is_dirty() override;
    void reset_to_default() override;
    bool get_is_reset() override;
    bool get_is_default() override;
    bool get_string_from_value(param_value value, std::string& text, int precision) override;
    bool get_value_from_string(std::string text, param_value& value) override;
    std::uint32_t get_flags() const override;

protected:
    // Typed constructors fill the record in force, then call this.
    void init_current(const param_value& record);
    const param_value& current() const { return current_; }
    // Typed setters: replace the value field of the record in force and set it.
    template <typename Write>
    void set_value_field(Write write, bool from_host)
    {
        param_value record = get_param_value();
        write(record.value);
        cparameter_v1::set_param_value(record, from_host);
    }

private:
    void notify_host(std::uint32_t type);

    std::weak_ptr<icomponent_v1> component_;
    param_value current_;
    param_value previous_;
    std::string name_;
    hv1::uid id_;
    std::weak_ptr<ihost_v1> host_;
    bool enabled_ = true;
    bool is_reset_ = true;
};

static_assert(cparameter_v1::ifc_id == 0x123bd69bu);

} // namespace hv1
