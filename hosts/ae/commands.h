#pragma once

// The handlers of the host's commands. EntryPointFunc dispatches to them and
// returns what they return; a handler may also throw an int, which
// EntryPointFunc returns as the command's PF_Err.

#include "ae_api/ae_effect.h"

namespace hv1 {

PF_Err About(PF_InData* in_data, PF_OutData* out_data);
PF_Err GlobalSetup(PF_InData* in_data, PF_OutData* out_data);
PF_Err GlobalSetdown(PF_InData* in_data, PF_OutData* out_data);

PF_Err SequenceSetup(PF_InData* in_data, PF_OutData* out_data);
PF_Err SequenceResetup(PF_InData* in_data, PF_OutData* out_data);
PF_Err SequenceFlatten(PF_InData* in_data, PF_OutData* out_data);
PF_Err SequenceSetdown(PF_InData* in_data, PF_OutData* out_data);

PF_Err ParamsSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
// One host value into the component (the value counts as coming from the
// host). Takes the render mutex for the copy, so it must not be called with
// that mutex held.
PF_Err SynchronizeComponentParameter(PF_InData* in_data, PF_ParamDef* def);
// Writes the values changed inside the plug-in back to the host; out_data is
// not used.
PF_Err SynchronizeHostParameters(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);
PF_Err UserChangedParam(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                        const PF_UserChangedParamExtra* extra);
PF_Err UpdateParamsUI(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);

PF_Err FrameSetup(PF_InData* in_data, PF_ParamDef* params[]);
PF_Err Render(PF_InData* in_data, PF_ParamDef* params[], PF_LayerDef* output);
PF_Err FrameSetdown(PF_InData* in_data);

PF_Err DoDialog(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);

} // namespace hv1
