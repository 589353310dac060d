#pragma once

// The 18 look lattices shipped as ".bin" files among the bundle's resources,
// loaded once per process and shared read-only by every component.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/lattice.h"

namespace hv1 {

class iutils;

// ".bin" layout: u16 edge length (17), then 4913 points of three float32
// R, G, B in lattice order; little-endian, no padding.
inline constexpr std::size_t bin_lut_file_size = 2 + lattice_size * 12; // 58958

// Decodes a ".bin" lattice; anything but a complete 17-edge file gives the
// identity. Values are kept as stored, except that a NaN or infinite value
// is replaced by the identity's value at that point (see resource_luts.cpp).
lattice parse_bin_lut(const std::vector<std::uint8_t>& bytes);

// Reads a resource of the bundle through the platform utilities; a missing
// or unusable file gives the identity.
lattice load_bin_lut(const std::string& name);
lattice load_bin_lut(const std::string& name, iutils& utils);

// Resource names in member order.
inline constexpr std::array<const char*, 18> resource_lut_names = {
    "filmkontrast_100.bin",
    "filmkontrast_minus100.bin",
    "film_contrast_highlights_north.bin",
    "film_contrast_shadows_south.bin",
    "sky_100.bin",
    "sky_minus100.bin",
    "sky_bright_purple.bin",
    "sky_dark_turquoise.bin",
    "greenery_bright.bin",
    "greenery_olive.bin",
    "greenery_yellow.bin",
    "greenery_irish.bin",
    "saturation100_schatten.bin",
    "saturation_minus100_schatten.bin",
    "saturation100_mitten.bin",
    "saturation_minus100_mitten.bin",
    "saturation100_lichter.bin",
    "saturation_minus100_lichter.bin",
};

class velmora_luts {
public:
    // Loads the 18 lattices from the bundle's resources.
    velmora_luts();
    // Loads them through the given utilities (tests point it at a folder).
    explicit velmora_luts(iutils& utils);

    lattice filmkontrast_100;
    lattice filmkontrast_minus100;
    lattice film_contrast_highlights_north;
    lattice film_contrast_shadows_south;
    lattice sky_100;
    lattice sky_minus100;
    lattice sky_bright_purple;
    lattice sky_dark_turquoise;
    lattice greenery_bright;
    lattice greenery_olive;
    lattice greenery_yellow;
    lattice greenery_irish;
    lattice saturation100_schatten;
    lattice saturation_minus100_schatten;
    lattice saturation100_mitten;
    lattice saturation_minus100_mitten;
    lattice saturation100_lichter;
    lattice saturation_minus100_lichter;

    // The member of resource_lut_names[index].
    const lattice& by_index(std::size_t index) const;

private:
    void load(iutils& utils);
};

} // namespace hv1
