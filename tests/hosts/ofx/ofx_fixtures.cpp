/*
 * Helpers shared by the OFX tests. A look is a list of parameter name and value pairs that
 * apply_look sets on a test instance. reference_effect loads the bundle directly, sets its
 * component to a look, and yields the expected lattice and expected pixels. expected_pixel
 * converts an RGBA pixel to the component's float ARGB at the given depth and back. fill_random
 * draws pixels from a seeded generator, and the Base64 helpers use libsodium's original variant.
 */
#include "ofx_fixtures.h"

#include <sodium.h>

#include <random>
#include <stdexcept>

#include "engine/velmora_parameters.h"
#include "shared/chost.h"
#include "shared/iparameter.h"

namespace hv1::test::ofx {

look full_look()
{
    return {
        {"Master Hue", 200},         {"Master Chroma", 40},         {"Global Chroma", 25},
        {"Global Luminance", 15},    {"Shadows Hue", 220},          {"Shadows Chroma", 30},
        {"Shadows Range", 3},        {"Mids Hue", 40},              {"Mids Chroma", 20},
        {"Mids Lightness", -2},      {"Highlights Hue", 60},        {"Highlights Chroma", 35},
        {"Highlights Smoothness", 50}, {"Highlights Saturation", 30}, {"Sky Angle", 120},
        {"Sky Strength", 60},        {"Greenery Angle", 80},        {"Greenery Strength", 50},
        {"Film Contrast Angle", 30}, {"Film Contrast Strength", 70}, {"Skin Angle", 20},
        {"Skin Tone Strength", 40},  {"Skin Tone Brightness", 10},  {"Protect Skin Tones", 50},
    };
}

look every_parameter_look()
{
    look settings;
    for (std::size_t i = 0; i < velmora_parameters.size(); ++i) {
        const auto& p = velmora_parameters[i];
        // The bypass is a boolean: on. The others a different point of their range each.
        const double value = i == 0 ? 1.0 : p.min + (p.max - p.min) * (0.1 + 0.025 * static_cast<double>(i));
        settings.emplace_back(p.name, value);
    }
    return settings;
}

void apply_look(test_instance& instance, const look& settings)
{
    for (const auto& [name, value] : settings)
        instance.set_value(name, value);
}

// ---- reference_effect ---------------------------------------------------------

reference_effect::reference_effect() : module_(test_host::default_bundle())
{
    using factory = ccomponent_v1* (*)();
    // The bundle's factory builds the component. module_ keeps the module loaded while that code
    // is in use.
    component_.reset(module_.function<factory>("create_ccomponent")());
    component_->initialize(std::make_shared<chost_v1>(component_));
}

reference_effect::~reference_effect()
{
    component_.reset(); // the bundle's code, before the module handle goes
}

void reference_effect::prepare(const look& settings)
{
    // Every parameter is first reset to its default, so nothing from an earlier look lingers. A
    // matching name in settings overrides it, and a later duplicate wins.
    for (int i = 0; i < component_->get_parameter_count(); ++i) {
        const auto parameter = component_->get_parameter(i);
        param_value v = parameter->get_param_value();
        v.value = v.default_value;
        for (const auto& [name, value] : settings) {
            if (name != parameter->get_name())
                continue;
            if (v.type == param_type_boolean)
                v.value.b = value != 0;
            else
                v.value.f = static_cast<float>(value);
        }
        parameter->set_param_value(v, true);
    }
    // Sent once after all values are set, so the component prepares rendering from the complete
    // look.
    component_->notify(event{event_render_setup, invalid_id, {}, {}});
}

lut_argb_variable reference_effect::lattice(const look& settings)
{
    prepare(settings);
    lut_argb_variable lut;
    iobject* found = nullptr;
    // Throws if the interface is missing, null, or yields no lattice. The checks short-circuit, so
    // get_lut runs only on a non-null exporter.
    if (!component_->query_interface("lut_exporter", &found) || found == nullptr ||
        !static_cast<lut_exporter*>(found)->get_lut(&lut))
        throw std::runtime_error("the component hands out no lattice");
    return lut;
}

argb_float reference_effect::transform(const argb_float& in)
{
    argb_float out{};
    component_->transform_pixel(0, 0, &in, &out);
    return out;
}

std::array<double, 4> expected_pixel(reference_effect& effect, bit_depth depth, const std::array<double, 4>& rgba)
{
    argb_float in{};
    switch (depth) {
    case bit_depth::u8:
        in = {read_u8(rgba[3]), read_u8(rgba[0]), read_u8(rgba[1]), read_u8(rgba[2])};
        break;
    case bit_depth::u16:
        in = {read_u16(rgba[3]), read_u16(rgba[0]), read_u16(rgba[1]), read_u16(rgba[2])};
        break;
    case bit_depth::f32:
        in = {read_f32(rgba[3]), read_f32(rgba[0]), read_f32(rgba[1]), read_f32(rgba[2])};
        break;
    }
    const argb_float out = effect.transform(in);
    switch (depth) {
    case bit_depth::u8:
        // The output goes back in RGBA order. f32 falls through to return the raw floats.
        return {write_int(out.r, 255), write_int(out.g, 255), write_int(out.b, 255), write_int(out.a, 255)};
    case bit_depth::u16:
        return {write_int(out.r, 65535), write_int(out.g, 65535), write_int(out.b, 65535), write_int(out.a, 65535)};
    case bit_depth::f32:
        break;
    }
    return {out.r, out.g, out.b, out.a};
}

void fill_random(frame& picture, unsigned seed)
{
    // The same seed always gives the same picture.
    std::mt19937 random(seed);
    const OfxRectI& b = picture.bounds();
    for (int y = b.y1; y < b.y2; ++y) {
        for (int x = b.x1; x < b.x2; ++x) {
            std::array<double, 4> rgba{};
            for (auto& c : rgba) {
                switch (picture.depth()) {
                case bit_depth::u8:
                    c = static_cast<double>(random() % 256);
                    break;
                case bit_depth::u16:
                    c = static_cast<double>(random() % 65536);
                    break;
                case bit_depth::f32:
                    // Float pixels are drawn from -0.1 to 1.1, so some fall outside the unit
                    // range.
                    c = std::uniform_real_distribution<double>(-0.1, 1.1)(random);
                    break;
                }
            }
            picture.set(x, y, rgba);
        }
    }
}

std::vector<std::uint8_t> decode_base64(const std::string& text)
{
    // Each 4 characters decode to at most 3 bytes, and the extra 3 bytes give slack for a final
    // partial group.
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
    std::size_t length = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.c_str(), text.size(), nullptr, &length, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return {};
    bytes.resize(length);
    return bytes;
}

std::string encode_base64(const std::vector<std::uint8_t>& bytes)
{
    // The encoded length includes the terminating zero, which is why it is dropped below.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1); // the terminating zero
    return text;
}

} // namespace hv1::test::ofx
