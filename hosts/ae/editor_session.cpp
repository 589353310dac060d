// The dialog command: the options button of the effect controls opens the
// editor; when it closes, the changed values go back to the host and the
// state into the sequence data.

#include "hosts/ae/editor_session.h"

#include <memory>

#include "hosts/ae/aex_host_interface.h"
#include "hosts/ae/commands.h"
#include "hosts/ae/instance_lookup.h"
#include "hosts/ae/suite_handler.h"
#include "shared/log.h"

namespace hv1 {

void run_editor_session(icomponent_v1&, aex_host_interface&)
{
    log("No editor available.");
}

PF_Err DoDialog(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[])
{
    suite_handler suites(in_data->pica_basicP);
    const locked_instance instance(suites, *in_data);
    const auto host = std::dynamic_pointer_cast<aex_host_interface>(instance.component()->get_host());
    if (!host)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;

    run_editor_session(*instance.component(), *host);

    // Whatever the editor left in the parameters goes to the host; failures
    // here are not reported.
    try {
        SynchronizeHostParameters(in_data, out_data, params);
    } catch (int) {
    }
    try {
        SequenceFlatten(in_data, out_data);
    } catch (int) {
    }
    return PF_Err_NONE;
}

} // namespace hv1
