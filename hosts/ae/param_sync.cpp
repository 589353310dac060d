// Parameter values between host and component: one host value in, the
// values changed inside the plug-in back out.

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>

#include "hosts/ae/aex_host_interface.h"
#include "hosts/ae/commands.h"
#include "hosts/ae/effect_ref.h"
#include "hosts/ae/instance_lookup.h"
#include "hosts/ae/instance_registry.h"
#include "hosts/ae/param_mapping.h"
#include "hosts/ae/param_sync.h"
#include "hosts/ae/suite_handler.h"
#include "shared/iparameter.h"

namespace hv1 {

namespace {

constexpr AEGP_PluginID plugin_id = 0;

// The name in a host record, up to its terminating zero (or the field's end).
std::string_view record_name(const PF_ParamDef& def)
{
    const void* end = std::memchr(def.name, '\0', sizeof def.name);
    return {def.name, end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - def.name)
                                     : sizeof def.name};
}

// Writes a changed value to the host: the effect's streams when the host
// gave an effect handle, the parameter records in any case.
class host_writer {
public:
    host_writer(suite_handler& suites, const PF_InData& in_data) : suites_(suites), effect_(suites)
    {
        stream_mode_ = effect_.offered() && effect_.acquire(in_data.effect_ref) == PF_Err_NONE;
    }

    // Sets the stream of host parameter index to value (no stream mode: nothing).
    void write_stream(PF_ParamIndex index, const AEGP_StreamVal2& value)
    {
        if (!stream_mode_)
            return;
        const auto& streams = suites_.get<AEGP_StreamSuite9>();
        AEGP_StreamRefH stream = nullptr;
        if (const A_Err error = streams.AEGP_GetNewEffectStreamByIndex(plugin_id, effect_.get(), index, &stream);
            error != 0 || stream == nullptr) {
            result_ = error;
            return;
        }
        AEGP_StreamValue2 stream_value{};
        stream_value.streamH = stream;
        stream_value.val = value;
        result_ = streams.AEGP_SetStreamValue(plugin_id, stream, &stream_value);
        streams.AEGP_DisposeStream(stream);
    }

    PF_Err result() const { return result_; }

private:
    suite_handler& suites_;
    scoped_effect_ref<AEGP_EffectSuite1> effect_;
    bool stream_mode_ = false;
    PF_Err result_ = PF_Err_NONE;
};

AEGP_StreamVal2 stream_value_of(const host_value& value)
{
    AEGP_StreamVal2 stream{};
    switch (value.type) {
    case PF_Param_FLOAT_SLIDER:
        stream.one_d = value.real;
        break;
    case PF_Param_CHECKBOX:
        // An "on" that differs from the last one, so the host sees a change.
        stream.one_d = value.integer != 0 ? (std::rand() & 0xff) + 1 : 0;
        break;
    case PF_Param_COLOR:
        stream.color = {value.lanes.a, value.lanes.r, value.lanes.g, value.lanes.b};
        break;
    default:
        stream.one_d = value.integer;
        break;
    }
    return stream;
}

// Whether any lane of the host's colour, over 255, differs from the new lane.
bool color_lanes_differ(const PF_Pixel& old, const param_argb& lanes)
{
    return old.alpha / 255.0f != lanes.a || old.red / 255.0f != lanes.r || old.green / 255.0f != lanes.g ||
           old.blue / 255.0f != lanes.b;
}

void write_back_parameter(icomponent_v1& component, aex_host_interface& host, host_writer& writer, int index,
                          PF_ParamDef& def)
{
    const auto parameter = component.get_parameter(index);
    if (!parameter)
        return;
    const param_value current = [&parameter] {
        const std::lock_guard lock(render_mutex());
        return parameter->get_param_value();
    }();
    host_value value;
    if (!host_value_of(current, def.param_type, value) || !host_value_differs(value, def))
        return;
    if (value.type != PF_Param_COLOR || color_lanes_differ(def.u.cd.value, value.lanes))
        writer.write_stream(index + 1, stream_value_of(value));
    store_host_value(value, def);
    def.uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
    host.schedule_render();
}

void write_back_state_hash(icomponent_v1& component, aex_host_interface& host, host_writer& writer,
                           PF_ParamIndex index, PF_ParamDef& def)
{
    const std::int32_t hash = state_hash(locked_state(component));
    if (hash == def.u.sd.value)
        return;
    AEGP_StreamVal2 stream{};
    stream.one_d = hash;
    writer.write_stream(index, stream);
    def.u.sd.value = hash;
    def.uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
    host.schedule_render();
}

} // namespace

void copy_host_value(icomponent_v1& component, const PF_ParamDef& def)
{
    const auto parameter = component.get_parameter(hv1::uid(record_name(def)));
    if (parameter)
        apply_host_value(*parameter, def);
}

PF_Err SynchronizeComponentParameter(PF_InData* in_data, PF_ParamDef* def)
{
    suite_handler suites(in_data->pica_basicP);
    const auto component = find_instance(suites, *in_data).component;
    if (!component)
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    if (def != nullptr) {
        // Frame set-up copies all values and rebuilds the lattice from them
        // under the render mutex, on render threads. The copy calls nothing
        // in the host, so the lock cannot be asked for again from inside it.
        const std::lock_guard lock(render_mutex());
        copy_host_value(*component, *def);
    }
    return PF_Err_NONE;
}

PF_Err SynchronizeHostParameters(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[])
{
    suite_handler suites(in_data->pica_basicP);
    const auto [component, host] = find_instance_with_host(suites, *in_data);
    if (!host)
        return PF_Err_NONE;

    host_writer writer(suites, *in_data);
    const int n = component->get_parameter_count();
    const host_records records(*in_data, params, n);
    for (int i = host->pop_dirty_param(); i != -1; i = host->pop_dirty_param()) {
        // Host parameter i + 1 belongs to component parameter i.
        if (PF_ParamDef* def = i < n ? records[i + 1] : nullptr)
            write_back_parameter(*component, *host, writer, i, *def);
    }
    if (PF_ParamDef* def = is_premiere(*in_data) ? records[n + 1] : nullptr)
        write_back_state_hash(*component, *host, writer, n + 1, *def);
    return writer.result();
}

PF_Err UserChangedParam(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[],
                        const PF_UserChangedParamExtra* extra)
{
    if (extra == nullptr)
        return PF_Err_NONE;
    suite_handler suites(in_data->pica_basicP);
    if (const auto component = find_instance(suites, *in_data).component) {
        const host_records records(*in_data, params, component->get_parameter_count());
        if (PF_ParamDef* def = records[extra->param_index])
            SynchronizeComponentParameter(in_data, def);
    }
    SynchronizeHostParameters(in_data, nullptr, params);
    return PF_Err_NONE;
}

} // namespace hv1
