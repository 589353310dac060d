#pragma once

// The effect's 33 parameters, in the order of the component's parameter list
// (the order in which the host shells describe them).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "shared/cparameter_typed.h"

namespace hv1 {

struct velmora_parameter_spec {
    const char* name;
    float min;
    float max;
    float default_value;
};

inline constexpr std::size_t velmora_parameter_count = 33;

// Index 0, "Global Bypass", is the boolean bypass switch; the others are
// continuous.
inline constexpr std::array<velmora_parameter_spec, velmora_parameter_count> velmora_parameters = {{
    {"Global Bypass", 0, 0, 0},
    {"Master Hue", 0, 360, 0},
    {"Master Chroma", 0, 100, 0},
    {"Global Chroma", -100, 100, 0},
    {"Global Luminance", -100, 100, 0},
    {"Shadows Hue", 0, 360, 0},
    {"Shadows Chroma", 0, 100, 0},
    {"Shadows Range", -10, 10, 0},
    {"Shadows Lightness", -10, 10, 0},
    {"Shadows Smoothness", -100, 100, 0},
    {"Shadows Saturation", -100, 100, 0},
    {"Mids Hue", 0, 360, 0},
    {"Mids Chroma", 0, 100, 0},
    {"Mids Range", -10, 10, 0},
    {"Mids Lightness", -10, 10, 0},
    {"Mids Smoothness", -100, 100, 0},
    {"Mids Saturation", -100, 100, 0},
    {"Highlights Hue", 0, 360, 0},
    {"Highlights Chroma", 0, 100, 0},
    {"Highlights Range", -10, 10, 0},
    {"Highlights Lightness", -10, 10, 0},
    {"Highlights Smoothness", -100, 100, 0},
    {"Highlights Saturation", -100, 100, 0},
    {"Sky Angle", 0, 360, 0},
    {"Sky Strength", 0, 100, 0},
    {"Greenery Angle", 0, 360, 0},
    {"Greenery Strength", 0, 100, 0},
    {"Film Contrast Angle", 0, 360, 0},
    {"Film Contrast Strength", 0, 100, 0},
    {"Skin Angle", 0, 360, 0},
    {"Skin Tone Strength", 0, 100, 0},
    {"Skin Tone Brightness", -100, 100, 0},
    {"Protect Skin Tones", 0, 100, 0},
}};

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
