#include "engine/velmora.h"

#include <limits>
#include <mutex>
#include <stdexcept>

#include "engine/lattice_sample.h"

namespace hv1 {

std::shared_ptr<velmora_luts> velmora::luts;
std::atomic<bool> velmora::lut_init_done{false};

namespace {

look_setting read_setting(const std::shared_ptr<cparameter_continuous_v1>& parameter)
{
    const param_value record = parameter->get_param_value();
    return {record.value.f, record.max.f};
}

} // namespace

velmora::velmora()
    : composed_lut(identity_lattice()),
      legacy_boost_skin_tones(std::numeric_limits<double>::infinity()),
      legacy_skin_tone_hue(std::numeric_limits<double>::infinity())
{
}

velmora::~velmora() = default;

bool velmora::query_interface(const std::string& id, iobject** out)
{
    if (out != nullptr && uid(id).value() == lut_exporter::ifc_id) {
        *out = static_cast<lut_exporter*>(this);
        return true;
    }
    // The span lookup is transform_pixel itself (final) over many pixels.
    if (out != nullptr && uid(id).value() == span_transform::ifc_id) {
        *out = static_cast<span_transform*>(this);
        return true;
    }
    return ccomponent_v1::query_interface(id, out);
}

std::shared_ptr<iview_v1> velmora::create_view()
{
    // The editor view is not part of this build yet; without one the host
    // shells show no window.
    return ccomponent_v1::create_view();
}

void velmora::create_shared_luts()
{
    // call_once also makes a second thread that initialises its first
    // component at the same time wait until the set is complete.
    static std::once_flag once;
    std::call_once(once, [] {
        luts = std::make_shared<velmora_luts>();
        lut_init_done.store(true);
    });
}

void velmora::init_component()
{
    const std::shared_ptr<icomponent_v1> self = shared_from_this();
    const std::weak_ptr<icomponent_v1> weak = self;
    const auto make = [&](std::size_t index) {
        const velmora_parameter_spec& spec = velmora_parameters[index];
        auto parameter =
            std::make_shared<cparameter_continuous_v1>(weak, spec.name, spec.min, spec.max, spec.default_value);
        add_parameter(parameter);
        return parameter;
    };

    global_bypass = std::make_shared<velmora_bypass_parameter>(weak, velmora_parameters[0].name, false);
    add_parameter(global_bypass);
    master_hue = make(1);
    master_chroma = make(2);
    global_chroma = make(3);
    global_luminance = make(4);
    for (std::size_t z = 0; z < 3; ++z) {
        const std::size_t first = 5 + 6 * z;
        zone_hue[z] = make(first);
        zone_chroma[z] = make(first + 1);
        zone_range[z] = make(first + 2);
        zone_lightness[z] = make(first + 3);
        zone_smoothness[z] = make(first + 4);
        zone_saturation[z] = make(first + 5);
    }
    sky_angle = make(23);
    sky_strength = make(24);
    greenery_angle = make(25);
    greenery_strength = make(26);
    film_contrast_angle = make(27);
    film_contrast_strength = make(28);
    skin_angle = make(29);
    skin_tone_strength = make(30);
    skin_tone_brightness = make(31);
    protect_skin_tones = make(32);

    create_shared_luts();
}

look_settings velmora::current_look() const
{
    look_settings settings;
    settings.bypass = global_bypass->get_value();
    settings.master_hue = read_setting(master_hue);
    settings.master_chroma = read_setting(master_chroma);
    settings.global_chroma = read_setting(global_chroma);
    settings.global_luminance = read_setting(global_luminance);
    for (std::size_t z = 0; z < 3; ++z) {
        zone_look& zone = settings.zones[z];
        zone.hue = read_setting(zone_hue[z]);
        zone.chroma = read_setting(zone_chroma[z]);
        zone.range = read_setting(zone_range[z]);
        zone.lightness = read_setting(zone_lightness[z]);
        zone.smoothness = read_setting(zone_smoothness[z]);
        zone.saturation = read_setting(zone_saturation[z]);
    }
    settings.sky_angle = read_setting(sky_angle);
    settings.sky_strength = read_setting(sky_strength);
    settings.greenery_angle = read_setting(greenery_angle);
    settings.greenery_strength = read_setting(greenery_strength);
    settings.film_contrast_angle = read_setting(film_contrast_angle);
    settings.film_contrast_strength = read_setting(film_contrast_strength);
    settings.skin_angle = read_setting(skin_angle);
    settings.skin_tone_strength = read_setting(skin_tone_strength);
    settings.skin_tone_brightness = read_setting(skin_tone_brightness);
    settings.protect_skin_tones = read_setting(protect_skin_tones);
    return settings;
}

void velmora::rebuild()
{
    // A component that was never initialised has no settings to grade with.
    if (!global_bypass || !luts) {
        fill_identity(composed_lut.begin(), composed_lut.end());
        return;
    }
    rebuild_look(current_look(), tables.resources(luts.get()), composed_lut);
}

void velmora::transform_pixel(std::int64_t, std::int64_t, const argb_float* in, argb_float* out)
{
    *out = sample_lattice(composed_lut.data(), *in);
}

void velmora::transform_span(const argb_float* in, argb_float* out, std::size_t n) const noexcept
{
    sample_lattice_span(composed_lut.data(), in, out, n);
}

bool velmora::get_lut(lut_argb_variable* lut)
{
    if (lut == nullptr)
        return false;
    lut->edge = lattice_edge;
    lut->points.assign(composed_lut.begin(), composed_lut.end());
    lut->title.clear();
    return true;
}

void velmora::get_chroma_luma(int zone, double& chroma, double& luma)
{
    const auto z = static_cast<std::size_t>(zone);
    const look_setting c = read_setting(zone_chroma.at(z));
    const look_setting r = read_setting(zone_range.at(z));
    const look_setting l = read_setting(zone_lightness.at(z));
    chroma = static_cast<double>(c.value) * zone_chroma_scale[z] / c.max;
    luma = zone_base_lightness[z] + static_cast<double>(r.value) * 10.0 / r.max +
           static_cast<double>(l.value) * 20.0 / l.max;
}

} // namespace hv1

hv1::ccomponent_v1* create_ccomponent()
{
    return new hv1::velmora();
}
