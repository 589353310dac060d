// Parameter set-up: one host parameter per component parameter, the options
// button and, in Premiere Pro, the hidden state hash.

#include <string>

#include "hosts/ae/commands.h"
#include "hosts/ae/instance_registry.h"
#include "hosts/ae/param_mapping.h"
#include "hosts/ae/return_message.h"
#include "hosts/ae/suite_handler.h"

namespace hv1 {

namespace {

constexpr const char* options_button_name = "Open GUI";
constexpr const char* effect_ui_missing = "Couldn't load Effect UI suite.";

// Sets the flag that makes the host show return_msg, then writes text there through the host's
// sprintf when in_data offers one, and through copy_return_message otherwise.
void show_message(const PF_InData& in_data, PF_OutData& out_data, const char* text)
{
    out_data.out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
    if (in_data.utils != nullptr && in_data.utils->ansi.sprintf != nullptr)
        in_data.utils->ansi.sprintf(out_data.return_msg, "%s", text);
    else
        copy_return_message(out_data, text);
}

// After Effects names the effect's options button; without the suite the
// user is told and set-up goes on.
void name_options_button(const PF_InData& in_data, PF_OutData& out_data)
{
    // A suite that cannot be obtained shows up as a thrown int; catching it here keeps set-up
    // going, with only the button name lost.
    try {
        suite_handler suites(in_data.pica_basicP);
        suites.get<PF_EffectUISuite1>().PF_SetOptionsButtonName(in_data.effect_ref, options_button_name);
    } catch (int) {
        show_message(in_data, out_data, effect_ui_missing);
    }
}

void copy_name(const PF_InData& in_data, PF_ParamDef& def, const std::string& name)
{
    // The host's field holds 31 bytes; longer names are cut.
    const std::string fitting(clip_utf8(name, PF_MAX_EFFECT_PARAM_NAME_LEN));
    // The host's strcpy also writes the terminating zero; the fallback copies only the bytes and
    // leaves the zero to def having been value-initialised by both callers.
    if (in_data.utils != nullptr && in_data.utils->ansi.strcpy != nullptr)
        in_data.utils->ansi.strcpy(def.name, fitting.c_str());
    else
        fitting.copy(def.name, fitting.size());
}

} // namespace

PF_Err ParamsSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*)
{
    // The parameter list is read from an instance that exists only for this call.
    const throwaway_instance instance;
    const int n = instance->get_parameter_count();
    const bool premiere = is_premiere(*in_data);

    if (!premiere)
        name_options_button(*in_data, *out_data);

    // Host parameter 0 is the input layer, so appending with index -1 puts component parameter i
    // after it; a missing parameter, or one with no host type, gets no host parameter.
    for (int i = 0; i < n; ++i) {
        const auto parameter = instance->get_parameter(i);
        if (!parameter)
            continue;
        const param_value v = parameter->get_param_value();
        PF_ParamDef def{};
        std::string popup_names;
        if (!describe_host_value(*parameter, v, def, popup_names))
            continue;
        // Supervised parameters make the host send the user-changed command that UserChangedParam
        // handles.
        def.flags = PF_ParamFlag_SUPERVISE;
        if ((parameter->get_flags() & param_flag_hidden) != 0)
            def.ui_flags = PF_PUI_NO_ECW_UI;
        copy_name(*in_data, def, parameter->get_name());
        def.uu.id = i;
        if (const PF_Err error = in_data->inter.add_param(in_data->effect_ref, -1, &def); error != PF_Err_NONE)
            return error;
    }

    // The hash slider gets id n, after the component ids 0..n-1, and a range of 0..32767 that
    // holds every state_hash result.
    if (premiere) {
        PF_ParamDef def{};
        def.param_type = PF_Param_SLIDER;
        def.flags = PF_ParamFlag_SUPERVISE;
        def.ui_flags = PF_PUI_NO_ECW_UI;
        copy_name(*in_data, def, state_hash_name);
        def.uu.id = n;
        def.u.sd.valid_min = def.u.sd.slider_min = 0;
        def.u.sd.valid_max = def.u.sd.slider_max = state_hash_max;
        if (const PF_Err error = in_data->inter.add_param(in_data->effect_ref, -1, &def); error != PF_Err_NONE)
            return error;
    } else {
        PF_CustomUIInfo info{};
        info.events = PF_CustomEFlag_COMP | PF_CustomEFlag_LAYER | PF_CustomEFlag_EFFECT;
        in_data->inter.register_ui(in_data->effect_ref, &info);
    }

    // With n = 5 this declares 7 host parameters in Premiere Pro and 6 elsewhere.
    out_data->num_params = described_param_count(n, premiere);
    return PF_Err_NONE;
}

} // namespace hv1
