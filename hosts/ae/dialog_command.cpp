// The dialog command: the options button of the effect controls opens the
// editor; when it closes, the changed values go back to the host and the
// state into the sequence data.

#include <memory>
#include <mutex>

#include "hosts/ae/aex_host_interface.h"
#include "hosts/ae/commands.h"
#include "hosts/ae/editor_session.h"
#include "hosts/ae/instance_lookup.h"
#include "hosts/ae/instance_registry.h"
#include "hosts/ae/preview_image.h"
#include "hosts/ae/scoped_globals.h"
#include "hosts/ae/suite_handler.h"
#include "shared/image.h"
#include "shared/log.h"

namespace hv1 {

namespace {

// The instance's editor session, claimed for the length of the command. The
// claim changes under the render mutex, so a frame set-up has either copied
// its values before the session starts or sees the session and leaves the
// values to the editor.
class session_claim {
public:
    explicit session_claim(aex_host_interface& host) : host_(host)
    {
        const std::lock_guard lock(render_mutex());
        claimed_ = host_.claim_editor_session();
    }
    ~session_claim()
    {
        if (!claimed_)
            return;
        const std::lock_guard lock(render_mutex());
        host_.release_editor_session();
    }
    session_claim(const session_claim&) = delete;
    session_claim& operator=(const session_claim&) = delete;

    bool claimed() const { return claimed_; }

private:
    aex_host_interface& host_;
    bool claimed_ = false;
};

} // namespace

PF_Err DoDialog(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[])
{
    suite_handler suites(in_data->pica_basicP);
    const locked_instance instance(suites, *in_data);
    const auto host = std::dynamic_pointer_cast<aex_host_interface>(instance.component()->get_host());
    if (!host)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;

    // A second dialog for an instance whose editor is open (from another
    // thread, or from inside the first session's loop) leaves it alone.
    const session_claim claim(*host);
    if (!claim.claimed()) {
        log("The editor of this effect is open already.");
        return PF_Err_NONE;
    }

    {
        const scoped_globals context(in_data, host.get());
        // Linux hosts name no window of theirs: the editor then opens without
        // a parent, centred on the main screen.
        registry().cache_host_window(&find_key_window);
        image input;
        image output;
        describe_layer(input, context.getInputLayer());
        describe_layer(output, context.getOutputLayer());
        run_editor_session(*instance.component(), *host, input, output, registry().host_window());

        // Whatever the editor left in the parameters goes to the host, and
        // the state into the sequence data; failures here are not reported.
        try {
            SynchronizeHostParameters(in_data, out_data, params);
        } catch (int) {
        }
        try {
            SequenceFlatten(in_data, out_data);
        } catch (int) {
        }
    }
    return PF_Err_NONE;
}

} // namespace hv1
