/*
 * Loads the 18 resource lattices of velmora_luts from the bundle's ".bin" files. A table of member
 * pointers in the same order as resource_lut_names lets load fill each member from its file and
 * lets by_index return it. parse_bin_lut decodes the bytes, and load_bin_lut fetches them through
 * iutils. Any failure along that path leaves the identity lattice in that member.
 */
#include "engine/resource_luts.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "shared/iutils.h"

namespace hv1 {

namespace {

// read_float copies bytes in native order, so this check is what makes the decoded values match
// the file's little-endian layout.
static_assert(std::endian::native == std::endian::little, "the lattice files are little-endian");

using member = lattice velmora_luts::*;

// Entry i must name the member loaded from resource_lut_names[i]; reordering either array alone
// would swap lattices.
constexpr std::array<member, 18> members = {
    &velmora_luts::filmkontrast_100,
    &velmora_luts::filmkontrast_minus100,
    &velmora_luts::film_contrast_highlights_north,
    &velmora_luts::film_contrast_shadows_south,
    &velmora_luts::sky_100,
    &velmora_luts::sky_minus100,
    &velmora_luts::sky_bright_purple,
    &velmora_luts::sky_dark_turquoise,
    &velmora_luts::greenery_bright,
    &velmora_luts::greenery_olive,
    &velmora_luts::greenery_yellow,
    &velmora_luts::greenery_irish,
    &velmora_luts::saturation100_schatten,
    &velmora_luts::saturation_minus100_schatten,
    &velmora_luts::saturation100_mitten,
    &velmora_luts::saturation_minus100_mitten,
    &velmora_luts::saturation100_lichter,
    &velmora_luts::saturation_minus100_lichter,
};

// memcpy rather than a cast, because after the 2-byte header every float starts at an odd offset
// and may be unaligned.
float read_float(const std::uint8_t* p) noexcept
{
    float value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

} // namespace

lattice parse_bin_lut(const std::vector<std::uint8_t>& bytes)
{
    lattice lut = identity_lattice();
    // The size test runs first, so bytes[0] and bytes[1] always exist; 17 then 0 is the
    // little-endian u16 edge of 17.
    if (bytes.size() != bin_lut_file_size || bytes[0] != 17 || bytes[1] != 0)
        return lut;
    const std::uint8_t* p = bytes.data() + 2;
    // 12 bytes per point over 4913 points ends exactly at byte 58958; alpha keeps the identity's
    // value.
    for (argb_float& entry : lut) {
        const float r = read_float(p);
        const float g = read_float(p + 4);
        const float b = read_float(p + 8);
        p += 12;
        // Values outside 0..1 are kept: the look stages limit them. A value
        // that is not finite would poison every stage it reaches, so that one
        // channel keeps the identity's value instead.
        entry.r = std::isfinite(r) ? r : entry.r;
        entry.g = std::isfinite(g) ? g : entry.g;
        entry.b = std::isfinite(b) ? b : entry.b;
    }
    return lut;
}

lattice load_bin_lut(const std::string& name, iutils& utils)
{
    std::vector<std::uint8_t> bytes;
    // A larger file is no lattice: it is not even read.
    if (!utils.get_resource(name, bytes, bin_lut_file_size))
        return identity_lattice();
    return parse_bin_lut(bytes);
}

lattice load_bin_lut(const std::string& name)
{
    return load_bin_lut(name, *iutils::get_instance());
}

velmora_luts::velmora_luts()
{
    load(*iutils::get_instance());
}

velmora_luts::velmora_luts(iutils& utils)
{
    load(utils);
}

void velmora_luts::load(iutils& utils)
{
    for (std::size_t i = 0; i < members.size(); ++i)
        this->*members[i] = load_bin_lut(resource_lut_names[i], utils);
}

const lattice& velmora_luts::by_index(std::size_t index) const
{
    // An index of 18 or more throws rather than reading past the table.
    if (index >= members.size())
        throw std::out_of_range("there are 18 resource lattices");
    return this->*members[index];
}

} // namespace hv1
