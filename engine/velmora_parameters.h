#pragma once

// The effect's 33 parameters in one table, in the order of the component's
// parameter list (the order in which the host shells describe them). Every
// other place that needs a parameter goes through this table: the component
// creates its parameters from it and reads the look settings through it, and
// the zone coupling and the legacy mapping find the parameters they write by
// where their values go in the look settings.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/look_model.h"
#include "shared/cparameter_typed.h"

namespace hv1 {

enum class parameter_kind : std::uint8_t {
    bypass,     // the hidden switch that turns the whole look off
    continuous, // a float slider
};

// Where a parameter's value goes in the look settings: a member of
// look_settings, or a member of one zone's zone_look. The bypass goes to
// look_settings::bypass and has neither.
struct look_destination {
    look_setting look_settings::*setting = nullptr;
    std::size_t zone = 0; // 0 shadows, 1 mids, 2 highlights
    look_setting zone_look::*zone_setting = nullptr;
};

struct velmora_parameter_spec {
    const char* name;
    parameter_kind kind;
    float min;
    float max;
    float default_value;
    look_destination destination;
};

namespace parameter_rows {

constexpr velmora_parameter_spec look(const char* name, float min, float max, float default_value,
                                      look_setting look_settings::*setting)
{
    return {name, parameter_kind::continuous, min, max, default_value, {setting, 0, nullptr}};
}

constexpr velmora_parameter_spec zone(const char* name, std::size_t zone, float min, float max, float default_value,
                                      look_setting zone_look::*setting)
{
    return {name, parameter_kind::continuous, min, max, default_value, {nullptr, zone, setting}};
}

} // namespace parameter_rows

inline constexpr std::size_t velmora_parameter_count = 33;

inline constexpr std::array<velmora_parameter_spec, velmora_parameter_count> velmora_parameters = [] {
    using parameter_rows::look;
    using parameter_rows::zone;
    using s = look_settings;
    using z = zone_look;
    return std::array<velmora_parameter_spec, velmora_parameter_count>{{
        {"Global Bypass", parameter_kind::bypass, 0, 0, 0, {}},
        look("Master Hue", 0, 360, 0, &s::master_hue),
        look("Master Chroma", 0, 100, 0, &s::master_chroma),
        look("Global Chroma", -100, 100, 0, &s::global_chroma),
        look("Global Luminance", -100, 100, 0, &s::global_luminance),
        zone("Shadows Hue", 0, 0, 360, 0, &z::hue),
        zone("Shadows Chroma", 0, 0, 100, 0, &z::chroma),
        zone("Shadows Range", 0, -10, 10, 0, &z::range),
        zone("Shadows Lightness", 0, -10, 10, 0, &z::lightness),
        zone("Shadows Smoothness", 0, -100, 100, 0, &z::smoothness),
        zone("Shadows Saturation", 0, -100, 100, 0, &z::saturation),
        zone("Mids Hue", 1, 0, 360, 0, &z::hue),
        zone("Mids Chroma", 1, 0, 100, 0, &z::chroma),
        zone("Mids Range", 1, -10, 10, 0, &z::range),
        zone("Mids Lightness", 1, -10, 10, 0, &z::lightness),
        zone("Mids Smoothness", 1, -100, 100, 0, &z::smoothness),
        zone("Mids Saturation", 1, -100, 100, 0, &z::saturation),
        zone("Highlights Hue", 2, 0, 360, 0, &z::hue),
        zone("Highlights Chroma", 2, 0, 100, 0, &z::chroma),
        zone("Highlights Range", 2, -10, 10, 0, &z::range),
        zone("Highlights Lightness", 2, -10, 10, 0, &z::lightness),
        zone("Highlights Smoothness", 2, -100, 100, 0, &z::smoothness),
        zone("Highlights Saturation", 2, -100, 100, 0, &z::saturation),
        look("Sky Angle", 0, 360, 0, &s::sky_angle),
        look("Sky Strength", 0, 100, 0, &s::sky_strength),
        look("Greenery Angle", 0, 360, 0, &s::greenery_angle),
        look("Greenery Strength", 0, 100, 0, &s::greenery_strength),
        look("Film Contrast Angle", 0, 360, 0, &s::film_contrast_angle),
        look("Film Contrast Strength", 0, 100, 0, &s::film_contrast_strength),
        look("Skin Angle", 0, 360, 0, &s::skin_angle),
        look("Skin Tone Strength", 0, 100, 0, &s::skin_tone_strength),
        look("Skin Tone Brightness", -100, 100, 0, &s::skin_tone_brightness),
        look("Protect Skin Tones", 0, 100, 0, &s::protect_skin_tones),
    }};
}();

// The index of the parameter whose value goes to the given member; only in
// constant expressions, where a member without a parameter does not compile.
consteval std::size_t parameter_index(look_setting look_settings::*setting)
{
    for (std::size_t i = 0; i < velmora_parameters.size(); ++i)
        if (velmora_parameters[i].destination.setting == setting)
            return i;
    throw "no parameter writes this setting";
}

// The indices of the three zones' parameters for one zone_look member.
consteval std::array<std::size_t, 3> zone_parameter_indices(look_setting zone_look::*setting)
{
    std::array<std::size_t, 3> indices{};
    std::array<bool, 3> found{};
    for (std::size_t i = 0; i < velmora_parameters.size(); ++i) {
        const look_destination& d = velmora_parameters[i].destination;
        if (d.zone_setting == setting) {
            indices.at(d.zone) = i;
            found.at(d.zone) = true;
        }
    }
    if (!found[0] || !found[1] || !found[2])
        throw "a zone lacks this parameter";
    return indices;
}

// The names of the parameters above, for tools and tests that set them by name.
consteval const char* parameter_name(look_setting look_settings::*setting)
{
    return velmora_parameters[parameter_index(setting)].name;
}
consteval std::array<const char*, 3> zone_parameter_names(look_setting zone_look::*setting)
{
    const std::array<std::size_t, 3> indices = zone_parameter_indices(setting);
    return {velmora_parameters[indices[0]].name, velmora_parameters[indices[1]].name,
            velmora_parameters[indices[2]].name};
}

// The uids of the three zones' parameters for one zone_look member.
consteval std::array<std::uint32_t, 3> zone_parameter_uids(look_setting zone_look::*setting)
{
    const std::array<const char*, 3> names = zone_parameter_names(setting);
    return {fnv1a(names[0]), fnv1a(names[1]), fnv1a(names[2])};
}

// The parameters that the zone coupling reads and writes, by zone.
inline constexpr std::array<std::size_t, 3> zone_chroma_parameters = zone_parameter_indices(&zone_look::chroma);
inline constexpr std::array<std::size_t, 3> zone_range_parameters = zone_parameter_indices(&zone_look::range);
inline constexpr std::array<std::size_t, 3> zone_lightness_parameters = zone_parameter_indices(&zone_look::lightness);

// The row of a parameter by name; null for a name the effect does not have.
constexpr const velmora_parameter_spec* find_velmora_parameter(std::string_view name) noexcept
{
    for (const velmora_parameter_spec& spec : velmora_parameters)
        if (name == spec.name)
            return &spec;
    return nullptr;
}

// The look setting that a continuous parameter's value goes to; null for the bypass.
inline look_setting* look_setting_of(look_settings& settings, const velmora_parameter_spec& spec) noexcept
{
    const look_destination& d = spec.destination;
    if (d.setting != nullptr)
        return &(settings.*d.setting);
    if (d.zone_setting != nullptr)
        return &(settings.zones[d.zone].*d.zone_setting);
    return nullptr;
}
inline const look_setting* look_setting_of(const look_settings& settings, const velmora_parameter_spec& spec) noexcept
{
    return look_setting_of(const_cast<look_settings&>(settings), spec);
}

namespace parameter_rows {

// Every row but the bypass goes to a destination of its own, and every
// zone member is there for all three zones.
consteval bool well_formed()
{
    std::size_t bypasses = 0;
    for (std::size_t i = 0; i < velmora_parameters.size(); ++i) {
        const velmora_parameter_spec& a = velmora_parameters[i];
        const look_destination& d = a.destination;
        const bool continuous = a.kind == parameter_kind::continuous;
        bypasses += continuous ? 0 : 1;
        if (continuous != ((d.setting != nullptr) != (d.zone_setting != nullptr)) || d.zone > 2)
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            const velmora_parameter_spec& b = velmora_parameters[j];
            if (std::string_view(a.name) == b.name)
                return false;
            if (continuous && d.setting == b.destination.setting && d.zone == b.destination.zone &&
                d.zone_setting == b.destination.zone_setting)
                return false;
        }
    }
    for (auto member : {&zone_look::hue, &zone_look::chroma, &zone_look::range, &zone_look::lightness,
                        &zone_look::smoothness, &zone_look::saturation})
        zone_parameter_indices(member);
    return bypasses == 1;
}

static_assert(well_formed());

} // namespace parameter_rows

// Kept from the host's controls.
class velmora_hidden_boolean_param : public cparameter_boolean_v1 {
public:
    using cparameter_boolean_v1::cparameter_boolean_v1;
    ~velmora_hidden_boolean_param() override = default;
    std::uint32_t get_flags() const override { return param_flag_hidden; }
};

// The effect's bypass: hidden, and the switch that has_bypass, set_bypass
// and get_bypass act on.
class velmora_bypass_parameter : public velmora_hidden_boolean_param {
public:
    using velmora_hidden_boolean_param::velmora_hidden_boolean_param;
    ~velmora_bypass_parameter() override = default;
    std::uint32_t get_flags() const override { return param_flag_hidden | param_flag_bypass; }
};

} // namespace hv1
