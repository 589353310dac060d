#pragma once

#include "ae_api/ae_suites.h"
#include "hosts/ae/suite_handler.h"

namespace hv1 {

class aex_host_interface;

// The host context of one editor session, made on the stack for the length
// of the session: the effect, the view's colour profile, the effect's input
// frame and an output frame of the same size and type. While it lives the
// adapter's colour conversions work through it.
class scoped_globals {
public:
    // Throws 516 when the basic suite or a suite it needs is missing; other
    // failures leave parts empty (no view lattice, no input or output layer).
    scoped_globals(PF_InData* in_data, aex_host_interface* host);
    ~scoped_globals();

    scoped_globals(const scoped_globals&) = delete;
    scoped_globals& operator=(const scoped_globals&) = delete;

    suite_handler& getSuiteHandler() { return suites_; }
    const PF_LayerDef& getInputLayer() const { return input_layer_; }
    const PF_LayerDef& getOutputLayer() const { return output_layer_; }
    bool getHasProfile() const { return has_profile_; }
    AEGP_ItemViewP getMRUView() const { return mru_view_; }
    PF_PixelFloat* getMonitorRGBPtr32() const { return view_lattice_; }

    PF_InData* in_data() const { return in_data_; }

private:
    void open_view_profile();
    void open_after_effects_layers();
    void open_premiere_layers();
    void close() noexcept;

    PF_InData* in_data_;
    suite_handler suites_;
    aex_host_interface* host_;
    bool effect_ok_ = false;
    AEGP_EffectRefH effect_ = nullptr;
    AEGP_FrameReceiptH receipt_ = nullptr;
    AEGP_WorldH output_world_ = nullptr;
    PF_ParamDef input_parameter_{};
    bool input_checked_out_ = false;
    bool output_layer_made_ = false;
    AEGP_ItemViewP mru_view_ = nullptr;
    bool has_profile_ = false;
    PF_PixelFloat* view_lattice_ = nullptr;
    PF_LayerDef input_layer_{};
    PF_LayerDef output_layer_{};
};

} // namespace hv1
