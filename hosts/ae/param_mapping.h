#pragma once

// How component parameters map onto host parameters: the record parameter
// set-up describes, the host value written into the component and the
// component value written back to the host.
//
//   component type   host parameter              host -> component       component -> host
//   0 continuous     float slider                (float) value           (double) value
//   1 integral <16   popup, entries min..max     index + min - 1         value - min + 1
//   1 integral >=16  slider                      value                   value
//   2 boolean        checkbox "On"               value != 0              0 or 1
//   3 colour         colour                      byte / 255              lane × 255, 0..255

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ae_api/ae_effect.h"
#include "shared/iparameter.h"

namespace hv1 {

inline constexpr int popup_max_choices = 15;
inline constexpr const char* state_hash_name = "ComponentStateHash";
inline constexpr PF_ParamValue state_hash_max = 32767;

inline bool is_premiere(const PF_InData& in_data) { return in_data.appl_id == PF_APPL_ID_PREMIERE; }

// How many host parameters the shell describes: the input layer, one per
// component parameter and, in Premiere Pro, the state hash.
inline int described_param_count(int component_params, bool premiere)
{
    return 1 + component_params + (premiere ? 1 : 0);
}

// The host records a command may read: params[index] for index below both
// the count the host passed (in_data's num_params) and the count the shell
// described; null beyond them and for missing records.
class host_records {
public:
    host_records(const PF_InData& in_data, PF_ParamDef* params[], int component_params)
        : params_(params),
          count_(params == nullptr ? 0
                                   : std::min<int>(in_data.num_params,
                                                   described_param_count(component_params, is_premiere(in_data))))
    {
    }

    PF_ParamDef* operator[](int index) const { return index >= 0 && index < count_ ? params_[index] : nullptr; }
    int size() const { return count_; }

private:
    PF_ParamDef** params_;
    int count_;
};

// The state hash: the sum of the state's bytes modulo 32768.
std::int32_t state_hash(const std::vector<std::uint8_t>& state) noexcept;

// Fills the type and value fields of def for a component parameter with
// value record v (the caller sets name, id and flags). Popup entries go to
// popup_names, which def points at and which must outlive the add_param
// call. False for a type without a host parameter.
bool describe_host_value(iparameter_v1& parameter, const param_value& v, PF_ParamDef& def, std::string& popup_names);

// Writes the host record's value into the component parameter (as coming
// from the host). False when the record's type does not match the parameter.
bool apply_host_value(iparameter_v1& parameter, const PF_ParamDef& def);

// A component value as a host record of one type holds it.
struct host_value {
    PF_ParamType type = PF_Param_LAYER;
    PF_ParamValue integer = 0; // slider, popup, checkbox
    PF_FpLong real = 0.0;      // float slider
    PF_Pixel color{};          // colour
    param_argb lanes{};        // colour: the component's own lanes
};

// The component value v for a host record of the given type; false when the
// type has no mapping or does not fit v's type.
bool host_value_of(const param_value& v, PF_ParamType type, host_value& out);

// Whether the host record holds another value (a float slider also when
// either value is NaN).
bool host_value_differs(const host_value& value, const PF_ParamDef& def);

// Writes the value into the host record.
void store_host_value(const host_value& value, PF_ParamDef& def);

// The 8-bit host colour channel of a component lane.
std::uint8_t color_channel(float lane) noexcept;

} // namespace hv1
