/*
 * Typed front ends over cparameter_v1. Each constructor fills the value, the default and the range
 * in the record and then hands it to init_current. Each setter rewrites only the value field and
 * goes through the base set, so clamping, enabled checks and notifications are shared. The
 * normalized forms map a value to and from 0..1 over the record's range.
 */
#include "shared/cparameter_typed.h"

#include <cmath>
#include <limits>
#include <utility>

#include "shared/param_rules.h"

namespace hv1 {

// ---- continuous -------------------------------------------------------------

cparameter_continuous_v1::cparameter_continuous_v1(std::weak_ptr<icomponent_v1> component, std::string name,
                                                   float min, float max, float default_value)
    : cparameter_v1(std::move(component), std::move(name), param_type_continuous)
{
    // current() already carries the continuous type set by the base constructor.
    param_value record = current();
    record.value.f = default_value;
    record.default_value.f = default_value;
    record.min.f = min;
    record.max.f = max;
    clamp_param_value(record); // the value only: the stored default stays as given
    init_current(record);
}

float cparameter_continuous_v1::get_value() { return get_param_value().value.f; }

void cparameter_continuous_v1::set_value(float value, bool from_host)
{
    set_value_field([value](param_data& data) { data.f = value; }, from_host);
}

float cparameter_continuous_v1::get_value_normalized()
{
    const param_value record = get_param_value();
    // Example: range 0..10 with value 2.5 gives 0.25.
    return (record.value.f - record.min.f) / (record.max.f - record.min.f);
}

void cparameter_continuous_v1::set_value_normalized(float normalized, bool from_host)
{
    const param_value record = get_param_value();
    // No clamp here: a normalized value outside 0..1 is brought into range by the clamp in the
    // base set.
    set_value(record.min.f + (record.max.f - record.min.f) * normalized, from_host);
}

// ---- integral ---------------------------------------------------------------

cparameter_integral_v1::cparameter_integral_v1(std::weak_ptr<icomponent_v1> component, std::string name,
                                               std::int32_t min, std::int32_t max, std::int32_t default_value)
    : cparameter_v1(std::move(component), std::move(name), param_type_integral)
{
    param_value record = current();
    record.value.i = default_value;
    record.default_value.i = default_value;
    record.min.i = min;
    record.max.i = max;
    clamp_param_value(record);
    init_current(record);
}

std::int32_t cparameter_integral_v1::get_value() { return get_param_value().value.i; }

void cparameter_integral_v1::set_value(std::int32_t value, bool from_host)
{
    set_value_field([value](param_data& data) { data.i = value; }, from_host);
}

float cparameter_integral_v1::get_value_normalized()
{
    const param_value record = get_param_value();
    // Differences in 64 bits: a full 32-bit range must not overflow.
    const std::int64_t span = std::int64_t{record.max.i} - record.min.i;
    if (span == 0)
        return 0.0f;
    // Example: range -10..10 with value 5 gives 15 / 20 = 0.75.
    return static_cast<float>(std::int64_t{record.value.i} - record.min.i) / static_cast<float>(span);
}

void cparameter_integral_v1::set_value_normalized(float normalized, bool from_host)
{
    const param_value record = get_param_value();
    // For a full int32 range the span is 4294967295, which float rounds to 4294967296.
    const float span = static_cast<float>(std::int64_t{record.max.i} - record.min.i);
    const float value = span * normalized + static_cast<float>(record.min.i);
    if (std::isnan(value))
        return; // no integer stands for it; dropped like any invalid value
    // Converting a float outside int32 is undefined; saturate, the set clamps.
    constexpr float limit = 2147483648.0f;
    std::int32_t truncated = 0;
    // 2^31 is the first float past the int32 maximum, while -2^31 is exactly the int32 minimum and
    // converts as is, so only values below it saturate to the minimum.
    if (value >= limit)
        truncated = std::numeric_limits<std::int32_t>::max();
    else if (value < -limit)
        truncated = std::numeric_limits<std::int32_t>::min();
    else
        truncated = static_cast<std::int32_t>(value);
    // The conversion truncates toward zero: range 0..10 at 0.37 gives 3.7 and so 3.
    set_value(truncated, from_host);
}

// ---- boolean ----------------------------------------------------------------

cparameter_boolean_v1::cparameter_boolean_v1(std::weak_ptr<icomponent_v1> component, std::string name,
                                             bool default_value)
    : cparameter_v1(std::move(component), std::move(name), param_type_boolean)
{
    param_value record = current();
    record.value.b = default_value;
    record.default_value.b = default_value;
    // No clamp for booleans: there is no range to bring the value into.
    init_current(record);
}

// Read through param_bool rather than the raw field.
bool cparameter_boolean_v1::get_value() { return param_bool(get_param_value()); }

void cparameter_boolean_v1::set_value(bool value, bool from_host)
{
    set_value_field([value](param_data& data) { data.b = value; }, from_host);
}

float cparameter_boolean_v1::get_value_normalized() { return get_value() ? 1.0f : 0.0f; }

void cparameter_boolean_v1::set_value_normalized(float normalized, bool from_host)
{
    // Exactly 0.5 reads as false.
    set_value(normalized > 0.5f, from_host);
}

// ---- colour -----------------------------------------------------------------

cparameter_color_v1::cparameter_color_v1(std::weak_ptr<icomponent_v1> component, std::string name,
                                         param_argb default_value)
    : cparameter_v1(std::move(component), std::move(name), param_type_color)
{
    param_value record = current();
    // Colours get no range and no normalized form; the lanes are stored as given.
    record.value.argb = default_value;
    record.default_value.argb = default_value;
    init_current(record);
}

param_argb cparameter_color_v1::get_value() { return get_param_value().value.argb; }

void cparameter_color_v1::set_value(param_argb value, bool from_host)
{
    set_value_field([value](param_data& data) { data.argb = value; }, from_host);
}

} // namespace hv1
