/*
 * Turns look settings into pictures. The constructor loads the resource lattices from a folder and
 * lists those that came out as the identity. compose builds the effect's lattice from settings
 * through the shared look tables, and the static render maps any image through a lattice into a
 * float ARGB frame. apply_setting_text parses one "Name=value" text, finds its parameter spec and
 * writes a switch or a range-limited number into look_settings. It returns the applied text, which
 * callers use for captions.
 */
#include "look_sheet/look_render.h"

#include <fmt/format.h>

#include <cstring>
#include <optional>

#include "chart/colour_chart.h"
#include "engine/velmora_parameters.h"
#include "setting_text/setting_text.h"
#include "setting_text/switch_value.h"
#include "shared/linux/cutils_linux.h"

namespace hv1::look_sheet {

look_renderer::look_renderer(const std::string& resources_dir)
{
    cutils_linux folder(resources_dir);
    luts_ = std::make_unique<velmora_luts>(folder);
    // The loader turns a file it cannot use into the identity without a word.
    const lattice identity = identity_lattice();
    // Index i pairs each loaded lattice with resource_lut_names[i]; a file that really holds the
    // identity is listed as well.
    for (std::size_t i = 0; i < resource_lut_names.size(); ++i)
        if (luts_->by_index(i) == identity)
            unusable_.emplace_back(resource_lut_names[i]);
}

lattice look_renderer::compose(const look_settings& settings) const
{
    // Starts from the identity and lets rebuild_look write the composed result into lut.
    lattice lut = identity_lattice();
    rebuild_look(settings, look_tables::shared().resources(luts_.get()), lut);
    return lut;
}

std::shared_ptr<image> look_renderer::render(const lattice& lut, const image& source)
{
    auto frame = chart::make_argb_float_image(source.width, source.height);
    // The input stride depends on the source format; the output stride is always
    // sizeof(argb_float).
    const std::size_t in_bytes = bytes_per_pixel(source.format);
    for (std::uint64_t y = 0; y < source.height; ++y) {
        const std::uint8_t* in = source.row(y);
        std::uint8_t* out = frame->row(y);
        for (std::uint64_t x = 0; x < source.width; ++x, in += in_bytes, out += sizeof(argb_float)) {
            const argb_float pixel = sample_lattice(lut, read_pixel(source.format, in));
            // Copying bytes into the row needs no aligned argb_float in the byte buffer.
            std::memcpy(out, &pixel, sizeof pixel);
        }
    }
    return frame;
}

std::optional<tools::setting_text> apply_setting_text(const std::string& text, look_settings& settings,
                                                      std::string& error, std::string& note)
{
    // Cleared first, so a note left from an earlier call is never reported again.
    note.clear();
    const std::optional<tools::setting_text> setting = tools::split_setting(text);
    if (!setting) {
        // For "Sky Strength" without "=", error reads "\"Sky Strength\": expected Name=value".
        error = fmt::format("\"{}\": expected Name=value", text);
        return std::nullopt;
    }
    const std::string& name = setting->name;
    const std::string& number = setting->value;

    const velmora_parameter_spec* spec = find_velmora_parameter(name);
    if (spec == nullptr) {
        error = fmt::format("\"{}\": no parameter of that name", name);
        return std::nullopt;
    }

    // "Global Bypass" is a switch; every other parameter limits its value.
    if (spec->kind == parameter_kind::bypass) {
        // Only the on/off words that switch_value accepts are taken; any other text gives an
        // error, not a number.
        const std::optional<bool> on = tools::switch_value(number);
        if (!on) {
            error = fmt::format("\"{}\" takes on or off, not \"{}\"", name, number);
            return std::nullopt;
        }
        set_look_setting(settings, spec->name, *on ? 1.0f : 0.0f);
        // The returned value is normalised to "on" or "off", whatever spelling was given.
        return tools::setting_text{name, *on ? "on" : "off"};
    }

    const std::optional<double> read = tools::number_value(number);
    if (!read) {
        error = fmt::format("\"{}\": \"{}\" is not a number", name, number);
        return std::nullopt;
    }
    // As a host hands the effect a number: limited, then the float nearest.
    const tools::limited_number limited = tools::limit_to_range(*setting, *read, spec->min, spec->max);
    note = limited.note;
    // Narrowed to float only after limiting, so the float nearest the limited value is stored.
    set_look_setting(settings, spec->name, static_cast<float>(limited.value));
    // The returned text is the limited value, so a caption shows what was applied, not what was
    // typed.
    return tools::setting_text{name, tools::number_text(limited.value)};
}

} // namespace hv1::look_sheet
