/*
 * Translates between the component's parameter descriptions and After Effects parameter
 * definitions. describe_host_value picks the host control for a parameter's type and range and
 * fills in its defaults. apply_host_value writes a definition's value back into the typed
 * parameter. host_value_of, host_value_differs and store_host_value capture a component value,
 * compare it with a definition and write it into one. Popup choices are counted from 1 while
 * integral values start at min, so every popup conversion shifts by min - 1.
 */
#include "hosts/ae/param_mapping.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "hosts/ae/pixels.h"
#include "shared/cparameter_typed.h"

namespace hv1 {

namespace {

// Counts the values from min to max inclusive, in 64 bits so that a range spanning all of int32
// cannot overflow; min 2 and max 5, for example, give 4.
std::int64_t integral_value_count(const param_value& v)
{
    return std::llabs(static_cast<std::int64_t>(v.max.i) - v.min.i + 1);
}

// Integral parameters with at most popup_max_choices values become popups, and wider ranges become
// sliders.
bool is_popup(const param_value& v) { return integral_value_count(v) <= popup_max_choices; }

// PF_Pixel holds alpha first, so the initializer follows that order.
PF_Pixel host_color(const param_argb& lanes, std::uint8_t alpha)
{
    return {alpha, color_channel(lanes.r), color_channel(lanes.g), color_channel(lanes.b)};
}

std::string popup_entries(iparameter_v1& parameter, const param_value& v)
{
    std::string names;
    // k is 64-bit, so stepping past a max of INT32_MAX cannot overflow; each value is set into a
    // copy of v before its text is asked for.
    for (std::int64_t k = v.min.i; k <= v.max.i; ++k) {
        param_value entry = v;
        entry.value.i = static_cast<std::int32_t>(k);
        std::string text;
        if (!parameter.get_string_from_value(entry, text, 2))
            continue;
        names += text;
        // Names are joined with '|', with none after the last value or after an empty text; texts
        // A, B and C, for example, give "A|B|C".
        if (k != v.max.i && !text.empty())
            names += '|';
    }
    return names;
}

template <typename Typed, typename Value>
bool set_typed(iparameter_v1& parameter, Value value)
{
    // The concrete parameter class is checked at run time; a parameter of another class is left
    // unchanged and reported as false.
    auto* typed = dynamic_cast<Typed*>(&parameter);
    if (typed == nullptr)
        return false;
    typed->set_value(value, true);
    return true;
}

} // namespace

std::uint8_t color_channel(float lane) noexcept
{
    return static_cast<std::uint8_t>(scale_lane(lane, float_to_pixel8, 255));
}

std::int32_t state_hash(const std::vector<std::uint8_t>& state) noexcept
{
    // The byte sum wraps in 32 bits and keeps its low 15 bits, so the result lies in 0..32767;
    // bytes {200, 100}, for example, give 300.
    std::uint32_t sum = 0;
    for (const std::uint8_t byte : state)
        sum += byte;
    return static_cast<std::int32_t>(sum & 0x7fffu);
}

bool describe_host_value(iparameter_v1& parameter, const param_value& v, PF_ParamDef& def, std::string& popup_names)
{
    switch (v.type) {
    case param_type_continuous: {
        def.param_type = PF_Param_FLOAT_SLIDER;
        auto& fs = def.u.fs_d;
        fs.value = static_cast<PF_FpLong>(v.default_value.f);
        fs.valid_min = fs.slider_min = v.min.f;
        fs.valid_max = fs.slider_max = v.max.f;
        fs.dephault = v.default_value.f;
        const float range = v.max.f - v.min.f;
        // Ranges under 100 get two decimals and wider ones get one, so 0..10 gives 2 and 0..255
        // gives 1. A NaN range also gets two.
        fs.precision = static_cast<A_short>(range < 100.0f || std::isnan(range) ? 2 : 1);
        fs.display_flags = 0;
        fs.fs_flags = 0;
        fs.curve_tolerance = 0.05f;
        return true;
    }
    case param_type_integral:
        if (is_popup(v)) {
            def.param_type = PF_Param_POPUP;
            popup_names = popup_entries(parameter, v);
            auto& pd = def.u.pd;
            pd.num_choices = static_cast<A_short>(integral_value_count(v));
            // The host's popup value counts from 1: min 3 with default 5, for example, gives
            // choice 3.
            pd.value = static_cast<A_short>(v.default_value.i - v.min.i + 1);
            pd.dephault = static_cast<A_short>(pd.value);
            // namesptr points into the caller's popup_names, so the definition stays valid only
            // while that string lives unchanged.
            pd.u.namesptr = popup_names.c_str();
        } else {
            def.param_type = PF_Param_SLIDER;
            auto& sd = def.u.sd;
            sd.value = sd.dephault = v.default_value.i;
            sd.valid_min = sd.slider_min = v.min.i;
            sd.valid_max = sd.slider_max = v.max.i;
        }
        return true;
    case param_type_boolean:
        def.param_type = PF_Param_CHECKBOX;
        def.u.bd.value = v.default_value.b ? 1 : 0;
        def.u.bd.dephault = v.default_value.b ? 1 : 0;
        def.u.bd.u.nameptr = "On";
        return true;
    case param_type_color:
        def.param_type = PF_Param_COLOR;
        // The described colour is always fully opaque, whatever the default's alpha lane holds.
        def.u.cd.value = def.u.cd.dephault = host_color(v.default_value.argb, 255);
        return true;
    default:
        return false;
    }
}

bool apply_host_value(iparameter_v1& parameter, const PF_ParamDef& def)
{
    switch (def.param_type) {
    case PF_Param_FLOAT_SLIDER:
        return set_typed<cparameter_continuous_v1>(parameter, static_cast<float>(def.u.fs_d.value));
    case PF_Param_POPUP: {
        // This reverses the popup mapping, with the sum done in 64 bits before narrowing: choice 3
        // with min 3, for example, gives 5.
        const std::int32_t min = parameter.get_param_value().min.i;
        return set_typed<cparameter_integral_v1>(
            parameter, static_cast<std::int32_t>(static_cast<std::int64_t>(def.u.pd.value) + min - 1));
    }
    case PF_Param_SLIDER:
        return set_typed<cparameter_integral_v1>(parameter, def.u.sd.value);
    case PF_Param_FIX_SLIDER:
        return set_typed<cparameter_integral_v1>(parameter, def.u.fd.value);
    case PF_Param_CHECKBOX:
        return set_typed<cparameter_boolean_v1>(parameter, def.u.bd.value != 0);
    case PF_Param_COLOR: {
        const PF_Pixel& c = def.u.cd.value;
        // Host channels 0..255 become lanes 0..1, so a red of 255 gives 1.0.
        return set_typed<cparameter_color_v1>(
            parameter, param_argb{c.alpha / 255.0f, c.red / 255.0f, c.green / 255.0f, c.blue / 255.0f});
    }
    default:
        return false;
    }
}

bool host_value_of(const param_value& v, PF_ParamType type, host_value& out)
{
    // out is reset first so that the fields of other types are zero. The value is filled even when
    // the types do not match, and the return value says whether it applies.
    out = host_value{};
    out.type = type;
    switch (type) {
    case PF_Param_FLOAT_SLIDER:
        out.real = static_cast<PF_FpLong>(v.value.f);
        return v.type == param_type_continuous;
    case PF_Param_POPUP:
        out.integer = static_cast<PF_ParamValue>(static_cast<std::int64_t>(v.value.i) - v.min.i + 1);
        return v.type == param_type_integral;
    case PF_Param_SLIDER:
        out.integer = v.value.i;
        return v.type == param_type_integral;
    case PF_Param_CHECKBOX:
        out.integer = v.value.b ? 1 : 0;
        return v.type == param_type_boolean;
    case PF_Param_COLOR:
        out.lanes = v.value.argb;
        // Unlike a description, a captured colour keeps its own alpha lane, converted like the
        // other channels.
        out.color = host_color(v.value.argb, color_channel(v.value.argb.a));
        return v.type == param_type_color;
    default:
        return false;
    }
}

bool host_value_differs(const host_value& value, const PF_ParamDef& def)
{
    switch (value.type) {
    case PF_Param_FLOAT_SLIDER:
        // A NaN on either side always counts as a difference.
        return value.real != def.u.fs_d.value || std::isnan(value.real) || std::isnan(def.u.fs_d.value);
    case PF_Param_POPUP:
        return value.integer != def.u.pd.value;
    case PF_Param_SLIDER:
        return value.integer != def.u.sd.value;
    case PF_Param_CHECKBOX:
        return value.integer != def.u.bd.value;
    case PF_Param_COLOR: {
        const PF_Pixel& old = def.u.cd.value;
        // Colours compare by their 8-bit channels, so a lane change smaller than one step is not a
        // difference.
        return old.alpha != value.color.alpha || old.red != value.color.red || old.green != value.color.green ||
               old.blue != value.color.blue;
    }
    default:
        return false;
    }
}

void store_host_value(const host_value& value, PF_ParamDef& def)
{
    // Only the field that matches the captured type is written; an unknown type leaves def as it
    // was.
    switch (value.type) {
    case PF_Param_FLOAT_SLIDER:
        def.u.fs_d.value = value.real;
        break;
    case PF_Param_POPUP:
        def.u.pd.value = value.integer;
        break;
    case PF_Param_SLIDER:
        def.u.sd.value = value.integer;
        break;
    case PF_Param_CHECKBOX:
        def.u.bd.value = value.integer;
        break;
    case PF_Param_COLOR:
        def.u.cd.value = value.color;
        break;
    default:
        break;
    }
}

} // namespace hv1
