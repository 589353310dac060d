/*
 * Applies the value rules to param_value records by switching on the record's type: continuous
 * values use f, integral ones i, booleans the first value byte and colours the four argb lanes.
 * data_differs holds the per-kind comparison that both param_values_differ and
 * param_value_differs_from_default use. An unknown kind never differs there and is never valid.
 */
#include "shared/param_rules.h"

namespace hv1 {
namespace {

bool lane_in_unit_range(float lane) noexcept
{
    return lane >= 0.0f && lane <= 1.0f; // false for NaN
}

bool data_differs(param_type type, const param_data& a, const param_data& b) noexcept
{
    switch (type) {
    case param_type_continuous:
        return a.f != b.f;
    case param_type_integral:
        return a.i != b.i;
    case param_type_boolean:
        // The raw bytes are compared, so two true states stored with different nonzero bytes count
        // as different.
        return a.bytes[0] != b.bytes[0];
    case param_type_color:
        return a.argb.a != b.argb.a || a.argb.r != b.argb.r || a.argb.g != b.argb.g || a.argb.b != b.argb.b;
    default:
        return false;
    }
}

} // namespace

void clamp_param_value(param_value& record) noexcept
{
    if (record.type == param_type_continuous) {
        // Min is applied before max, so when min lies above max the value ends at max.
        if (record.value.f < record.min.f)
            record.value.f = record.min.f;
        if (record.value.f > record.max.f)
            record.value.f = record.max.f;
    } else if (record.type == param_type_integral) {
        if (record.value.i < record.min.i)
            record.value.i = record.min.i;
        if (record.value.i > record.max.i)
            record.value.i = record.max.i;
    }
}

bool param_value_is_valid(const param_value& record) noexcept
{
    switch (record.type) {
    case param_type_continuous:
        return record.min.f <= record.value.f && record.value.f <= record.max.f;
    case param_type_integral:
        return record.min.i <= record.value.i && record.value.i <= record.max.i;
    case param_type_boolean:
        return true;
    case param_type_color: {
        const param_argb& c = record.value.argb;
        return lane_in_unit_range(c.a) && lane_in_unit_range(c.r) && lane_in_unit_range(c.g) && lane_in_unit_range(c.b);
    }
    default:
        return false;
    }
}

bool param_values_differ(const param_value& a, const param_value& b) noexcept
{
    // The type is checked first, so data_differs reads both records through the same member.
    return a.type != b.type || data_differs(a.type, a.value, b.value);
}

bool param_value_differs_from_default(const param_value& record) noexcept
{
    return data_differs(record.type, record.value, record.default_value);
}

} // namespace hv1
