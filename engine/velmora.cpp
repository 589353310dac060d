#include "engine/velmora.h"

#include <bit>
#include <limits>
#include <mutex>
#include <stdexcept>

#include "engine/lattice_sample.h"
#include "shared/param_rules.h"
#include "shared/view_maker.h"

namespace hv1 {

std::shared_ptr<velmora_luts> velmora::luts;
std::atomic<bool> velmora::lut_init_done{false};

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
    // transform_pixel is the plain lookup through the composed lattice.
    if (out != nullptr && uid(id).value() == lattice_view::ifc_id) {
        *out = static_cast<lattice_view*>(this);
        return true;
    }
    return ccomponent_v1::query_interface(id, out);
}

std::shared_ptr<iview_v1> velmora::create_view()
{
    // The editor comes from the bundle's registration; a process without one
    // (the engine's tests and tools) has no view to show.
    auto view = make_registered_view(shared_from_this());
    if (!view)
        return ccomponent_v1::create_view();
    keep_view(view);
    return view;
}

void velmora::create_shared_luts()
{
    // A flag tested under a lock: a second thread that initialises its first
    // component at the same time waits until the set is complete, and a
    // set-up that threw (std::bad_alloc while the lattices are read) leaves
    // nothing behind, so the next component tries again.
    if (lut_init_done.load())
        return;
    static std::mutex creating;
    const std::lock_guard lock(creating);
    if (lut_init_done.load())
        return;
    auto made = std::make_shared<velmora_luts>();
    look_tables::shared(); // made here so that the first rebuild does not wait for it
    luts = std::move(made);
    lut_init_done.store(true);
}

void velmora::init_component()
{
    const std::shared_ptr<icomponent_v1> self = shared_from_this();
    const std::weak_ptr<icomponent_v1> weak = self;
    // Kept only once everything is made: a component whose initialisation
    // ran out of memory part way has no settings, not some of them.
    std::array<std::shared_ptr<iparameter_v1>, velmora_parameter_count> made;
    for (std::size_t i = 0; i < velmora_parameters.size(); ++i) {
        const velmora_parameter_spec& spec = velmora_parameters[i];
        if (spec.kind == parameter_kind::bypass)
            made[i] = std::make_shared<velmora_bypass_parameter>(weak, spec.name, spec.default_value != 0.0f);
        else
            made[i] = std::make_shared<cparameter_continuous_v1>(weak, spec.name, spec.min, spec.max,
                                                                 spec.default_value);
        add_parameter(made[i]);
    }

    create_shared_luts();
    look_parameters = std::move(made);
}

look_setting velmora::setting(std::size_t index) const
{
    const param_value record = look_parameters[index]->get_param_value();
    return {record.value.f, record.max.f};
}

look_settings velmora::current_look() const
{
    look_settings settings;
    for (std::size_t i = 0; i < velmora_parameters.size(); ++i) {
        if (look_setting* destination = look_setting_of(settings, velmora_parameters[i]))
            *destination = setting(i);
        else
            settings.bypass = param_bool(look_parameters[i]->get_param_value());
    }
    return settings;
}

velmora::look_key velmora::key_of(const look_settings& settings) noexcept
{
    look_key key{};
    for (std::size_t i = 0; i < velmora_parameters.size(); ++i) {
        if (const look_setting* s = look_setting_of(settings, velmora_parameters[i])) {
            key[2 * i] = std::bit_cast<std::uint32_t>(s->value);
            key[2 * i + 1] = std::bit_cast<std::uint32_t>(s->max);
        } else {
            key[2 * i] = settings.bypass ? 1u : 0u;
        }
    }
    return key;
}

void velmora::rebuild()
{
    // A component that was never initialised has no settings to grade with.
    if (!initialised() || !luts) {
        composed_from.reset();
        fill_identity(composed_lut.begin(), composed_lut.end());
        return;
    }
    // Read once: the key and the rebuild see the same settings even when a
    // value changes meanwhile.
    const look_settings settings = current_look();
    const look_key key = key_of(settings);
    if (composed_from == key)
        return;
    // Unset while the lattice is half made: a rebuild that throws leaves
    // nothing that a later render set-up could take for finished.
    composed_from.reset();
    rebuild_look(settings, look_tables::shared().resources(luts.get()), composed_lut);
    composed_from = key;
    ++rebuilds;
}

void velmora::transform_pixel(std::int64_t, std::int64_t, const argb_float* in, argb_float* out)
{
    // The lookup inlined: the pixel goes from *in to *out in registers.
    sample_lattice_into(composed_lut.data(), in, out);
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
    const look_setting c = setting(zone_chroma_parameters.at(z));
    chroma = static_cast<double>(c.value) * zone_chroma_scale[z] / c.max;
    luma = zone_lightness_percent(z, setting(zone_range_parameters[z]), setting(zone_lightness_parameters[z]));
}

} // namespace hv1

hv1::ccomponent_v1* create_ccomponent()
{
    return new hv1::velmora();
}
