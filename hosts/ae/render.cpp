// Frame set-up, render and frame set-down.

#include <memory>
#include <mutex>

#include "engine/lattice_view.h"
#include "hosts/ae/aex_host_interface.h"
#include "hosts/ae/commands.h"
#include "hosts/ae/instance_lookup.h"
#include "hosts/ae/instance_registry.h"
#include "hosts/ae/param_mapping.h"
#include "hosts/ae/param_sync.h"
#include "hosts/ae/pixels.h"
#include "hosts/ae/suite_handler.h"

namespace hv1 {

namespace {

constexpr int damaged = PF_Err_INTERNAL_STRUCT_DAMAGED;

event plain_event(event_type type) { return event{type, invalid_id, {}, {}}; }

} // namespace

PF_Err FrameSetup(PF_InData* in_data, PF_ParamDef* params[])
{
    suite_handler suites(in_data->pica_basicP);
    const locked_instance instance(suites, *in_data);
    icomponent_v1& component = *instance.component();
    const auto host = std::dynamic_pointer_cast<aex_host_interface>(component.get_host());
    if (!host)
        return damaged;

    const std::lock_guard lock(render_mutex());
    // While the instance's editor is open the editor's values are newer than
    // the host's (they go back when it closes), and the editor thread changes
    // them without this lock: the frame is rendered with the lattice the
    // session keeps rebuilding, under this lock, from those values.
    if (host->in_editor_session())
        return PF_Err_NONE;
    const int n = component.get_parameter_count();
    const host_records records(*in_data, params, n);
    for (int i = 0; i < n; ++i) {
        if (const PF_ParamDef* def = records[i + 1])
            copy_host_value(component, *def);
    }
    // The component rebuilds its lattice from the values just copied.
    host->notify(plain_event(event_render_setup));
    return PF_Err_NONE;
}

PF_Err Render(PF_InData* in_data, PF_ParamDef* params[], PF_LayerDef* output)
{
    const std::lock_guard lock(render_mutex());
    suite_handler suites(in_data->pica_basicP);
    const locked_instance instance(suites, *in_data);
    icomponent_v1* const component = instance.component().get();
    const auto host = component->get_host();
    PF_ParamDef* const input = host_records(*in_data, params, component->get_parameter_count())[0];
    if (!host || input == nullptr || output == nullptr || in_data->utils == nullptr)
        return damaged;

    PF_EffectWorld* const source = &input->u.ld;
    const A_long progress_end = output->extent_hint.bottom - output->extent_hint.top;
    // A component that shows its lattice is looked up here, without a
    // virtual call per pixel; any other goes through transform_pixel. The
    // lattice stays as it is for the whole render: set-ups wait for the lock.
    const lattice_view* const lattice = find_lattice_view(*component);
    void* const refcon = lattice != nullptr ? const_cast<argb_float*>(lattice->composed_lattice())
                                            : static_cast<void*>(component);
    const bool deep = (output->world_flags & PF_WorldFlag_DEEP) != 0;
    const PF_Err result =
        deep ? in_data->utils->iterate16(in_data, 0, progress_end, source, nullptr, refcon,
                                         lattice != nullptr ? iterate_lattice_pixel16 : iterate_pixel16, output)
             : in_data->utils->iterate(in_data, 0, progress_end, source, nullptr, refcon,
                                       lattice != nullptr ? iterate_lattice_pixel8 : iterate_pixel8, output);
    if (result == PF_Err_NONE)
        host->notify(plain_event(event_render));
    return result;
}

PF_Err FrameSetdown(PF_InData* in_data)
{
    suite_handler suites(in_data->pica_basicP);
    const locked_instance instance(suites, *in_data);
    const auto host = instance.component()->get_host();
    if (!host)
        return damaged;
    host->notify(plain_event(event_render_setdown));
    return PF_Err_NONE;
}

} // namespace hv1
