// Restores arbitrary states into the effect, with records that name its own
// parameters and the legacy ones, then rebuilds the look: the composed
// lattice must stay finite and inside 0..1, and decoding arbitrary lattice
// files must never give a value that is not finite.

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/resource_luts.h"
#include "engine/velmora.h"
#include "shared/component_state.h"
#include "shared/fixtures.h"

namespace {

const char* const names[] = {"Sky", "Film Contrast", "Greenery Kind", "Boost Skin Tones", "Skin Tone Hue",
                             "Global Bypass", "Master Hue", "Master Chroma", "Shadows Chroma", "Mids Lightness",
                             "Highlights Range", "Sky Strength", "Skin Angle", "Protect Skin Tones",
                             "Mids Saturation", "Film Contrast Strength", "Unknown"};

void check_lattice(const hv1::lut_argb_variable& lut)
{
    for (const hv1::argb_float& entry : lut.points)
        for (float lane : {entry.r, entry.g, entry.b})
            if (!(lane >= 0.0f && lane <= 1.0f))
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Records of 44 value bytes each, named from the table by one more byte.
    const std::size_t count = size / 45;
    hv1::component_state state = hv1::make_state(static_cast<std::int32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = data + i * 45;
        hv1::state_record record{};
        std::memcpy(&record.value, p + 1, sizeof record.value);
        record.id = hv1::uid(names[p[0] % std::size(names)]);
        hv1::write_state_record(state, i, record);
    }

    const auto effect = std::make_shared<hv1::velmora>();
    effect->initialize(std::make_shared<hv1::test::recording_host>(effect));
    effect->set_state(state, (size & 1) != 0);
    effect->notify(hv1::test::make_event(hv1::event_render_setup));
    hv1::lut_argb_variable lut;
    effect->get_lut(&lut);
    check_lattice(lut);

    std::vector<std::uint8_t> file(hv1::bin_lut_file_size, 0);
    file[0] = 17;
    for (std::size_t i = 0; i < size && i + 2 < file.size(); ++i)
        file[2 + (i * 7919) % (file.size() - 2)] = data[i];
    for (const hv1::argb_float& entry : hv1::parse_bin_lut(file))
        if (!std::isfinite(entry.r) || !std::isfinite(entry.g) || !std::isfinite(entry.b))
            std::abort();
    return 0;
}
