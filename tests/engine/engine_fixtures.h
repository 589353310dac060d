#pragma once

// Helpers shared by the engine tests.

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/lattice.h"
#include "engine/look_model.h"
#include "engine/resource_luts.h"
#include "engine/skin_tone_data.h"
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

inline lattice lattice_from(const skin_lattice_data& data)
{
    return lattice(data.begin(), data.end());
}

// Everything a rebuild reads, with the resource lattices either from the
// test bundle or all identity (as in a bundle without its files).
class look_fixture {
public:
    explicit look_fixture(bool with_resources)
        : falloff(falloff_entries),
          sonnenbrand(lattice_from(skintone_lut_sonnenbrand_data)),
          gelbsucht(lattice_from(skintone_lut_gelbsucht_data)),
          dunkler(lattice_from(skintone_lut_haut_dunkler_data)),
          heller(lattice_from(skintone_lut_haut_heller_data))
    {
        fill_falloff_table(falloff.data());
        if (with_resources) {
            luts = std::make_unique<velmora_luts>();
        } else {
            cutils_linux empty_bundle(std::filesystem::temp_directory_path() / "no-such-velmora-bundle");
            luts = std::make_unique<velmora_luts>(empty_bundle);
        }
    }

    look_resources resources() const
    {
        return {luts.get(), falloff.data(), &sonnenbrand, &gelbsucht, &dunkler, &heller};
    }

    lattice rebuild(const look_settings& settings) const
    {
        lattice lut = identity_lattice();
        rebuild_look(settings, resources(), lut);
        return lut;
    }

    std::vector<float> falloff;
    lattice sonnenbrand;
    lattice gelbsucht;
    lattice dunkler;
    lattice heller;
    std::unique_ptr<velmora_luts> luts;
};

} // namespace hv1::test
