#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shared/iobject.h"
#include "shared/uid.h"
#include "shared/value_types.h"

namespace hv1 {

// Flag bits of iparameter_v1::get_flags.
inline constexpr std::uint32_t param_flag_hidden = 1; // not shown in the host's controls
inline constexpr std::uint32_t param_flag_bypass = 2; // the effect's bypass switch

// A named, typed value with default and range; always owned by a shared_ptr.
class iparameter_v1 : public iobject, public std::enable_shared_from_this<iparameter_v1> {
public:
    virtual std::string get_name() const = 0;
    virtual hv1::uid get_uid() const = 0;
    virtual param_type get_type() const = 0;
    virtual void set_enabled(bool enabled) = 0;
    virtual bool get_enabled() = 0;
    virtual param_value get_param_value() = 0;
    virtual void set_param_value(param_value value, bool from_host) = 0;
    virtual param_value get_previous_param_value() = 0;
    virtual bool is_dirty() = 0;
    virtual void reset_to_default() = 0;
    virtual bool get_is_reset() = 0;
    virtual bool get_is_default() = 0;
    virtual bool get_string_from_value(param_value value, std::string& text, int precision) = 0;
    virtual bool get_value_from_string(std::string text, param_value& value) = 0;
    virtual std::uint32_t get_flags() const = 0;
};

} // namespace hv1
