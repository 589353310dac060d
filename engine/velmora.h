#pragma once

// The effect component: 33 parameters, the composed 17^3 lattice rebuilt
// from them before rendering, and the per-pixel lookup through it.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/lattice.h"
#include "engine/lattice_sample.h"
#include "engine/lattice_view.h"
#include "engine/look_model.h"
#include "engine/lut_exporter.h"
#include "engine/resource_luts.h"
#include "engine/velmora_parameters.h"
#include "shared/ccomponent.h"
#include "shared/span_transform.h"

namespace hv1 {

class velmora : public ccomponent_v1, public lut_exporter, public span_transform, public lattice_view {
public:
    velmora();
    ~velmora() override;

    velmora(const velmora&) = delete;
    velmora& operator=(const velmora&) = delete;

    bool query_interface(const std::string& id, iobject** out) override;
    std::shared_ptr<iview_v1> create_view() override;
    void init_component() override;
    void notify(event e) override;
    // Final, so that transform_span below always means the same lookup.
    void transform_pixel(std::int64_t x, std::int64_t y, const argb_float* in, argb_float* out) final;

    // The lattice transform_pixel looks pixels up in (sample_lattice_into).
    const argb_float* composed_lattice() const noexcept override { return composed_lut.data(); }
    void handle_unknown_parameter(hv1::uid id, const param_value& value, bool from_host) override;
    bool get_lut(lut_argb_variable* lut) override;

    // The zone's chroma and lightness in percent from its current settings.
    void get_chroma_luma(int zone, double& chroma, double& luma);

    // The settings as the rebuild reads them.
    look_settings current_look() const;

    // How many times the lattice has been composed from the settings; tests
    // read it to see whether a render set-up reused the lattice.
    std::uint64_t rebuild_count() const noexcept { return rebuilds; }

    // transform_pixel over n pixels in one call, bit for bit the same results,
    // for shells that render whole rows: no virtual call per pixel. out may be
    // in itself; no other overlap is allowed. Only reads the composed lattice,
    // so any number of threads may run it at once.
    void transform_span(const argb_float* in, argb_float* out, std::size_t n) const noexcept override;

    // The 18 resource lattices of the process; empty until the first
    // component has been initialised.
    static std::shared_ptr<velmora_luts> luts;
    static std::atomic<bool> lut_init_done;

private:
    // Every bit of the settings that the rebuild reads: each continuous
    // parameter's value and maximum, and the bypass as the rebuild sees it.
    using look_key = std::array<std::uint32_t, 2 * velmora_parameter_count>;
    static look_key key_of(const look_settings& settings) noexcept;

    void rebuild();
    void hand_over_preview(const event& e);
    void couple_zone_chroma(hv1::uid changed);
    void change_range_or_lightness(int zone);
    void change_chroma(int zone);
    void legacy_skin_tone_step(bool from_host);
    void set_parameter_value(std::size_t index, float value, bool from_host);
    look_setting setting(std::size_t index) const;
    bool initialised() const noexcept { return look_parameters.front() != nullptr; }
    static void create_shared_luts();

    bool adjusting_lightness = false;
    bool adjusting_chroma = false;
    std::array<float, 3> requested_chroma{};
    std::array<float, 3> requested_lightness{};

    // In the order of velmora_parameters; empty until init_component.
    std::array<std::shared_ptr<iparameter_v1>, velmora_parameter_count> look_parameters;

    lattice composed_lut;
    // What composed_lut was last composed from; unset when it holds anything
    // else (the identity of event 0, or a rebuild that did not finish). The
    // lattice is a function of these bits alone (the resources never change
    // after they are made), so a render set-up that finds the same bits keeps
    // it as it is.
    std::optional<look_key> composed_from;
    std::uint64_t rebuilds = 0;

    double legacy_boost_skin_tones;
    double legacy_skin_tone_hue;
};

} // namespace hv1

// Makes a new effect component; the caller holds it in a std::shared_ptr
// before calling initialize.
extern "C" __attribute__((visibility("default"))) hv1::ccomponent_v1* create_ccomponent();
