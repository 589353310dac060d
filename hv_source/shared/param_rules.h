#pragma once

#include "shared/value_types.h"

namespace hv1 {

// The value rules shared by parameters and everything that builds records.

// Raises a continuous or integral value to the record's min, then lowers it to
// its max; other kinds are left alone. A NaN stays NaN.
void clamp_param_value(param_value& record) noexcept;

// Continuous and integral: min <= value <= max (NaN fails); boolean: always;
// colour: every lane in [0, 1] (NaN fails); any other kind fails.
bool param_value_is_valid(const param_value& record) noexcept;

// Whether two values of one kind differ: floats compare as floats (NaN always
// differs), booleans by their value byte, colours lane by lane. Records of
// different kinds always differ.
bool param_values_differ(const param_value& a, const param_value& b) noexcept;

// Whether the record's value differs from its own default, by the same rule.
bool param_value_differs_from_default(const param_value& record) noexcept;

// The value byte of a boolean record. Stored states may carry any byte here,
// so it is never read through the bool member.
inline bool param_bool(const param_value& record) noexcept
{
    return record.value.bytes[0] != 0;
}

} // namespace hv1
