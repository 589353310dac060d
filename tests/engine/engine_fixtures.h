#pragma once

// Helpers shared by the engine tests.

#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/lattice.h"
#include "engine/look_model.h"
#include "engine/resource_luts.h"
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
