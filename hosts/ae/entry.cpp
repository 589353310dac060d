// The plug-in's entry: the hosts call EntryPointFunc with a command number.

#include "hosts/ae/commands.h"
#include "hosts/ae/error_translation.h"

namespace hv1 {

namespace {

// Commands whose handler writes into out_data.
bool writes_out_data(PF_Cmd cmd)
{
    switch (cmd) {
    case PF_Cmd_ABOUT:
    case PF_Cmd_GLOBAL_SETUP:
    case PF_Cmd_PARAMS_SETUP:
    case PF_Cmd_SEQUENCE_SETUP:
    case PF_Cmd_SEQUENCE_RESETUP:
    case PF_Cmd_SEQUENCE_FLATTEN:
    case PF_Cmd_SEQUENCE_SETDOWN:
    case PF_Cmd_DO_DIALOG:
    case PF_Cmd_UPDATE_PARAMS_UI:
        return true;
    default:
        return false;
    }
}

PF_Err dispatch(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                void* extra)
{
    if (cmd < PF_Cmd_ABOUT || cmd >= PF_Cmd_NUM_CMDS)
        return PF_Err_NONE;
    if (in_data == nullptr || (out_data == nullptr && writes_out_data(cmd)))
        return PF_Err_BAD_CALLBACK_PARAM;

    switch (cmd) {
    case PF_Cmd_ABOUT:
        return About(in_data, out_data);
    case PF_Cmd_GLOBAL_SETUP:
        return GlobalSetup(in_data, out_data);
    case PF_Cmd_GLOBAL_SETDOWN:
        GlobalSetdown(in_data, out_data);
        return PF_Err_NONE;
    case PF_Cmd_PARAMS_SETUP:
        return ParamsSetup(in_data, out_data, params, output);
    case PF_Cmd_SEQUENCE_SETUP:
        return SequenceSetup(in_data, out_data);
    case PF_Cmd_SEQUENCE_RESETUP:
        return SequenceResetup(in_data, out_data);
    case PF_Cmd_SEQUENCE_FLATTEN:
        return SequenceFlatten(in_data, out_data);
    case PF_Cmd_SEQUENCE_SETDOWN:
        return SequenceSetdown(in_data, out_data);
    case PF_Cmd_DO_DIALOG:
        return DoDialog(in_data, out_data, params);
    case PF_Cmd_FRAME_SETUP:
        return FrameSetup(in_data, params);
    case PF_Cmd_RENDER:
        return Render(in_data, params, output);
    case PF_Cmd_FRAME_SETDOWN:
        return FrameSetdown(in_data);
    case PF_Cmd_USER_CHANGED_PARAM:
        return UserChangedParam(in_data, out_data, params, static_cast<const PF_UserChangedParamExtra*>(extra));
    case PF_Cmd_UPDATE_PARAMS_UI:
        return UpdateParamsUI(in_data, out_data, params);
    default:
        // Commands this effect does not answer, the event command among them.
        return PF_Err_NONE;
    }
}

} // namespace

} // namespace hv1

extern "C" __attribute__((visibility("default"))) PF_Err EntryPointFunc(PF_Cmd cmd, PF_InData* in_data,
                                                                       PF_OutData* out_data, PF_ParamDef* params[],
                                                                       PF_LayerDef* output, void* extra)
{
    return hv1::run_translating_errors(
        cmd, [&] { return hv1::dispatch(cmd, in_data, out_data, params, output, extra); });
}
