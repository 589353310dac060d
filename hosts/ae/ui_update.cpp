// The component's enabled flags shown as the visibility of the host's
// parameters.

#include <memory>
#include <vector>

#include "hosts/ae/aex_host_interface.h"
#include "hosts/ae/commands.h"
#include "hosts/ae/effect_ref.h"
#include "hosts/ae/instance_lookup.h"
#include "hosts/ae/param_mapping.h"
#include "hosts/ae/suite_handler.h"

namespace hv1 {

namespace {

constexpr AEGP_PluginID plugin_id = 0;

// Premiere Pro: the record's invisible flag, handed to the host.
PF_Err show_in_premiere(suite_handler& suites, const PF_InData& in_data, PF_ParamIndex index, PF_ParamDef& def,
                        bool enabled)
{
    const bool visible = (def.ui_flags & PF_PUI_INVISIBLE) == 0;
    // The flag is changed only when it disagrees with the wanted state, but the record goes back
    // to the host either way.
    if (visible != enabled) {
        if (enabled)
            def.ui_flags &= ~PF_PUI_INVISIBLE;
        else
            def.ui_flags |= PF_PUI_INVISIBLE;
    }
    return suites.get<PF_ParamUtilsSuite3>().PF_UpdateParamUI(in_data.effect_ref, index, &def);
}

// After Effects: the hidden flag of the parameter's stream. Answers the last
// host call's result, or `last` when no call was made.
PF_Err show_in_after_effects(suite_handler& suites, const PF_InData& in_data, PF_ParamIndex index, bool enabled,
                             PF_Err last)
{
    scoped_effect_ref<AEGP_EffectSuite2> effect(suites);
    // Without the effect suite nothing is asked, and the previous parameter's result carries
    // through unchanged.
    if (!effect.offered())
        return last;
    PF_Err result = effect.acquire(in_data.effect_ref);
    // A failed acquisition has nothing to dispose of.
    if (result != PF_Err_NONE)
        return result;
    const auto& streams = suites.get<AEGP_StreamSuite7>();
    AEGP_StreamRefH stream = nullptr;
    result = streams.AEGP_GetNewEffectStreamByIndex(plugin_id, effect.get(), index, &stream);
    if (result == PF_Err_NONE && stream != nullptr) {
        // Dispose of the stream whatever happens to the flag.
        struct stream_guard {
            const AEGP_StreamSuite7& suite;
            AEGP_StreamRefH stream;
            ~stream_guard() { suite.AEGP_DisposeStream(stream); }
        } guard{streams, stream};
        // The last argument is the hidden state, the opposite of enabled.
        result = suites.get<AEGP_DynamicStreamSuite5>().AEGP_SetDynamicStreamFlag(stream, AEGP_DynStreamFlag_HIDDEN,
                                                                                  false, !enabled);
    }
    // When an effect was acquired, the answer is the result of disposing it, made after the stream
    // guard has already released the stream.
    if (effect.get() != nullptr)
        result = effect.dispose();
    return result;
}

} // namespace

PF_Err UpdateParamsUI(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[])
{
    // Set before any lookup, so the host refreshes its UI even when no instance is found.
    out_data->out_flags |= PF_OutFlag_REFRESH_UI;
    suite_handler suites(in_data->pica_basicP);
    const auto [component, host] = find_instance_with_host(suites, *in_data);
    if (!host)
        return PF_Err_NONE;

    const std::vector<bool> enabled = host->enabled_flags();
    const bool premiere = is_premiere(*in_data);
    const host_records records(*in_data, params, component->get_parameter_count());
    PF_Err result = PF_Err_NONE;
    // Host parameter k takes enabled flag k - 1, as index 0 is the input layer: flags {true,
    // false} show parameter 1 and hide parameter 2.
    for (std::size_t k = 1; k <= enabled.size(); ++k) {
        const auto index = static_cast<PF_ParamIndex>(k);
        if (premiere) {
            // Parameters without a record are skipped and keep the previous result.
            if (PF_ParamDef* def = records[index])
                result = show_in_premiere(suites, *in_data, index, *def, enabled[k - 1]);
        } else {
            result = show_in_after_effects(suites, *in_data, index, enabled[k - 1], result);
        }
    }
    // Only the last parameter's result is answered; earlier results are overwritten.
    return result;
}

} // namespace hv1
