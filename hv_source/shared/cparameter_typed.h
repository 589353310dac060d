/*
 * Declares one class per parameter kind, each fixing its type in the base and offering its value
 * as its own C++ type; the continuous, integral and boolean classes also read and write the value
 * on a 0..1 scale.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "shared/cparameter.h"

namespace hv1 {

class cparameter_continuous_v1 : public cparameter_v1 {
public:
    cparameter_continuous_v1(std::weak_ptr<icomponent_v1> component, std::string name, float min, float max,
                             float default_value);

    float get_value();
    void set_value(float value, bool from_host);
    float get_value_normalized();
    void set_value_normalized(float normalized, bool from_host);
};

// Normalized reads use a 64-bit span so a full int32 range cannot overflow, and normalized writes
// saturate floats beyond int32 before the base clamp.
class cparameter_integral_v1 : public cparameter_v1 {
public:
    cparameter_integral_v1(std::weak_ptr<icomponent_v1> component, std::string name, std::int32_t min,
                           std::int32_t max, std::int32_t default_value);

    std::int32_t get_value();
    void set_value(std::int32_t value, bool from_host);
    // An empty range (min == max) reads as 0.
    float get_value_normalized();
    void set_value_normalized(float normalized, bool from_host);
};

class cparameter_boolean_v1 : public cparameter_v1 {
public:
    cparameter_boolean_v1(std::weak_ptr<icomponent_v1> component, std::string name, bool default_value);

    bool get_value();
    void set_value(bool value, bool from_host);
    float get_value_normalized();
    // True exactly when normalized > 0.5.
    void set_value_normalized(float normalized, bool from_host);
};

// Colours have no normalized form, only the typed get and set.
class cparameter_color_v1 : public cparameter_v1 {
public:
    cparameter_color_v1(std::weak_ptr<icomponent_v1> component, std::string name, param_argb default_value);

    param_argb get_value();
    void set_value(param_argb value, bool from_host);
};

} // namespace hv1
