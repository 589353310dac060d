#pragma once

// Helpers shared by the engine tests.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/lattice.h"
#include "engine/look_model.h"
#include "engine/resource_luts.h"
#include "shared/component_state.h"
#include "shared/value_types.h"
#include "shared/linux/cutils_linux.h"

namespace hv1::test {

inline bool same_bits(const argb_float& x, const argb_float& y)
{
    return std::memcmp(&x, &y, sizeof x) == 0;
}

inline argb_float pixel(float r, float g, float b, float a = 1.0f)
{
    return {a, r, g, b};
}

inline param_value float_record(float v)
{
    param_value value = make_param_value(param_type_continuous);
    value.value.f = v;
    return value;
}

inline param_value int_record(std::int32_t v)
{
    param_value value = make_param_value(param_type_integral);
    value.value.i = v;
    return value;
}

// A stored state of one record, such as one of a parameter this effect no
// longer has.
inline component_state one_record_state(const std::string& name, const param_value& value)
{
    component_state state = make_state(1);
    write_state_record(state, 0, {value, uid(name)});
    return state;
}

// Everything a rebuild reads, with the resource lattices either from the
// test bundle or all identity (as in a bundle without its files).
class look_fixture : public look_tables {
public:
    explicit look_fixture(bool with_resources)
    {
        if (with_resources) {
            luts = std::make_unique<velmora_luts>();
        } else {
            cutils_linux empty_bundle(std::filesystem::temp_directory_path() / "no-such-velmora-bundle");
            luts = std::make_unique<velmora_luts>(empty_bundle);
        }
    }

    look_resources resources() const { return look_tables::resources(luts.get()); }

    lattice rebuild(const look_settings& settings) const
    {
        lattice lut = identity_lattice();
        rebuild_look(settings, resources(), lut);
        return lut;
    }

    std::unique_ptr<velmora_luts> luts;
};

} // namespace hv1::test
