/*
 * Supplies the benchmarks' shared inputs: a fixed table of look values, a seeded UHD float frame
 * built once, and an effect created with that look. set_full_look_variant writes scaled copies of
 * the table through each parameter's own value record. make_graded_effect applies it with variant
 * 0 and warns once when the loaded lattices are all identity. exported_lattice reads the composed
 * lattice back through the effect's exporter.
 */
#include "bench_look.h"

#include <cstdio>
#include <random>
#include <utility>

#include "engine/lut_exporter.h"
#include "engine/velmora.h"
#include "shared/chost.h"
#include "shared/iparameter.h"

namespace hv1::bench {

namespace {

// Every stage of the rebuild does work: the four wheels, sky and greenery
// between two of their lattices each, skin tones on both axes with
// brightness and protection, global chroma and luminance, all three zone
// saturations, and film contrast between two lattices.
constexpr std::pair<const char*, float> full_look[] = {
    {"Master Hue", 200},         {"Master Chroma", 40},
    {"Global Chroma", 20},       {"Global Luminance", -10},
    {"Shadows Hue", 220},        {"Shadows Chroma", 60},
    {"Shadows Range", -3},       {"Shadows Lightness", 2},
    {"Shadows Smoothness", 30},  {"Shadows Saturation", 30},
    {"Mids Hue", 35},            {"Mids Chroma", 25},
    {"Mids Range", 2},           {"Mids Lightness", -2},
    {"Mids Smoothness", -20},    {"Mids Saturation", -40},
    {"Highlights Hue", 50},      {"Highlights Chroma", 45},
    {"Highlights Range", 1},     {"Highlights Lightness", 3},
    {"Highlights Smoothness", 10}, {"Highlights Saturation", 50},
    {"Sky Angle", 45},           {"Sky Strength", 70},
    {"Greenery Angle", 135},     {"Greenery Strength", 60},
    {"Film Contrast Angle", 300}, {"Film Contrast Strength", 50},
    {"Skin Angle", 45},          {"Skin Tone Strength", 80},
    {"Skin Tone Brightness", 30}, {"Protect Skin Tones", 60},
};

// Returns true when every resource lattice equals the identity, and stops at the first one that
// differs; an empty name list also counts as all identity.
bool all_identity(const velmora_luts& luts)
{
    const lattice identity = identity_lattice();
    for (std::size_t i = 0; i < resource_lut_names.size(); ++i)
        if (luts.by_index(i) != identity)
            return false;
    return true;
}

} // namespace

std::span<const std::pair<const char*, float>> full_look_settings()
{
    return full_look;
}

const std::vector<argb_float>& uhd_frame()
{
    // A static initializer builds the frame on the first call, so later calls return the same
    // pixels, and the fixed seed makes them the same on every run.
    static const std::vector<argb_float> frame = [] {
        std::vector<argb_float> pixels(frame_width * frame_height);
        std::mt19937 random(20240611u);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (argb_float& p : pixels) {
            p.a = 1.0f;
            p.r = unit(random);
            p.g = unit(random);
            p.b = unit(random);
        }
        return pixels;
    }();
    return frame;
}

void set_full_look_variant(icomponent_v1& effect, unsigned variant)
{
    // Variant 0 or 16 keeps the values as they are (scale 1); variant 15 gives 1 − 15/64 = 49/64,
    // so Master Hue 200 becomes 153.125.
    const float scale = 1.0f - static_cast<float>(variant % 16) / 64.0f;
    // The values arrive as from the host (event 2), so the zone coupling
    // leaves them as they are.
    for (const auto& [name, value] : full_look) {
        const std::shared_ptr<iparameter_v1> parameter = effect.get_parameter(std::string(name));
        // The record is read first so that its other fields are kept; only the float value is
        // replaced before it is written back.
        param_value record = parameter->get_param_value();
        record.value.f = value * scale;
        parameter->set_param_value(record, true);
    }
}

std::shared_ptr<icomponent_v1> make_graded_effect()
{
    auto effect = std::make_shared<velmora>();
    effect->initialize(std::make_shared<chost_v1>(effect));
    set_full_look_variant(*effect, 0);

    // The static initializer runs once per process, so the warning prints at most once however
    // many effects are made.
    static const bool warned = [] {
        if (velmora::luts == nullptr || all_identity(*velmora::luts))
            std::fprintf(stderr, "benchmark: no resource lattices next to the executable; "
                                 "the look blends identity lattices\n");
        return true;
    }();
    (void)warned;
    return effect;
}

event render_setup_event()
{
    return event{event_render_setup, invalid_id, {}, {}};
}

std::vector<argb_float> exported_lattice(icomponent_v1& effect)
{
    lut_exporter* const exporter = find_lut_exporter(effect);
    // An empty vector stands both for an effect without an exporter and for a failed export.
    if (exporter == nullptr)
        return {};
    lut_argb_variable lut;
    if (!exporter->get_lut(&lut))
        return {};
    return std::move(lut.points);
}

} // namespace hv1::bench
