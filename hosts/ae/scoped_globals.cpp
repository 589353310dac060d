/*
 * Gathers the host resources of one editor session and gives them back: a duplicate of the effect
 * reference, the active item's most recently used view with its colour-transformed lattice pixels,
 * and the input frame with an output frame of the same size. Each opening step stops on a host
 * error and leaves its fields empty. close frees only what the fields show was obtained, resets
 * them, and serves both the destructor and the constructor's failure path.
 */
#include "hosts/ae/scoped_globals.h"

#include "hosts/ae/aex_host_interface.h"
#include "hosts/ae/color_lattice.h"

namespace hv1 {

namespace {

constexpr AEGP_PluginID plugin_id = 0;

} // namespace

scoped_globals::scoped_globals(PF_InData* in_data, aex_host_interface* host)
    : in_data_(in_data), suites_(in_data != nullptr ? in_data->pica_basicP : nullptr), host_(host)
{
    try {
        // A suite the host lacks throws here and reaches the catch below; a missing function
        // inside the suite only leaves effect_ok_ false.
        const auto& pf_interface = suites_.get<AEGP_PFInterfaceSuite1>();
        if (pf_interface.AEGP_GetNewEffectForEffect != nullptr)
            effect_ok_ = pf_interface.AEGP_GetNewEffectForEffect(plugin_id, in_data_->effect_ref, &effect_) == 0;

        if (effect_ok_ && effect_ != nullptr)
            open_view_profile();
        if (in_data_->appl_id != PF_APPL_ID_PREMIERE)
            open_after_effects_layers();
        else
            open_premiere_layers();
    } catch (...) {
        // The destructor does not run for a half-made context.
        close();
        throw;
    }
    // Registered only after construction has succeeded, so the host never holds a context that is
    // about to throw.
    if (host_ != nullptr)
        host_->set_globals(this);
}

scoped_globals::~scoped_globals() { close(); }

void scoped_globals::open_view_profile()
{
    const auto& items = suites_.get<AEGP_ItemSuite13>();
    AEGP_ItemH item = nullptr;
    if (items.AEGP_GetActiveItem(&item) != 0)
        return;
    AEGP_ItemViewP view = nullptr;
    if (items.AEGP_GetItemMRUView(item, &view) != 0 || view == nullptr)
        return;
    // The view is kept even when no profile follows, so getMRUView can be non-null while
    // getMonitorRGBPtr32 stays null.
    mru_view_ = view;

    const color_lattice_worlds& lattice = color_lattice();
    if (lattice.working == nullptr || lattice.view == nullptr)
        return; // Premiere Pro, or global set-up could not make the worlds
    const auto& colors = suites_.get<PF_ColorSettingsSuite3>();
    // The host fills the view world from the working-space lattice world; the profile flag and the
    // pixel pointer are kept only when this and the next query succeed.
    if (colors.PF_DoWorkingToViewColorTransform(in_data_->effect_ref, view, lattice.working, lattice.view) != 0)
        return;
    A_Boolean transformed = 0;
    if (colors.PF_IsViewColorTransformed(in_data_->effect_ref, view, &transformed) != 0)
        return;
    has_profile_ = transformed != 0;
    PF_PixelFloat* base = nullptr;
    if (suites_.get<AEGP_WorldSuite3>().AEGP_GetBaseAddr32(lattice.view, &base) == 0)
        view_lattice_ = base;
}

void scoped_globals::open_after_effects_layers()
{
    if (!effect_ok_ || effect_ == nullptr)
        return;
    const auto& options_suite = suites_.get<AEGP_LayerRenderOptionsSuite2>();
    AEGP_LayerRenderOptionsH options = nullptr;
    if (options_suite.AEGP_NewFromUpstreamOfEffect(plugin_id, effect_, &options) != 0)
        return;
    const A_Err rendered =
        suites_.get<AEGP_RenderSuite8>().AEGP_RenderAndCheckoutLayerFrame(options, nullptr, nullptr, &receipt_);
    // The options are ours; the receipt keeps what it needs of them.
    if (options != nullptr && options_suite.AEGP_Dispose != nullptr)
        options_suite.AEGP_Dispose(options);
    // A failed render leaves no receipt to check in.
    if (rendered != 0) {
        receipt_ = nullptr;
        return;
    }
    // From here on the receipt is held, so every early return leaves it for close to check in.
    AEGP_WorldH input_world = nullptr;
    if (suites_.get<AEGP_RenderSuite5>().AEGP_GetReceiptWorld(receipt_, &input_world) != 0)
        return;
    const auto& worlds = suites_.get<AEGP_WorldSuite3>();
    if (worlds.AEGP_FillOutPFEffectWorld(input_world, &input_layer_) != 0)
        return;
    AEGP_WorldType type = AEGP_WorldType_NONE;
    A_long width = 0;
    A_long height = 0;
    if (worlds.AEGP_GetType(input_world, &type) != 0 || worlds.AEGP_GetSize(input_world, &width, &height) != 0)
        return;
    // The output world takes the input's pixel type and size; on failure output_world_ stays null
    // and output_layer_ stays zeroed.
    if (worlds.AEGP_New(plugin_id, type, width, height, &output_world_) != 0) {
        output_world_ = nullptr;
        return;
    }
    worlds.AEGP_FillOutPFEffectWorld(output_world_, &output_layer_);
}

void scoped_globals::open_premiere_layers()
{
    if (in_data_->inter.checkout_param == nullptr)
        return;
    // Parameter 0 is the effect's input layer, checked out at the current time.
    if (in_data_->inter.checkout_param(in_data_->effect_ref, 0, in_data_->current_time, in_data_->time_step,
                                       in_data_->time_scale, &input_parameter_) != 0)
        return;
    // Set before the output world is asked for, so close checks the input back in even when no
    // output world follows.
    input_checked_out_ = true;
    input_layer_ = input_parameter_.u.ld;
    if (in_data_->utils == nullptr || in_data_->utils->new_world == nullptr)
        return;
    output_layer_made_ = in_data_->utils->new_world(in_data_->effect_ref, input_layer_.width, input_layer_.height,
                                                    input_layer_.world_flags, &output_layer_) == 0;
}

void scoped_globals::close() noexcept
{
    // Unregistered first, so the host stops reaching these resources before they are given back.
    if (host_ != nullptr)
        host_->set_globals(nullptr);
    try {
        if (effect_ != nullptr) {
            suites_.get<AEGP_EffectSuite1>().AEGP_DisposeEffect(effect_);
            effect_ = nullptr;
        }
        // The same application test as in the constructor picks which set of resources was opened.
        if (in_data_->appl_id != PF_APPL_ID_PREMIERE) {
            if (output_world_ != nullptr) {
                suites_.get<AEGP_WorldSuite3>().AEGP_Dispose(output_world_);
                output_world_ = nullptr;
            }
            if (receipt_ != nullptr) {
                suites_.get<AEGP_RenderSuite5>().AEGP_CheckinFrame(receipt_);
                receipt_ = nullptr;
            }
        } else {
            if (output_layer_made_ && in_data_->utils != nullptr && in_data_->utils->dispose_world != nullptr)
                in_data_->utils->dispose_world(in_data_->effect_ref, &output_layer_);
            output_layer_made_ = false;
            if (input_checked_out_ && in_data_->inter.checkin_param != nullptr)
                in_data_->inter.checkin_param(in_data_->effect_ref, &input_parameter_);
            input_checked_out_ = false;
        }
    } catch (...) {
        // A suite that went missing: nothing more can be given back.
    }
}

} // namespace hv1
